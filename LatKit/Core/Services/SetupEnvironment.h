#pragma once

#include "Platform/ProcessList.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

// What the set-up check needs to know about this machine, taken at one moment. A plain value:
// tests build one by hand; live() reads the system.
struct SetupEnvironment
{
    // Another window manager that runs now.
    struct WindowManager
    {
        QString id;   // unique per running instance, "wm-…"
        QString name; // shown to the user
        std::function<void()> quit;
    };

    enum class LoginItem { enabled, requiresApproval, off };

    bool accessibilityTrusted = false;
    bool swipeEnabled = false;
    // The count the engine is given (LatSettings::engineSwipeFingers()).
    qint64 swipeFingers = 4;
    // Every screen's frame in points, y upwards, in the system's screen order.
    QList<QRectF> screenFrames;
    QList<WindowManager> windowManagers;
    LoginItem loginItem = LoginItem::off;

    // The snapshot: the settings' swipe choice, the login item, Accessibility, the screens, and
    // then the other window managers.
    static SetupEnvironment live();
    // Known window-manager applications first, then known window-manager processes. This app,
    // its engine and the engine helpers it runs itself are never listed.
    static QList<WindowManager> liveWindowManagers();
    // The user's own processes.
    static QList<LatProcessInfo> runningProcessNames();
};
