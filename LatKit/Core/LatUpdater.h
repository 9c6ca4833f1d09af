#pragma once

#include <QObject>

// The software updater: whether a check can start, and an update found by a scheduled check.
class LatUpdater : public QObject
{
    Q_OBJECT
public:
    static LatUpdater& shared();
    bool canCheckForUpdates() const { return false; }

private:
    LatUpdater() = default;
};
