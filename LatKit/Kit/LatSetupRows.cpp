#include "Kit/LatSetupRows.h"

#include "Kit/LatFocus.h"

using Status = SetupCheckItem::Status;

const LatColor& LatSetupRows::dotColor(Status status)
{
    switch (status) {
    case Status::ok: return LatTheme::success;
    case Status::warning: return LatTheme::warning;
    case Status::missing: return LatTheme::danger;
    case Status::info: break;
    }
    return LatTheme::muted;
}

QString LatSetupRows::statusName(Status status)
{
    switch (status) {
    case Status::ok: return QStringLiteral("OK");
    case Status::warning: return QStringLiteral("Warning");
    case Status::missing: return QStringLiteral("Missing");
    case Status::info: break;
    }
    return QStringLiteral("Information");
}

const SetupCheckItem& LatSetupRows::latest(const LatSetupChecker* checker, const SetupCheckItem& item)
{
    if (checker) {
        for (const SetupCheckItem& now : checker->items()) {
            if (now.id == item.id)
                return now;
        }
    }
    return item;
}

void LatSetupRows::runFix(const SetupCheckItem& item)
{
    if (!item.fixAction || !item.fixAction->perform)
        return;
    // A copy: the fix may check again at once, which replaces the item it belongs to.
    const std::function<void()> perform = item.fixAction->perform;
    perform();
}

void LatSetupRows::holdFocusWhileChecking(QWidget* checkAgain, bool checking, QWidget* summaryText)
{
    LatFocus::setEnabledHoldingFocus(checkAgain, !checking, summaryText);
}
