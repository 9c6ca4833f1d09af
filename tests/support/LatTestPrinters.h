#pragma once

// How failure messages print Qt's text types: as quoted, escaped text. Included in every test
// file by the build (see tests/CMakeLists.txt), so one printer serves every test.
#include <QString>
#include <QStringList>
#include <ostream>

void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QStringList& list, std::ostream* os);
