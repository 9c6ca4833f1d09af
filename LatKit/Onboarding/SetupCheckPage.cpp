#include "Onboarding/SetupCheckPage.h"

#include "Kit/LatAccessibleAnnouncement.h"
#include "Kit/LatAccessibleRefocus.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatFocus.h"
#include "Kit/LatSetupRows.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatHairline.h"
#include "Kit/LatLabel.h"
#include "Kit/LatThinScrollBar.h"
#include "Onboarding/OnboardingControls.h"
#include "Onboarding/OnboardingDecorations.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingText.h"
#include "Platform/SettingsLink.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

using Status = SetupCheckItem::Status;

// A text on one line, cut short with an ellipsis at the end when its room is short. It asks for
// its whole width and settles for none.
class LineText : public QWidget
{
public:
    LineText(const QString& text, const QFont& font, const LatColor& color, QWidget* parent)
        : QWidget(parent), m_text(text), m_color(color)
    {
        setFont(font);
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return {int(std::ceil(fm.horizontalAdvance(m_text))) + 1, int(std::ceil(fm.height()))};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(m_color.resolve());
        const QString shown = QFontMetricsF(font()).elidedText(m_text, Qt::ElideRight, width());
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    }

private:
    QString m_text;
    LatColor m_color;
};

class SetupCheckRowAccessible : public QAccessibleWidget
{
public:
    explicit SetupCheckRowAccessible(SetupCheckRow* row) : QAccessibleWidget(row, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        auto* row = static_cast<SetupCheckRow*>(widget());
        if (t == QAccessible::Name)
            return row->item().title;
        if (t == QAccessible::Description)
            return SetupCheckRow::statusName(row->item().status);
        return QAccessibleWidget::text(t);
    }
};

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"SetupCheckRow", latAccessible<SetupCheckRowAccessible, SetupCheckRow>},
    };
}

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

// Row

SetupCheckRow::SetupCheckRow(const SetupCheckItem& item, const LatSetupChecker* checker, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_checker(checker)
    , m_dot(new OnboardingStatusDot(dotColor(item.status), item.needsAttention(), dotSize, this))
{
    installAccessibleFactory();
    const bool attention = item.needsAttention();
    const int vertical = attention ? attentionPadding : finePadding;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(leadingPadding, vertical, 0, vertical);
    layout->setSpacing(spacing);

    auto* dotBox = new QVBoxLayout;
    dotBox->setContentsMargins(0, dotTopPadding, 0, 0);
    dotBox->addWidget(m_dot);
    dotBox->addStretch(1);
    layout->addLayout(dotBox);

    const QFont titleFont = LatTheme::sans(13, QFont::Medium);
    const QFont fixFont = LatTheme::sans(12, QFont::Normal);
    auto* texts = new QWidget(this);
    if (attention) {
        // Only the wrapping texts keep a measure: a fine row's one line takes the room it has.
        texts->setMaximumWidth(textMaxWidth);
        auto* column = new QVBoxLayout(texts);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        m_title = new LatLabel(item.title, titleFont, LatTheme::ink, texts);
        auto* fix = new LatLabel(item.fix, fixFont, LatTheme::muted, texts);
        fix->setLineSpacing(1.5);
        m_fix = fix;
        column->addWidget(m_title);
        column->addWidget(m_fix);
        column->addStretch(1);
    } else {
        // One line, the two texts sharing its first baseline.
        auto* line = new QHBoxLayout(texts);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        m_title = new LineText(item.title, titleFont, LatTheme::ink, texts);
        m_title->setMinimumWidth(m_title->sizeHint().width());
        m_fix = new LineText(item.fix, fixFont, LatTheme::muted, texts);
        const int drop
            = std::max(0, int(std::lround(QFontMetricsF(titleFont).ascent() - QFontMetricsF(fixFont).ascent())));
        line->addWidget(m_title, 0, Qt::AlignTop);
        auto* fixBox = new QVBoxLayout;
        fixBox->setContentsMargins(0, drop, 0, 0);
        fixBox->addWidget(m_fix);
        fixBox->addStretch(1);
        line->addLayout(fixBox, 1);
    }
    layout->addWidget(texts, 0);

    const bool buttons = attention && (item.fixURL || item.fixAction);
    // At least 12 after the texts, and the spacing on each side of it that a spacer doesn't
    // get here.
    layout->addItem(new QSpacerItem(spacing * (buttons ? 3 : 2), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (!buttons)
        return;

    auto* buttonBox = new QVBoxLayout;
    buttonBox->setContentsMargins(0, 1, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    if (item.fixURL) {
        m_linkButton = new OnboardingSmallPill(false, item.fixLabel, this);
        connect(m_linkButton, &QAbstractButton::clicked, this, [this] {
            if (const std::optional<QUrl> url = current().fixURL)
                LatSettingsLinkService::shared().open(*url);
        });
        row->addWidget(m_linkButton);
    }
    if (item.fixAction) {
        m_actionButton = new OnboardingSmallPill(false, item.fixAction->label, this);
        connect(m_actionButton, &QAbstractButton::clicked, this, [this] { LatSetupRows::runFix(current()); });
        row->addWidget(m_actionButton);
    }
    buttonBox->addLayout(row);
    buttonBox->addStretch(1);
    layout->addLayout(buttonBox);
}

const SetupCheckItem& SetupCheckRow::current() const { return LatSetupRows::latest(m_checker, m_item); }

const LatColor& SetupCheckRow::dotColor(Status status) { return LatSetupRows::dotColor(status); }

QString SetupCheckRow::statusName(Status status) { return LatSetupRows::statusName(status); }

// Page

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
    installAccessibleFactory();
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
