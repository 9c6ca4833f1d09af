#pragma once

#include <QObject>
#include <memory>

// A watch on the places where a system tray announces itself. While it lives,
// mayHaveChanged() is emitted whenever a tray may have come or gone; it says "may" because
// the sources are watched, not judged: the owner asks the service again. Destroying the watch
// stops watching. The signal comes from inside the watch's own event handling, so an owner that
// ends the watch on it connects with Qt::QueuedConnection.
class LatSystemTrayWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void mayHaveChanged();
};

// Whether the desktop has a system tray to show the status item in, and word when one may
// have appeared, so that an app started before its tray waits without polling.
class LatSystemTrayService
{
public:
    virtual ~LatSystemTrayService() = default;

    // Whether a tray is there now: the toolkit's own answer, so that a yes means a tray icon
    // shown now really appears.
    virtual bool isAvailable() const = 0;
    virtual std::unique_ptr<LatSystemTrayWatch> watch() = 0;

    // Both are defined with the widgets (MenuBar/LatMenuBar.cpp): the toolkit's probe lives in
    // QtWidgets, which this layer doesn't use, and the machine's service is handed it there.
    static LatSystemTrayService& shared();
    static std::unique_ptr<LatSystemTrayService> makeDefault();
};
