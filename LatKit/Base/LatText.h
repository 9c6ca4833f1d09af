#pragma once

#include <QString>

// Trims spaces and tabs at both ends, and nothing else: line breaks inside or around the
// text are kept, as the reports that use this need.
QString latTrimSpacesAndTabs(const QString& text);
