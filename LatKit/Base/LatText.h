#pragma once

#include <QString>
#include <QStringList>

// Trims spaces and tabs at both ends, and nothing else: line breaks inside or around the
// text are kept, as the reports that use this need.
QString latTrimSpacesAndTabs(const QString& text);

// The user-perceived characters of the text (grapheme clusters: a flag or a letter with its
// accents is one), in order.
QStringList latGraphemes(const QString& text);
