#pragma once

// Shared by the set-up tests: a preference reader over an in-memory table and a checker fed by
// a snapshot the test edits.
#include "Core/Services/LatSetupChecker.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>

// Values keyed "domain/key". Every domain exists, as on a Mac, unless listed as absent.
class TableReader final : public LatDefaultsReading
{
public:
    TableReader(std::initializer_list<std::pair<QString, QJsonValue>> values = {})
    {
        for (const auto& [k, v] : values)
            table.insert(k, v);
    }
    std::optional<QJsonValue> value(const QString& key, const QString& domain) const override
    {
        const auto found = table.constFind(domain + u'/' + key);
        return found == table.constEnd() ? std::nullopt : std::optional<QJsonValue>(*found);
    }
    bool domainExists(const QString& domain) const override { return !absentDomains.contains(domain); }
    QHash<QString, QJsonValue> table;
    QSet<QString> absentDomains;
};

inline const QString trackpadDomain = QStringLiteral("com.apple.AppleMultitouchTrackpad/");
inline const QString bluetoothTrackpadDomain = QStringLiteral("com.apple.driver.AppleBluetoothMultitouch.trackpad/");

// A snapshot with nothing in the way: trusted, one screen, swipes off, no other managers.
inline SetupEnvironment calmEnvironment()
{
    SetupEnvironment env;
    env.accessibilityTrusted = true;
    env.swipeEnabled = false;
    env.swipeFingers = 4;
    env.screenFrames = {QRectF(0, 0, 1440, 900)};
    env.loginItem = SetupEnvironment::LoginItem::enabled;
    return env;
}

// A checker over `env` and `reader` with its own flag file; counts the snapshots it takes.
struct CheckerRig
{
    QTemporaryDir dir;
    std::shared_ptr<TableReader> reader = std::make_shared<TableReader>();
    std::shared_ptr<LatUserDefaults> flags
        = std::make_shared<LatUserDefaults>(dir.filePath(QStringLiteral("flags.ini")));
    SetupEnvironment env = calmEnvironment();
    int snapshots = 0;
    LatSetupChecker checker{reader, flags, [this] {
                                ++snapshots;
                                return env;
                            }};

    const SetupCheckItem* row(const QString& id) const
    {
        for (const SetupCheckItem& item : checker.items()) {
            if (item.id == id)
                return &item;
        }
        return nullptr;
    }
    QStringList ids() const
    {
        QStringList list;
        for (const SetupCheckItem& item : checker.items())
            list << item.id;
        return list;
    }
};
