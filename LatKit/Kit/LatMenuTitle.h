#pragma once

#include <QString>

// A text from outside (an engine message, a version, an application's name) as a menu item's
// title shows it as written: "&" would otherwise mark a mnemonic and a tab would split off a
// shortcut column. Control characters and line separators become spaces, as in the
// diagnostics report.
QString latPlainMenuTitle(const QString& text);
