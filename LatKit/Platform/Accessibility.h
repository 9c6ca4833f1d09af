#pragma once

#include <QObject>
#include <memory>

// Whether the system lets this process move other applications' windows. Linux has no such
// gate, so this machine's implementation is always trusted and never signals a change; the
// fake drives every state.
class LatAccessibilityService : public QObject
{
    Q_OBJECT
public:
    virtual bool isProcessTrusted() const = 0;
    // Asks again, letting the system show its permission prompt where it has one.
    virtual bool requestTrust() = 0;

    static LatAccessibilityService& shared();
    static std::unique_ptr<LatAccessibilityService> makeDefault();

signals:
    // The permission may have changed.
    void trustChanged();
};
