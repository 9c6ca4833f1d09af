#include "Onboarding/SetupCheckPage.h"

#include "Core/Design/LatTheme.h"
#include "Core/Services/LatSetupChecker.h"
#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatFocus.h"
#include "Kit/LatHairline.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSetupRows.h"
#include "Kit/LatThinScrollBar.h"
#include "Onboarding/OnboardingHeader.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingRiseEffect.h"
#include "Onboarding/OnboardingSmallPill.h"
#include "Onboarding/OnboardingSpokenText.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Onboarding/SetupCheckRow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QList>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShowEvent>
#include <QString>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

namespace {

using Status = SetupCheckItem::Status;

// Brings a row in from 6 above, fading in, on the spring; it jumps under reduce motion.
void dropIn(QWidget* row)
{
    if (OnboardingMotion::reduceMotion())
        return;
    auto* effect = new OnboardingRiseEffect(-SetupCheckOnboardingPage::rowDrop, 1, row);
    row->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(row);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    LatTheme::spring().applyTo(*animation, LatMotion::ReduceMotion::honour);
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& value) { effect->setProgress(std::clamp(value.toReal(), 0.0, 1.0)); });
    QObject::connect(animation, &QVariantAnimation::finished, row, [row, effect, animation] {
        if (row->graphicsEffect() == effect)
            row->setGraphicsEffect(nullptr);
        animation->deleteLater();
    });
    animation->start();
}

// The rows as the focus keeper sees them: the focus comes back to the same button, else to
// the row's first.
QList<LatFocus::Row> focusRows(const QList<SetupCheckRow*>& rows)
{
    QList<LatFocus::Row> out;
    for (SetupCheckRow* row : rows)
        out.append({row->item().id, row, {row->linkButton(), row->actionButton()}});
    return out;
}

} // namespace

QWidget* latSetupCheckOnboardingPage() { return new SetupCheckOnboardingPage(LatSetupChecker::shared()); }

QString SetupCheckOnboardingPage::headlineFor(int items, int warnings)
{
    if (items == 0)
        return QStringLiteral("Checking your Mac\u2026");
    if (warnings == 0)
        return QStringLiteral("Your Mac is ready.");
    if (warnings == 1)
        return QStringLiteral("One thing to look at.");
    return QString::number(warnings) + QStringLiteral(" things to look at.");
}

QString SetupCheckOnboardingPage::summaryFor(int items, int warnings, bool checking)
{
    if (items == 0 || checking)
        return QStringLiteral("Checking your Mac");
    const QString checks = QString::number(items) + QStringLiteral(" checks");
    if (warnings == 0)
        return checks + QStringLiteral(" \u00B7 all clear");
    return checks + QStringLiteral(" \u00B7 ") + QString::number(warnings) + QStringLiteral(" to fix");
}

SetupCheckOnboardingPage::SetupCheckOnboardingPage(LatSetupChecker& checker, QWidget* parent)
    : QWidget(parent)
    , m_checker(&checker)
    , m_header(nullptr)
    , m_listHeader(new QWidget)
    , m_summaryDot(new OnboardingStatusDot(LatTheme::muted, true, 7, m_listHeader))
    , m_summaryText(new LatLabel(
          {},
          [] {
              QFont font = LatTheme::mono(10.5, QFont::Medium);
              font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
              return font;
          }(),
          LatTheme::muted, m_listHeader))
    , m_checkAgain(new OnboardingSmallPill(false, QStringLiteral("Check again"), m_listHeader))
    , m_scroll(new QScrollArea)
    , m_rowsHost(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rowsHost))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new OnboardingHeader(
        OnboardingPage::setupCheck, headline(),
        QStringLiteral("A few things can get in the way of the row. Fix what's flagged, or do it later."), 30, this);
    layout->addWidget(m_header);
    layout->addSpacing(16);

    // The list block rises in as one: its header, a hairline, the rows.
    auto* block = new QWidget(this);
    auto* blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);

    m_listHeader->setParent(block);
    auto* headerRow = new QHBoxLayout(m_listHeader);
    headerRow->setContentsMargins(0, 0, 0, 6);
    headerRow->setSpacing(8);
    headerRow->addWidget(m_summaryDot, 0, Qt::AlignVCenter);
    headerRow->addWidget(m_summaryText, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);
    m_checkAgain->setSymbol(QStringLiteral("arrow.clockwise"), 10, QFont::Medium, Qt::LeftEdge, 6);
    headerRow->addWidget(m_checkAgain, 0, Qt::AlignVCenter);
    connect(m_checkAgain, &QAbstractButton::clicked, this, [this] { m_checker->recheck(); });
    blockLayout->addWidget(m_listHeader);
    blockLayout->addWidget(new LatHairline(block));

    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->addStretch(1);
    m_rowsHost->setAutoFillBackground(false);
    m_scroll->setParent(block);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    latThinScrollBar(m_scroll->verticalScrollBar());
    // Not a Tab stop of its own; Tab goes through the rows' buttons.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_rowsHost);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    blockLayout->addWidget(m_scroll, 1);

    layout->addWidget(block, 1);
    onboardingRise(block, 0.35, 12, 1);

    connect(m_checker, &LatSetupChecker::itemsChanged, this, &SetupCheckOnboardingPage::refresh);
    refresh();
}

