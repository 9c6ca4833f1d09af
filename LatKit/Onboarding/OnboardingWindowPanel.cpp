/*
 * The panel lays out a title bar, a rule and the content widget from top to bottom, and the title
 * bar reads the panel's private fields through friendship to place the traffic lights and paint
 * the title and trailing text. The panel watches the content for resizes and moves and also reacts
 * to its own resizes, and each time it re-masks the content to the panel's rounded shape. The
 * panel's titleRect and trailingRect ask the bar for its rectangles and shift them by the bar's
 * position.
 */
#include "Onboarding/OnboardingWindowPanel.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingDecorationAccessible.h"
#include "Onboarding/OnboardingPanelRule.h"
#include "Onboarding/OnboardingTrafficLights.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>

namespace {

void installAccessibleFactory()
{
    // The static is constructed only on the first call, so every later panel reuses the same
    // registration; the accessible name is fetched from title() each time it is asked for.
    static const LatAccessibleRegistration registration{
        {"OnboardingWindowPanel",
         [](QWidget* widget) -> QAccessibleInterface* {
             auto* panel = static_cast<OnboardingWindowPanel*>(widget);
             return new OnboardingDecorationAccessible(widget, QAccessible::Grouping,
                                                       [panel] { return panel->title(); });
         }},
    };
}

} // namespace

// The mock window's title bar: the lights are a child; title and trailing text are drawn.
class OnboardingWindowTitleBar : public QWidget
{
public:
    explicit OnboardingWindowTitleBar(OnboardingWindowPanel* panel) : QWidget(panel), m_panel(panel)
    {
        setFixedHeight(OnboardingWindowPanel::titleBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Mouse events pass through the bar and its lights child to whatever lies beneath, so the
        // mock title bar never takes a click.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QRectF trailingRect() const
    {
        // An empty rectangle means there is no trailing text; the panel's trailingRect relies on
        // this to skip the translation.
        if (!m_panel->m_trailing)
            return {};
        const qreal w = QFontMetricsF(OnboardingWindowPanel::trailingFont()).horizontalAdvance(*m_panel->m_trailing);
        // The text is right-aligned against the padding: at a width of 600 with text 50 wide, it
        // spans x 536 to 586.
        return {width() - OnboardingWindowPanel::titleBarPadding - w, 0, w, qreal(height())};
    }
    QRectF titleRect() const
    {
        // Centred in the bar, and never over the lights or the trailing text.
        const qreal lightsEnd = m_panel->m_lights->geometry().right() + 1;
        // Without trailing text, the right-hand limit mirrors the end of the lights, so the title
        // stays centred in a symmetric gap.
        const qreal trailingStart = m_panel->m_trailing ? trailingRect().left() : width() - lightsEnd;
        // Half the room is the smaller distance from the centre to either obstacle, less 8 and
        // never negative. For example, with a width of 600, lights ending at 70 and trailing text
        // at 520, half is min(230, 220) − 8 = 212, so a title 150 wide sits at 225 and a 500-wide
        // title is cut to 424.
        const qreal half = std::max(0.0, std::min(width() / 2.0 - lightsEnd, trailingStart - width() / 2.0) - 8);
        const qreal natural = QFontMetricsF(OnboardingWindowPanel::titleFont()).horizontalAdvance(m_panel->m_title);
        const qreal w = std::min(natural, 2 * half);
        return {(width() - w) / 2, 0, w, qreal(height())};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize lights = m_panel->m_lights->sizeHint();
        // The lights sit 14 in from the left at their size hint, vertically centred in the 34-high
        // bar.
        m_panel->m_lights->setGeometry(OnboardingWindowPanel::titleBarPadding, (height() - lights.height()) / 2,
                                       lights.width(), lights.height());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(LatTheme::panelMuted.resolve());
        const QRectF title = titleRect();
        const QFont titleFont = OnboardingWindowPanel::titleFont();
        p.setFont(titleFont);
        const QString shown
            = QFontMetricsF(titleFont).elidedText(m_panel->m_title, Qt::ElideRight, title.width() + 0.5);
        p.drawText(title.adjusted(-1, 0, 1, 0), Qt::AlignCenter | Qt::TextSingleLine, shown);
        if (m_panel->m_trailing) {
            p.setFont(OnboardingWindowPanel::trailingFont());
            p.drawText(trailingRect().adjusted(-1, 0, 1, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                       *m_panel->m_trailing);
        }
    }

private:
    OnboardingWindowPanel* m_panel;
};

OnboardingWindowPanel::OnboardingWindowPanel(const QString& title, const std::optional<QString>& trailing,
                                             QWidget* content, QWidget* parent)
    : QWidget(parent), m_title(title), m_trailing(trailing), m_content(content)
{
    installAccessibleFactory();
    latPanel(this, cornerRadius);
    m_lights = new OnboardingTrafficLights(9, true);
    // m_lights is assigned before the bar is built because the bar's resizeEvent and titleRect
    // dereference it.
    m_titleBar = new OnboardingWindowTitleBar(this);
    m_lights->setParent(m_titleBar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(new OnboardingPanelRule(this));
    // A missing content widget is replaced by an empty one, so the layout, the mask and the event
    // filter always have a widget to work on.
    if (!m_content)
        m_content = new QWidget;
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_content, 1);
    // The content's position and size are set by the layout, so its own Resize and Move events are
    // what show when the mask is stale.
    m_content->installEventFilter(this);
}

QFont OnboardingWindowPanel::titleFont() { return LatTheme::sans(11.5, QFont::Medium); }

QFont OnboardingWindowPanel::trailingFont()
{
    QFont font = LatTheme::mono(10, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

QRectF OnboardingWindowPanel::titleRect() const
{
    return static_cast<OnboardingWindowTitleBar*>(m_titleBar)->titleRect().translated(m_titleBar->pos());
}

QRectF OnboardingWindowPanel::trailingRect() const
{
    const QRectF r = static_cast<OnboardingWindowTitleBar*>(m_titleBar)->trailingRect();
    // The null rectangle is returned unshifted so that callers can still test it with isNull.
    return r.isNull() ? r : r.translated(m_titleBar->pos());
}

void OnboardingWindowPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The outline depends on the panel's own size as well as on where the content sits, so a panel
    // resize re-masks too.
    clipContent();
}

bool OnboardingWindowPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        clipContent();
    return QWidget::eventFilter(watched, event);
}

void OnboardingWindowPanel::clipContent()
{
    // Content that reaches the bottom corners is cut to the panel's shape; the panel's
    // antialiased border, drawn above it, smooths the cut.
    if (!m_content || m_content->size().isEmpty())
        return;
    // The panel's whole rounded outline is moved into the content's coordinates.
    const QPainterPath shape
        = LatTheme::continuousRect(QRectF(rect()), cornerRadius).translated(-QPointF(m_content->pos()));
    // Intersecting with the content's own rectangle bounds the mask, so only the parts of the
    // content beyond the bottom corners are removed.
    m_content->setMask(QRegion(shape.toFillPolygon().toPolygon(), Qt::WindingFill) & QRegion(m_content->rect()));
}
