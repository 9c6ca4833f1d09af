#include "SettingsWindow/SetupSettingsView.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatFocus.h"
#include "Kit/LatSetupRows.h"
#include "Kit/LatStatusDot.h"
#include "SettingsWindow/LatSelectableText.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The rows as the focus keeper sees them: a button that went with the problem leaves the focus
// with the item's text.
QList<LatFocus::Row> focusRows(const QList<SetupSettingsRow*>& rows)
{
    QList<LatFocus::Row> out;
    for (SetupSettingsRow* row : rows)
        out.append({row->item().id, row, {row->actionButton(), row->fixButton()}, row->fixText()});
    return out;
}

} // namespace

QWidget* latSetupPage() { return new SetupSettingsView(LatSetupChecker::shared()); }

SetupSettingsView::SetupSettingsView(LatSetupChecker& checker, QWidget* parent)
    : SettingsPage(SettingsSection::setup, Scrolls::yes, parent)
    , m_checker(&checker)
    , m_summaryRow(new QWidget)
    , m_summaryDot(new LatStatusDot(LatTheme::muted, false, summaryDotSize, m_summaryRow))
    , m_summaryText(new LatLabel({}, LatTheme::sans(13, QFont::Medium), LatTheme::ink, m_summaryRow))
    , m_checkAgain(
          new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, QStringLiteral("Check again"), m_summaryRow))
    , m_groups(new QWidget)
    , m_groupsLayout(new QVBoxLayout(m_groups))
{
    m_summaryRow->setObjectName(QStringLiteral("setupSummary"));
    auto* summary = new QHBoxLayout(m_summaryRow);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(summarySpacing);
    summary->addWidget(m_summaryDot, 0, Qt::AlignVCenter);
    summary->addWidget(m_summaryText, 1, Qt::AlignVCenter);
    m_checkAgain->setSymbol(QStringLiteral("arrow.clockwise"), 10, QFont::Medium, Qt::LeftEdge, 6);
    summary->addWidget(m_checkAgain, 0, Qt::AlignVCenter);
    connect(m_checkAgain, &QAbstractButton::clicked, this, [this] { m_checker->recheck(); });
    addContent(m_summaryRow);

    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_groupsLayout->setSpacing(SettingsPage::spacing);
    addContent(m_groups);

    connect(m_checker, &LatSetupChecker::itemsChanged, this, &SetupSettingsView::refresh);
    m_checkSoon.setSingleShot(true);
    m_checkSoon.setInterval(0);
    connect(&m_checkSoon, &QTimer::timeout, this, [this] { m_checker->check(); });
    refresh();
}

QList<SetupCheckItem> SetupSettingsView::problems() const
{
    QList<SetupCheckItem> list;
    for (const SetupCheckItem& item : m_checker->items()) {
        if (item.needsAttention())
            list.append(item);
    }
    return list;
}

QList<SetupCheckItem> SetupSettingsView::fine() const
{
    QList<SetupCheckItem> list;
    for (const SetupCheckItem& item : m_checker->items()) {
        if (!item.needsAttention())
            list.append(item);
    }
    return list;
}

QString SetupSettingsView::summary() const
{
    if (m_checker->items().isEmpty())
        return QStringLiteral("Checking your Mac\u2026");
    if (m_checker->hasRequiredFailure())
        return QStringLiteral("Lattimo can't tile until this is fixed");
    const int count = m_checker->attentionCount();
    if (count == 0)
        return QStringLiteral("Your Mac is ready");
    if (count == 1)
        return QStringLiteral("One thing to look at");
    return QString::number(count) + QStringLiteral(" things to look at");
}

const LatColor& SetupSettingsView::summaryColor() const
{
    if (m_checker->items().isEmpty())
        return LatTheme::muted;
    if (m_checker->hasRequiredFailure())
        return LatTheme::danger;
    return m_checker->attentionCount() == 0 ? LatTheme::success : LatTheme::warning;
}

void SetupSettingsView::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    // Each time the section is opened or its window shown again, not when the desktop
    // merely restores the window. Not within the switch: a check walks /proc, so the page
    // shows the last check's rows at once and follows when this one ends. A zero timer runs
    // after the posted layouts and the paint of the first frame.
    if (!event->spontaneous())
        m_checkSoon.start();
}

void SetupSettingsView::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        m_checkSoon.stop();
    SettingsPage::hideEvent(event);
}

void SetupSettingsView::refresh()
{
    m_summaryDot->setColor(summaryColor());
    m_summaryDot->setPings(m_checker->isChecking());
    m_summaryText->setText(summary());

    // A second Space must not press a fix: the summary text holds the focus while "Check
    // again" is off. A screen reader hears what the check found.
    LatSetupRows::followCheck(m_checkAgain, m_checker->isChecking(), m_summaryText);

    const QList<SetupCheckItem>& items = m_checker->items();
    if (items == m_shownItems && m_shownOnce)
        return;
    m_shownItems = items;
    m_shownOnce = true;
    rebuildGroups();
}

void SetupSettingsView::rebuildGroups()
{
    const LatFocus::Place focus = LatFocus::Place::in(focusRows(m_problemRows + m_fineRows));

    for (SettingsGroup* group : {m_problemsGroup, m_fineGroup}) {
        if (!group)
            continue;
        m_groupsLayout->removeWidget(group);
        group->hide();
        // Later: a button of this group may be the one whose click led here.
        group->deleteLater();
    }
    m_problemsGroup = m_fineGroup = nullptr;
    m_problemRows.clear();
    m_fineRows.clear();

    const QList<SetupCheckItem> problemItems = problems();
    const QList<SetupCheckItem> fineItems = fine();
    if (!problemItems.isEmpty())
        m_problemsGroup = makeGroup(QStringLiteral("Needs a look"), {}, problemItems, m_problemRows);
    if (!fineItems.isEmpty()) {
        m_fineGroup
            = makeGroup(problemItems.isEmpty() ? QStringLiteral("Everything checked") : QStringLiteral("All good"),
                        QStringLiteral("Lattimo checks again whenever you come back to it."), fineItems, m_fineRows);
    }
    m_groups->setVisible(m_problemsGroup || m_fineGroup);

    // Back where it was; when the item is gone, the keyboard starts again from the summary line.
    focus.restore(focusRows(m_problemRows + m_fineRows), m_checkAgain);
}

SettingsGroup* SetupSettingsView::makeGroup(const QString& title, const QString& footer,
                                            const QList<SetupCheckItem>& items, QList<SetupSettingsRow*>& rows)
{
    auto* group = new SettingsGroup(title, footer);
    QList<QWidget*> widgets;
    for (const SetupCheckItem& item : items) {
        auto* row = new SetupSettingsRow(item);
        row->setChecker(m_checker);
        rows.append(row);
        widgets.append(row);
    }
    group->addRows(widgets);
    m_groupsLayout->addWidget(group);
    return group;
}
