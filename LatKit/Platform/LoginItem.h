#pragma once

#include <QString>
#include <memory>

// The application's own login item. On Linux it is the XDG autostart entry
// "autostart/lattimo.desktop" in the user's config folder.
class LatLoginItemService
{
public:
    // notFound: nothing is registered, and no item can be made for the program from where it
    // is now (it would have to be moved first).
    enum class Status { enabled, requiresApproval, notRegistered, notFound };

    virtual ~LatLoginItemService() = default;
    virtual Status status() const = 0;
    // `register` is a keyword; these add and remove the item. False when that failed; then
    // lastError() says why in words for the user.
    virtual bool registerItem() = 0;
    virtual bool unregisterItem() = 0;
    // Why the last registerItem() or unregisterItem() failed; empty after a success.
    virtual QString lastError() const = 0;
    // Whether the registered item starts the program that is running now (an item made by a
    // copy elsewhere, the build's before an install, doesn't).
    virtual bool startsThisProgram() const { return true; }

    static LatLoginItemService& shared();
    static std::unique_ptr<LatLoginItemService> makeDefault();
};
