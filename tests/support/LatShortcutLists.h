#pragma once

#include "Platform/DesktopShortcuts.h"

#include <QList>
#include <QString>

// The shortcuts of a desktop's list that carry this name, in the list's order: the readers'
// tests look their entries up by the name the desktop shows.
inline QList<LatDesktopShortcut> latShortcutsNamed(const QList<LatDesktopShortcut>& all, const QString& name)
{
    QList<LatDesktopShortcut> found;
    for (const LatDesktopShortcut& s : all) {
        if (s.name == name)
            found << s;
    }
    return found;
}
