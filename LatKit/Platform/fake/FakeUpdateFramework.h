#pragma once

// A fake update framework: it records how the controller was made and how often a check was
// asked for, and lets a test set whether a check can start and play the framework's calls to
// its two delegates.

#include "Platform/LatService.h"
#include "Platform/UpdateFramework.h"

#include <QPointer>

class FakeUpdaterController final : public LatUpdaterController
{
public:
    bool canCheckForUpdates() const override { return canCheck; }
    void checkForUpdates() override { ++checkRequests; }

    void setCanCheck(bool value)
    {
        if (canCheck == value)
            return;
        canCheck = value;
        emit canCheckForUpdatesChanged(value);
    }

    bool canCheck = false;
    int checkRequests = 0;
};

class FakeUpdateFramework final : public LatUpdateFrameworkService
{
public:
    std::unique_ptr<LatUpdaterController>
    makeStandardUpdaterController(bool startingUpdater, LatUpdaterDelegate* updaterDelegate,
                                  LatUpdateUserDriverDelegate* userDriverDelegate) override
    {
        auto made = std::make_unique<FakeUpdaterController>();
        made->canCheck = startingUpdater && canCheckOnStart;
        ++controllersMade;
        started = startingUpdater;
        this->updaterDelegate = updaterDelegate;
        delegate = userDriverDelegate;
        controller = made.get();
        return made;
    }

    // What the next controller reports at first when its updater starts.
    bool canCheckOnStart = true;

    int controllersMade = 0;
    bool started = false;
    LatUpdaterDelegate* updaterDelegate = nullptr;
    LatUpdateUserDriverDelegate* delegate = nullptr;
    QPointer<FakeUpdaterController> controller;
};
