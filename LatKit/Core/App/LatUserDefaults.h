#pragma once

#include <QString>

// The application's own user defaults: QSettings under organisation and application
// "Lattimo". Values are written through at once, so a signal-driven exit loses nothing.
struct LatUserDefaults
{
    static bool boolValue(const QString& key);
    static void setBoolValue(const QString& key, bool value);
    static void remove(const QString& key);
};
