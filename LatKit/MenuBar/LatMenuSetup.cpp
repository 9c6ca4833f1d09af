/*
 * Presents LatSetupChecker through LatMenuSetup. CheckerSetup answers hasRequiredFailure from the
 * referenced checker and relays its itemsChanged as changed, so the checker must outlive it.
 */
#include "MenuBar/LatMenuSetup.h"

#include "Core/Services/LatSetupChecker.h"

namespace {

class CheckerSetup final : public LatMenuSetup
{
public:
    explicit CheckerSetup(LatSetupChecker& checker) : m_checker(checker)
    {
        connect(&checker, &LatSetupChecker::itemsChanged, this, &LatMenuSetup::changed);
    }

    bool hasRequiredFailure() const override { return m_checker.hasRequiredFailure(); }

private:
    LatSetupChecker& m_checker;
};

} // namespace

std::unique_ptr<LatMenuSetup> LatMenuSetup::of(LatSetupChecker& checker)
{
    return std::make_unique<CheckerSetup>(checker);
}