QList<SetupCheckItem> SetupCheckOnboardingPage::items() const
{
    QList<SetupCheckItem> list;
    for (const SetupCheckItem& item : m_checker->items()) {
        if (item.status != Status::info)
            list.append(item);
    }
    return list;
}

int SetupCheckOnboardingPage::warningCount() const
{
    int count = 0;
    for (const SetupCheckItem& item : m_checker->items())
        count += item.needsAttention() ? 1 : 0;
    return count;
}

QString SetupCheckOnboardingPage::headline() const { return headlineFor(int(items().size()), warningCount()); }

QString SetupCheckOnboardingPage::summary() const
{
    return summaryFor(int(items().size()), warningCount(), m_checker->isChecking());
}

bool SetupCheckOnboardingPage::scrolls() const
{
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    return bar->isVisibleTo(m_scroll) && bar->maximum() > 0;
}

void SetupCheckOnboardingPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time the page is shown, not when the desktop merely restores its window. What this
    // check finds is the page's title, which a screen reader hears as the page arrives: it
    // isn't said a second time.
    if (!event->spontaneous()) {
        const QScopedValueRollback arriving(m_arriving, true);
        m_checker->check();
    }
}

QString SetupCheckOnboardingPage::spokenSummary() const { return onboardingSpokenText(summary()); }

void SetupCheckOnboardingPage::refresh()
{
    const QList<SetupCheckItem> list = items();
    const int warnings = warningCount();
    const bool checking = m_checker->isChecking();
    const QString summaryBefore = m_summaryText->text();
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();

    m_header->setTitle(headlineFor(int(list.size()), warnings));
    m_summaryText->setText(summaryFor(int(list.size()), warnings, checking));
    // In words: "5 checks, 1 to fix". "Check again" carries it too, so the focus coming back
    // to the button after a check reads the result with it.
    m_summaryText->setAccessibleName(spokenSummary());
    m_checkAgain->setAccessibleDescription(checking ? QString() : spokenSummary());
    if (checking || list.isEmpty()) {
        m_summaryDot->setColor(LatTheme::muted);
        m_summaryDot->setLive(true);
    } else {
        m_summaryDot->setColor(warnings > 0 ? LatTheme::warning : LatTheme::success);
        m_summaryDot->setLive(false);
    }

    // A second Space must not press a fix: the summary text holds the focus while "Check again"
    // is off.
    LatSetupRows::holdFocusWhileChecking(m_checkAgain, checking, m_summaryText);

    if (!m_shownOnce || list != m_shownItems) {
        // Rows that a "Check again" brings take the row transition; the checker's own checks
        // just show the new list.
        const bool animated = m_shownOnce && checking && isVisible();
        m_shownItems = list;
        m_shownOnce = true;
        rebuildRows(animated);
    }

    // A result that appears while the page is up is said once: by the focus coming back to
    // "Check again" (its description), by reading the focused button again, or as an
    // announcement when the focus is elsewhere.
    if (checking || list.isEmpty() || m_arriving || !isVisible() || m_summaryText->text() == summaryBefore)
        return;
    if (m_checkAgain->hasFocus() && focusBefore != m_checkAgain)
        return;
    if (m_checkAgain->hasFocus())
        latAccessibleRefocus(m_checkAgain);
    else
        latAccessibleAnnounce(this, spokenSummary());
}

void SetupCheckOnboardingPage::rebuildRows(bool animated)
{
    const LatFocus::Place focus = LatFocus::Place::in(focusRows(m_rows));
    QSet<QString> before;
    for (const SetupCheckRow* row : std::as_const(m_rows))
        before.insert(row->item().id);

    for (QWidget* widget : std::as_const(m_rowWidgets)) {
        m_rowsLayout->removeWidget(widget);
        widget->hide();
        // Later: a button of this row may be the one whose click led here.
        widget->deleteLater();
    }
    m_rowWidgets.clear();
    m_rows.clear();

    int index = 0;
    for (const SetupCheckItem& item : std::as_const(m_shownItems)) {
        auto* row = new SetupCheckRow(item, m_checker, m_rowsHost);
        auto* line = new LatHairline(m_rowsHost);
        m_rowsLayout->insertWidget(index++, row);
        m_rowsLayout->insertWidget(index++, line);
        m_rows.append(row);
        m_rowWidgets << row << line;
        row->show();
        line->show();
        if (animated && !before.contains(item.id))
            dropIn(row);
    }

    // Back where it was; when the item or its buttons are gone, the keyboard starts again from
    // "Check again".
    focus.restore(focusRows(m_rows), m_checkAgain);
}
