#pragma once

#include <QIcon>
#include <QString>

// Application icons by bundle identifier (here the desktop-file id).
namespace AppIcons {
// The largest icon file read.
inline constexpr qint64 fileLimit = 2 * 1024 * 1024;
// The installed application's icon: its entry's Icon value, a name looked up in the icon theme
// or an absolute path to a regular image file (read within fileLimit); otherwise the generic
// application icon. Nothing is cached, and nothing an entry says is ever run.
QIcon icon(const QString& bundleId);
QIcon genericApplicationIcon();
} // namespace AppIcons
