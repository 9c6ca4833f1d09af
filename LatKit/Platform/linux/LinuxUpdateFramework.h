#pragma once

#include "Platform/UpdateFramework.h"

#include <chrono>

// When the live updater checks. The defaults are the product's; tests shorten them.
struct LinuxUpdateTiming
{
    // The first scheduled check waits this long after start, so start-up stays quiet.
    std::chrono::milliseconds firstCheckDelay = std::chrono::minutes(1);
    // Scheduled checks are a day apart; the time of the last check survives restarts.
    std::chrono::milliseconds interval = std::chrono::hours(24);
    // A feed that hasn't arrived whole by then is a failed check.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
};

// This machine's update framework: fetches the feed that the information list names with
// QtNetwork and has the updater delegate read it and compare its version with the app's own.
class LinuxUpdateFramework final : public LatUpdateFrameworkService
{
public:
    explicit LinuxUpdateFramework(LinuxUpdateTiming timing = {}) : m_timing(timing) {}

    std::unique_ptr<LatUpdaterController>
    makeStandardUpdaterController(bool startingUpdater, LatUpdaterDelegate* updaterDelegate,
                                  LatUpdateUserDriverDelegate* userDriverDelegate) override;

private:
    LinuxUpdateTiming m_timing;
};
