/*
 * Builds one row of the set-up check: a status dot, the item's texts and, for an item needing
 * attention, its fix buttons. A row needing attention stacks a wrapping title over its fix inside
 * a capped width. A fine row puts both texts on one line through LineText, which draws its text
 * cut short at the right and may shrink to nothing. The buttons look the item up again through
 * current() when clicked, so a fix acts on the checker's latest copy of the item. An accessible
 * factory, registered on the first row built, shows each row to a screen reader as a group named
 * by its title and described by its status.
 */
#include "Onboarding/SetupCheckRow.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Core/Services/LatSetupChecker.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatLabel.h"
#include "Kit/LatSetupRows.h"
#include "Onboarding/OnboardingSmallPill.h"
#include "Onboarding/OnboardingStatusDot.h"
#include "Platform/SettingsLink.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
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
        // Repaints on an appearance change, so paintEvent resolves m_color again for the new
        // appearance.
        QObject::connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        // The full width is the text's advance rounded up plus 1; an advance of 52.3 gives 54. The
        // height is one line, rounded up.
        return {int(std::ceil(fm.horizontalAdvance(m_text))) + 1, int(std::ceil(fm.height()))};
    }
    // A minimum width of 0 lets the layout squeeze the text as far as it needs; paintEvent then
    // cuts it short.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(m_color.resolve());
        // Elides to the width the widget has now; a text that fits is drawn whole.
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
    // The row is a Grouping, so the texts and buttons inside it are read as its children.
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
    // A function-local static, so the registration is built on the first call only; every later
    // row's call does nothing.
    static const LatAccessibleRegistration registration{
        {"SetupCheckRow", latAccessible<SetupCheckRowAccessible, SetupCheckRow>},
    };
}

} // namespace

SetupCheckRow::SetupCheckRow(const SetupCheckItem& item, const LatSetupChecker* checker, QWidget* parent)
    : QWidget(parent)
    , m_item(item)
    , m_checker(checker)
    , m_dot(new OnboardingStatusDot(dotColor(item.status), item.needsAttention(), dotSize, this))
{
    installAccessibleFactory();
    const bool attention = item.needsAttention();
    // The vertical padding is 11 for a row needing attention and 8 for a fine one.
    const int vertical = attention ? attentionPadding : finePadding;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(leadingPadding, vertical, 0, vertical);
    layout->setSpacing(spacing);

    auto* dotBox = new QVBoxLayout;
    // The dot sits 6 down, and the stretch under it keeps it at the top when the texts wrap to
    // several lines.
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
        // The title keeps its whole width, so when room is short only the fix, stretched with
        // factor 1, is cut short.
        m_title->setMinimumWidth(m_title->sizeHint().width());
        m_fix = new LineText(item.fix, fixFont, LatTheme::muted, texts);
        // This moves the fix down by the difference in ascents so the two baselines meet; ascents
        // of 12.4 and 11.2 give a drop of 1. It is clamped at 0 in case the fix font rises higher.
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

    // Buttons appear only on a row needing attention whose item has a link, an action or both.
    const bool buttons = attention && (item.fixURL || item.fixAction);
    // At least 12 after the texts, and the spacing on each side of it that a spacer doesn't
    // get here.
    layout->addItem(new QSpacerItem(spacing * (buttons ? 3 : 2), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Rows without buttons end with the spacer.
    if (!buttons)
        return;

    auto* buttonBox = new QVBoxLayout;
    buttonBox->setContentsMargins(0, 1, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    if (item.fixURL) {
        m_linkButton = new OnboardingSmallPill(false, item.fixLabel, this);
        connect(m_linkButton, &QAbstractButton::clicked, this, [this] {
            // Reads the URL from current() when clicked, so a click does nothing once the latest
            // copy of the item has no URL.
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

// m_checker is a QPointer and reads as null once the checker is destroyed.
const SetupCheckItem& SetupCheckRow::current() const { return LatSetupRows::latest(m_checker, m_item); }

const LatColor& SetupCheckRow::dotColor(Status status) { return LatSetupRows::dotColor(status); }

QString SetupCheckRow::statusName(Status status) { return LatSetupRows::statusName(status); }
