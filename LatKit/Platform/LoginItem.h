#pragma once

#include <memory>

// The application's own login item. On Linux it is the XDG autostart entry
// "autostart/lattimo.desktop" in the user's config folder.
class LatLoginItemService
{
public:
    enum class Status { enabled, requiresApproval, notRegistered };

    virtual ~LatLoginItemService() = default;
    virtual Status status() const = 0;
    // `register` is a keyword; these add and remove the item. False when that failed.
    virtual bool registerItem() = 0;
    virtual bool unregisterItem() = 0;

    static LatLoginItemService& shared();
    static std::unique_ptr<LatLoginItemService> makeDefault();
};
