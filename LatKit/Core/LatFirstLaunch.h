#pragma once

// Work done at every launch before the configuration writer starts observing.
struct LatFirstLaunch
{
    static void run();
};
