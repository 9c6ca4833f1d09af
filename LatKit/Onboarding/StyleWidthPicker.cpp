/*
 * Lays out the width cards in a row with equal stretch and paints their fills and a sliding
 * highlight behind them. The selected index `m_selected` and the fractional highlight position
 * `m_highlight` are kept apart. `place` sets the selection at once, then either springs
 * `m_highlight` to it through `m_slide` or jumps it there. Each change of highlight spreads
 * emphasis over the cards and repaints. `choose` is the click path and emits `widthChosen`, while
 * `setSelectedIndex` updates quietly and emits nothing.
 */
#include "Onboarding/StyleWidthPicker.h"

#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatPaint.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/StyleWidthCard.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QList>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

void installAccessibleFactory()
{
    // The grouping role makes the cards read as one group named "New windows".
    static const LatAccessibleRegistration registration{
        {"StyleWidthPicker", latAccessibleRole<QAccessible::Grouping>},
    };
}

} // namespace

StyleWidthPicker::StyleWidthPicker(const QList<StyleWidthOption>& options, int selectedIndex, QWidget* parent)
    : QWidget(parent), m_slide(new QVariantAnimation(this))
{
    installAccessibleFactory();
    setAccessibleName(QStringLiteral("New windows"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int i = 0; i < options.size(); ++i) {
        auto* card = new StyleWidthCard(options[i], this);
        layout->addWidget(card, 1);
        connect(card, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        m_cards.append(card);
    }
    m_slide->setObjectName(QStringLiteral("slide"));
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setHighlight(v.toReal()); });
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
    // An out-of-range starting index lands on the nearest card.
    m_selected = std::clamp(selectedIndex, 0, int(m_cards.size()) - 1);
    place(m_selected, false);
}

void StyleWidthPicker::setSelectedIndex(int index)
{
    // The same index or an out-of-range one is ignored, and this path never animates or emits.
    if (index == m_selected || index < 0 || index >= m_cards.size())
        return;
    place(index, false);
}

void StyleWidthPicker::choose(int index)
{
    if (index != m_selected)
        place(index, true);
    // The signal fires even when the already-selected card is clicked again.
    emit widthChosen(m_cards[index]->option().value);
}

void StyleWidthPicker::place(int index, bool slide)
{
    m_selected = index;
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setSelected(i == index);
    // Stopping first lets a new slide start from wherever a running one had reached.
    m_slide->stop();
    // A hidden picker or reduce motion jumps straight to the card.
    if (slide && isVisible() && !OnboardingMotion::reduceMotion()) {
        LatTheme::spring().applyTo(*m_slide, LatMotion::ReduceMotion::honour);
        m_slide->setStartValue(m_highlight);
        m_slide->setEndValue(qreal(index));
        m_slide->start();
    } else {
        setHighlight(index);
    }
}

void StyleWidthPicker::setHighlight(qreal position)
{
    m_highlight = position;
    // A card has the selected look as far as the highlight covers it (the spring may swing a
    // little past a card; that never counts twice).
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setEmphasis(std::clamp(1 - std::abs(position - i), 0.0, 1.0));
    update();
}

bool StyleWidthPicker::isSliding() const { return m_slide->state() == QAbstractAnimation::Running; }

QRectF StyleWidthPicker::highlightRect() const
{
    if (m_cards.isEmpty())
        return {};
    const int last = int(m_cards.size()) - 1;
    const qreal position = std::clamp(m_highlight, qreal(0), qreal(last));
    // Example with three cards: 1.4 gives from 1, to 2 and t 0.4. At 2.0 both ends are card 2 and
    // t is 0. At 2.1 the position clamps to 2 and the extra 0.1 becomes overshoot.
    const int from = std::min(int(std::floor(position)), last);
    const int to = std::min(from + 1, last);
    const qreal t = position - from;
    const QRectF a(m_cards[from]->geometry());
    const QRectF b(m_cards[to]->geometry());
    // Past either end the spring's swing carries the rectangle on by the same step.
    const qreal overshoot = m_highlight - position;
    // The step is the distance between the first two cards' left edges, or 0 when there is only
    // one card.
    const qreal step = last > 0 ? QRectF(m_cards[1]->geometry()).left() - QRectF(m_cards[0]->geometry()).left() : 0;
    return QRectF(a.left() + (b.left() - a.left()) * t + overshoot * step, a.top(),
                  a.width() + (b.width() - a.width()) * t, a.height());
}

void StyleWidthPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The highlight rectangle is derived from the cards' geometry, which the resize changes.
    update();
}

void StyleWidthPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The cards paint only their glyph, label and border, so their fills come from here, under the
    // highlight.
    for (const StyleWidthCard* card : m_cards)
        LatSurface::fill(p, QRectF(card->geometry()), StyleWidthCard::cornerRadius, LatTheme::fill);
    const QRectF highlight = highlightRect();
    if (!highlight.isEmpty()) {
        LatSurface::fill(p, highlight, StyleWidthCard::cornerRadius, LatTheme::raised);
        LatSurface::strokeBorder(p, highlight, StyleWidthCard::cornerRadius, latWithOpacity(LatTheme::ink, 0.5), 1);
    }
}
