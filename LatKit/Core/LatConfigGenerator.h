#pragma once

// Renders the settings as the engine's configuration and keeps "engine.toml" in step.
struct LatConfigGenerator
{
    static void startObserving();
};
