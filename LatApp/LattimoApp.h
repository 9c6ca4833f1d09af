#pragma once

#include "LatAppDelegate.h"

class EngineController;

// The application: its start-up sequence and its scenes.
class LattimoApp
{
public:
    // The start-up sequence; runs once, before any scene exists.
    LattimoApp();
    // Builds the scenes, in order: the menu bar, then the settings, onboarding, About and
    // feedback windows (registered by identifier, opened only when asked).
    void body();

    LatAppDelegate& delegate() { return m_appDelegate; }

    // A second start handed over to this copy: the window that makes the app reachable opens
    // and comes to the front, the onboarding window while onboarding isn't completed, else
    // the settings window.
    void showFromAnotherStart();

private:
    LatAppDelegate m_appDelegate;
    EngineController& m_engine;
};
