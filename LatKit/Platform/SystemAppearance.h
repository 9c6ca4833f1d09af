#pragma once

#include <QObject>
#include <memory>

// Whether the desktop prefers a dark appearance, and when that preference changes.
class LatSystemAppearanceService : public QObject
{
    Q_OBJECT
public:
    virtual bool prefersDark() const = 0;

    static LatSystemAppearanceService& shared();
    static std::unique_ptr<LatSystemAppearanceService> makeDefault();

signals:
    void changed();
};
