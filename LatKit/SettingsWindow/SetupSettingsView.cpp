#include "SettingsWindow/SetupSettingsView.h"

#include "Kit/LatAccessibility.h"
#include "Kit/LatFocus.h"
#include "Kit/LatSetupRows.h"
#include "Kit/LatStatusDot.h"

#include "Core/Design/LatTheme.h"
#include "Platform/SettingsLink.h"
#include "SettingsWindow/AboutContent.h"
#include "SettingsWindow/SettingsPillButton.h"
#include "SettingsWindow/SettingsPillButtonStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using Status = SetupCheckItem::Status;

// The row to a screen reader: one group, named after what it says, holding its pieces.
class SetupRowAccessible : public QAccessibleWidget
{
public:
    explicit SetupRowAccessible(SetupSettingsRow* row) : QAccessibleWidget(row, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty())
            return static_cast<SetupSettingsRow*>(widget())->spokenName();
        return own;
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"SetupSettingsRow", latAccessible<SetupRowAccessible, SetupSettingsRow>},
    };
}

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

// Row

SetupSettingsRow::SetupSettingsRow(const SetupCheckItem& item, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_dot(new LatStatusDot(dotColor(item.status), item.status == Status::missing, dotSize, this))
    , m_title(new LatLabel(item.title, LatTheme::sans(13, QFont::Medium), LatTheme::ink, this))
    , m_fix(new LatSelectableText(item.fix, LatTheme::sans(11.5, QFont::Normal), LatTheme::muted, this))
{
    installAccessibleFactory();
    m_dot->setAccessibleName(statusName(item.status));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    layout->setSpacing(spacing);

    auto* dotBox = new QVBoxLayout;
    dotBox->setContentsMargins(0, dotTopPadding, 0, 0);
    dotBox->addWidget(m_dot);
    dotBox->addStretch(1);
    layout->addLayout(dotBox);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(textSpacing);
    texts->addWidget(m_title);
    if (item.needsAttention()) {
        m_affects = new LatLabel(QStringLiteral("Affects: ") + item.affects, LatTheme::sans(11.5, QFont::Medium),
                                 LatTheme::muted, this);
        texts->addWidget(m_affects);
    }
    // The fix text stands in a box named like it. Orca, as the focus enters a group, reads the
    // labels inside that aren't named like their parent, the focused fix text among them, and
    // then reads the fix text again as the focus. The box is a filler, which it passes over.
    auto* fixBox = new QWidget(this);
    fixBox->setObjectName(QStringLiteral("setupFixBox"));
    fixBox->setAccessibleName(item.fix);
    auto* fixLayout = new QVBoxLayout(fixBox);
    fixLayout->setContentsMargins(0, 0, 0, 0);
    fixLayout->addWidget(m_fix);
    texts->addWidget(fixBox);
    texts->addStretch(1);
    layout->addLayout(texts, 1);

    if (item.fixURL || item.fixAction) {
        // At least 12 between the texts and the buttons (a spacer gets no spacing beside it).
        layout->addItem(new QSpacerItem(spacing * 2, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
        auto* buttonColumn = new QVBoxLayout;
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(buttonSpacing);
        // A fine item never offers its in-app fix.
        if (item.fixAction && item.needsAttention()) {
            m_actionButton
                = new SettingsPillButton(SettingsPillButtonStyle::Kind::secondary, item.fixAction->label, this);
            connect(m_actionButton, &QAbstractButton::clicked, this, &SetupSettingsRow::runFixAction);
            buttons->addWidget(m_actionButton, 0, Qt::AlignVCenter);
        }
        if (item.fixURL) {
            m_fixButton = new SettingsPillButton(item.needsAttention() ? SettingsPillButtonStyle::Kind::primary
                                                                       : SettingsPillButtonStyle::Kind::secondary,
                                                 QStringLiteral("Fix\u2026"), this);
            // The pane it opens, unless that says no more than the button ("Fix…" again; a
            // reader reads a tool tip as the description too).
            if (item.fixLabel != m_fixButton->text()) {
                m_fixButton->setToolTip(item.fixLabel);
                m_fixButton->setAccessibleDescription(item.fixLabel);
            }
            connect(m_fixButton, &QAbstractButton::clicked, this, &SetupSettingsRow::openFixURL);
            buttons->addWidget(m_fixButton, 0, Qt::AlignVCenter);
        }
        buttonColumn->addLayout(buttons);
        buttonColumn->addStretch(1);
        layout->addLayout(buttonColumn);
    }
}

QString SetupSettingsRow::spokenName() const
{
    if (!m_affects)
        return m_item.title;
    return m_item.title + QStringLiteral(". ") + statusName(m_item.status) + QStringLiteral(". ") + m_affects->text();
}

const SetupCheckItem& SetupSettingsRow::current() const { return LatSetupRows::latest(m_checker, m_item); }

void SetupSettingsRow::runFixAction() { LatSetupRows::runFix(current()); }

void SetupSettingsRow::openFixURL()
{
    if (const std::optional<QUrl> url = current().fixURL)
        LatSettingsLinkService::shared().open(*url);
}

const LatColor& SetupSettingsRow::dotColor(Status status) { return LatSetupRows::dotColor(status); }

QString SetupSettingsRow::statusName(Status status) { return LatSetupRows::statusName(status); }

// Page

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
    installAccessibleFactory();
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
