#include "Kit/LatSetupRows.h"

#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatFocus.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>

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

namespace {

// On the summary text: the summary the reader last read there during this check (the focus's
// arrival reads it; a change read again replaces it).
constexpr const char* readSummary = "latSetupRowsReadSummary";

QString nameOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : widget->accessibleName();
}

} // namespace

void LatSetupRows::holdFocusWhileChecking(QWidget* checkAgain, bool checking, QWidget* summaryText)
{
    if (checking && checkAgain->isEnabled())
        summaryText->setProperty(readSummary, QVariant());
    LatFocus::setEnabledHoldingFocus(checkAgain, !checking, summaryText);
    if (!summaryText->hasFocus()) {
        summaryText->setProperty(readSummary, QVariant());
        return;
    }
    // Qt's name-changed event reaches a reader without the new text, and a reader ignores a
    // focus event for what it has as the focus: the summary is read again as a new object.
    const QString name = nameOf(summaryText);
    const QVariant read = summaryText->property(readSummary);
    if (read.isValid() && read.toString() != name)
        latAccessibleRefocus(summaryText);
    summaryText->setProperty(readSummary, name);
}

void LatSetupRows::followCheck(QWidget* checkAgain, bool checking, QWidget* summaryText)
{
    // "Check again" is off only while a check runs: on again, the check has ended.
    const bool ends = !checking && !checkAgain->isEnabled();
    holdFocusWhileChecking(checkAgain, checking, summaryText);
    // Said even when the summary was just read again on the way: the checker ends a check
    // right after it publishes what it found, and a reader takes the focus's return to "Check
    // again" in place of that reading.
    if (ends && summaryText->isVisible())
        latAccessibleAnnounce(summaryText, nameOf(summaryText));
}
