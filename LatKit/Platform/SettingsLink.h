#pragma once

#include <QUrl>
#include <memory>

// Links into the system's settings ("x-apple.systempreferences:" panes). Linux has no such
// panes, so this machine's implementation records each request instead of opening anything.
class LatSettingsLinkService
{
public:
    virtual ~LatSettingsLinkService() = default;
    virtual void open(const QUrl& url) = 0;

    static LatSettingsLinkService& shared();
    static std::unique_ptr<LatSettingsLinkService> makeDefault();
};
