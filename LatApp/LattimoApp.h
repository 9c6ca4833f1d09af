#pragma once

#include "LatAppDelegate.h"

class EngineController;

// The application: its start-up sequence and its windows.
class LattimoApp
{
public:
    // The start-up sequence; runs once, before any window exists.
    LattimoApp();
    // Makes the menu bar, then registers the settings, onboarding, About and feedback windows
    // with the router (by identifier; each is made when it first opens).
    void registerWindows();

    LatAppDelegate& delegate() { return m_appDelegate; }

    // A second start handed over to this copy: the window that makes the app reachable opens
    // and comes to the front, the onboarding window while onboarding isn't completed, else
    // the settings window.
    void showFromAnotherStart();

private:
    LatAppDelegate m_appDelegate;
    EngineController& m_engine;
};
