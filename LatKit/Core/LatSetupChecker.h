#pragma once

#include <QObject>

// Finds what on this system gets in the way of tiling.
class LatSetupChecker : public QObject
{
    Q_OBJECT
public:
    static LatSetupChecker& shared();
    void start();
    bool hasRequiredFailure() const { return false; }

signals:
    void itemsChanged();

private:
    LatSetupChecker() = default;
};
