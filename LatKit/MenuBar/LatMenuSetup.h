#pragma once

#include <QObject>
#include <memory>

class LatSetupChecker;

// What the status item and its menu read of the set-up checker: whether a required item is
// missing. The application's is LatSetupChecker::shared() (LatMenuSetup::of).
class LatMenuSetup : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool hasRequiredFailure() const = 0;

    static std::unique_ptr<LatMenuSetup> of(LatSetupChecker& checker);

signals:
    void changed();
};
