#pragma once

#include <QObject>
#include <QString>
#include <optional>

// The software updater: whether a check can start, and an update found by a scheduled check.
class LatUpdater : public QObject
{
    Q_OBJECT
public:
    static LatUpdater& shared();
    std::optional<QString> availableVersion() const { return std::nullopt; }
    bool canCheckForUpdates() const { return false; }
    void checkForUpdates() {}

signals:
    void availableVersionChanged();
    void canCheckForUpdatesChanged();

private:
    LatUpdater() = default;
};
