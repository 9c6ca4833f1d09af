#pragma once

#include <functional>

// The application object's own verbs, as the menu and windows call them.
struct LatApplication
{
    // Asks the application to quit: the quit handler runs first (it stops the engine), then
    // the event loop ends with status 0.
    static void quit();
    // Installed by the application delegate; returns whether to quit now.
    static void setQuitHandler(std::function<bool()> handler);
};
