/*
 * Draws a link-styled button that opens the maker's address through the workspace service when
 * clicked, by mouse, key or screen reader. Painting lays out three parts left to right: the text,
 * an underline drawn by hand, and an arrow symbol after a gap; the tint for keyboard focus goes
 * under all of them. Hover state comes from hover events and is cleared when the link is hidden,
 * and it decides the underline colour. An accessible interface, registered once when the first
 * link is built, presents the widget as a Link.
 */
#include "SettingsWindow/LatMakerLink.h"

#include "Core/App/LatApp.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatHoverButton.h"
#include "Kit/LatSymbols.h"
#include "Platform/Workspace.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace {

// Gives a screen reader a Link that reports the linked state and takes a press action. It falls
// back to the link's own text and address when no accessible name or description has been set.
class MakerLinkAccessible : public QAccessibleWidget
{
public:
    explicit MakerLinkAccessible(LatMakerLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        // An empty accessible name falls back to the visible text, so the reader says what the eye
        // sees.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return link()->text();
        // An empty accessible description falls back to the address, the same string the tool tip
        // shows.
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return link()->url().toString();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    // The press action comes first in the list, ahead of whatever actions the base class offers.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            // A disabled link ignores the press, but the action still counts as handled and is not
            // passed on.
            if (link()->isEnabled())
                link()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because the registration builds this interface only for LatMakerLink widgets.
    LatMakerLink* link() const { return static_cast<LatMakerLink*>(widget()); }
};

} // namespace

LatMakerLink::LatMakerLink(QWidget* parent) : QAbstractButton(parent)
{
    // Static, so the factory is registered once by the first link constructed; every later link
    // uses the same entry.
    static const LatAccessibleRegistration registration{
        {"LatMakerLink", latAccessible<MakerLinkAccessible, LatMakerLink>},
    };
    setText(LatApp::madeBy());
    setToolTip(url().toString());
    setFont(LatTheme::sans(textSize, QFont::Medium));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Tab only: a mouse click never gives the link focus, so clicking never brings up the focus
    // tint.
    setFocusPolicy(Qt::TabFocus);
    // Fixed both ways: the link always takes exactly sizeHint, which minimumSizeHint also returns.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] { LatWorkspaceService::shared().openUrl(url()); });
    // Colours are resolved while painting, so an appearance change only needs a repaint.
    connect(&LatAppearance::shared(), &LatAppearance::changed, this, qOverload<>(&QWidget::update));
}

QUrl LatMakerLink::url() const { return LatApp::makerUrl(); }

// The width is the text advance plus spacing plus the symbol's box. For example, a text advance of
// 80.3 and a box of 11 give 80.3 + 4 + 11 = 95.3, which rounds up to 96. The height is whichever
// is taller, the font line or the box.
QSize LatMakerLink::sizeHint() const
{
    const QFontMetricsF fm(font());
    const qreal side = LatSymbols::boxSide(symbolSize);
    const qreal width = fm.horizontalAdvance(text()) + spacing + side;
    const qreal height = std::max(fm.height(), side);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void LatMakerLink::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(rect());

    // The tint shows only when focus came by keyboard, which the window records with
    // WA_KeyboardFocusChange.
    const bool keyboardFocus = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (keyboardFocus) {
        // No room around the link for a ring: a tint of the accent over the whole target.
        QColor tint = palette().color(QPalette::Active, QPalette::Highlight);
        tint.setAlphaF(0.22f);
        p.fillPath(LatTheme::continuousRect(r, 3), tint);
    }

    const QFontMetricsF fm(font());
    const qreal textWidth = fm.horizontalAdvance(text());
    // Centres the single text line vertically in whatever height the layout gave the link.
    const qreal top = (r.height() - fm.height()) / 2;
    p.setFont(font());
    p.setPen(LatTheme::ink.resolve());
    p.drawText(QRectF(0, top, textWidth + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, text());

    // Drawn by hand rather than by the font, whose underline takes the text's colour.
    const qreal thickness = std::max<qreal>(1, fm.lineWidth());
    // The underline sits at baseline plus underlinePos. It is kept at least its own thickness
    // above the bottom edge so that it is never cut off, and it is rounded to a whole pixel. For
    // example, with a height of 16 and a thickness of 1, y never goes past 15.
    const qreal y = std::round(std::min(top + fm.ascent() + fm.underlinePos(), r.height() - thickness));
    const QColor underline = m_hovering || keyboardFocus ? LatTheme::ink.resolve() : LatTheme::line.resolve();
    p.fillRect(QRectF(0, y, std::round(textWidth), thickness), underline);

    const qreal side = LatSymbols::boxSide(symbolSize);
    // The arrow sits spacing past the text, centred vertically, always in `muted`, whatever the
    // hover or focus state.
    LatSymbols::paint(p, QRectF(textWidth + spacing, (r.height() - side) / 2, side, side),
                      QStringLiteral("arrow.up.right"), symbolSize, QFont::Medium, LatTheme::muted.resolve());
}

bool LatMakerLink::event(QEvent* event)
{
    switch (event->type()) {
    // These events arrive only because WA_Hover is set in the constructor. The base class still
    // handles every event afterwards.
    case QEvent::HoverEnter: setHovering(true); break;
    case QEvent::HoverLeave: setHovering(false); break;
    default: break;
    }
    return QAbstractButton::event(event);
}

void LatMakerLink::keyPressEvent(QKeyEvent* event)
{
    // QAbstractButton acts on Space; a link opens on Return and Enter too.
    if (LatHoverButton::isActivationKey(event)) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LatMakerLink::hideEvent(QHideEvent* event)
{
    // Clears hover on hide, so a link shown again does not start with its underline in `ink`.
    setHovering(false);
    QAbstractButton::hideEvent(event);
}

void LatMakerLink::setHovering(bool hovering)
{
    // Repaints only when the state actually changes.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    update();
}
