/*
 * Each call opens the Lattimo settings anew and syncs after writing.
 */
#include "Core/App/LatUserDefaults.h"

#include <QSettings>

#define LAT_DEFAULTS(name) QSettings name(QStringLiteral("Lattimo"), QStringLiteral("Lattimo"))

bool LatUserDefaults::boolValue(const QString& key)
{
    LAT_DEFAULTS(s);
    const QVariant v = s.value(key);
    // A missing key reads as false.
    return v.isValid() && v.toBool();
}

void LatUserDefaults::setBoolValue(const QString& key, bool value)
{
    LAT_DEFAULTS(s);
    s.setValue(key, value);
    s.sync();
}

void LatUserDefaults::remove(const QString& key)
{
    LAT_DEFAULTS(s);
    s.remove(key);
    s.sync();
}
