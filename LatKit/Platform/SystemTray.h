#pragma once

#include "Platform/SystemTrayWatch.h"
#include "Platform/TrayPanel.h"

#include <memory>

// Whether the desktop has a system tray to show the status item in, and word when one may
// have appeared, so that an app started before its tray waits without polling; and a watch on
// the panel that the icon sits on.
class LatSystemTrayService
{
public:
    virtual ~LatSystemTrayService() = default;

    // Whether a tray is there now: the toolkit's own answer, so that a yes means a tray icon
    // shown now really appears.
    virtual bool isAvailable() const = 0;
    virtual std::unique_ptr<LatSystemTrayWatch> watch() = 0;
    virtual std::unique_ptr<LatTrayPanel> panel() = 0;

    // Both are defined with the widgets (MenuBar/LatMenuBar.cpp): the toolkit's probe lives in
    // QtWidgets, which this layer doesn't use, and the machine's service is handed it there.
    static LatSystemTrayService& shared();
    static std::unique_ptr<LatSystemTrayService> makeDefault();
};
