#pragma once

#include <QObject>
#include <memory>

// Whether the desktop asks applications to reduce motion. Animated pieces that honour it show
// their final state at once while it is on.
class LatReduceMotionService : public QObject
{
    Q_OBJECT
public:
    virtual bool isOn() const = 0;

    static LatReduceMotionService& shared();
    static std::unique_ptr<LatReduceMotionService> makeDefault();

signals:
    void changed();
};
