/*
 * A key cap widget painted by hand. Static helpers turn the legend and side s into a font, depth,
 * padding and face size; sizeHint, faceRect and paintEvent all go through them, so the room asked
 * of the layout matches what is drawn. setLit only moves the face between resting and pressed and
 * repaints; the spoken text comes from legend().
 */
#include "Onboarding/OnboardingKeycap.h"

#include "Base/LatText.h"
#include "Core/Design/LatAppearance.h"
#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatComboKeycap.h"
#include "Kit/LatPaint.h"
#include "Kit/LatSurface.h"
#include "Onboarding/OnboardingDecorationAccessible.h"
#include "Onboarding/OnboardingSpokenText.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <cmath>

namespace {

void installAccessibleFactory()
{
    static const LatAccessibleRegistration registration{
        {"OnboardingKeycap",
         [](QWidget* widget) -> QAccessibleInterface* {
             auto* cap = static_cast<OnboardingKeycap*>(widget);
             return new OnboardingDecorationAccessible(widget, QAccessible::StaticText,
                                                       [cap] { return onboardingSpokenKeys({cap->legend()}); });
         }},
    };
}

} // namespace

OnboardingKeycap::OnboardingKeycap(const QString& legend, qreal size, bool isLit, bool onPanel, QWidget* parent)
    : QWidget(parent), m_legend(legend), m_size(size), m_lit(isLit), m_onPanel(onPanel)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The legend has no setter, so this font lasts; paintEvent draws with it while faceSize builds
    // the same one anew from fontFor.
    setFont(fontFor(legend, size));
    latRepaintOnAppearanceChange(this);
}

void OnboardingKeycap::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

bool OnboardingKeycap::usesSystemFont(const QString& legend) { return LatComboKeycap::symbols().contains(legend); }

QFont OnboardingKeycap::fontFor(const QString& legend, qreal size)
{
    // The bundled faces have no modifier glyphs (or poor ones): those come from the system.
    if (usesSystemFont(legend))
        return LatTheme::systemFont(0.5 * size, QFont::Normal);
    return LatTheme::mono(0.43 * size, QFont::Medium);
}

// Never under one pixel: s = 16 gives 0.72, raised to 1; s = 40 gives 1.8.
qreal OnboardingKeycap::depth(qreal size) { return std::max(0.045 * size, 1.0); }

qreal OnboardingKeycap::horizontalPadding(const QString& legend, qreal size)
{
    // Counted in graphemes: "Esc" has three, so at s = 24 it gets 6.24 on each side; one letter
    // gets none.
    return latGraphemes(legend).size() > 1 ? 0.26 * size : 0;
}

QSizeF OnboardingKeycap::faceSize(const QString& legend, qreal size)
{
    const QFontMetricsF fm(fontFor(legend, size));
    const qreal width = fm.horizontalAdvance(legend) + 2 * horizontalPadding(legend, size);
    // Each side is the larger of the text and s, so at s = 24 a narrow "A" still gets a 24 × 24
    // face.
    return {std::max(width, size), std::max(fm.height(), size)};
}

OnboardingKeycap::Colors OnboardingKeycap::colors(bool isLit, bool onPanel)
{
    const QColor white(255, 255, 255);
    // Fields in order face, edge, base, ink. On the panel the base is black at 0.5 whether lit or
    // not.
    if (onPanel) {
        const QColor ink = LatTheme::panelInk;
        const QColor base = latWithOpacity(QColor(0, 0, 0), 0.5);
        if (isLit)
            return {latWithOpacity(LatTheme::panelAccent, 0.3), LatTheme::panelAccent, base, ink};
        return {latWithOpacity(white, 0.08), latWithOpacity(white, 0.12), base, ink};
    }
    const QColor ink = LatTheme::ink;
    if (isLit)
        return {latWithOpacity(LatTheme::accent, 0.16), latWithOpacity(LatTheme::accent, 0.6), LatTheme::line, ink};
    return {LatTheme::chip, LatTheme::line, LatTheme::line, ink};
}

QSize OnboardingKeycap::sizeHint() const
{
    const QSizeF face = faceSize(m_legend, m_size);
    return {int(std::ceil(face.width())), int(std::ceil(face.height() + depth(m_size)))};
}

QRectF OnboardingKeycap::faceRect() const
{
    const QSizeF face = faceSize(m_legend, m_size);
    const qreal d = depth(m_size);
    // Centred in what the layout gave, the depth below the face; on whole pixels vertically,
    // so the face's edge stays sharp.
    const QPointF origin((width() - face.width()) / 2, std::floor((height() - std::ceil(face.height() + d)) / 2));
    // With height 26, a face 24 high and d = 1.08, ceil(25.08) = 26 leaves origin y at 0; lit, the
    // face drops to 1.08, onto the base.
    return QRectF(origin, face).translated(0, m_lit ? d : 0);
}

void OnboardingKeycap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Colors c = colors(m_lit, m_onPanel);
    const qreal radius = 0.25 * m_size;
    const qreal d = depth(m_size);
    const QRectF face = faceRect();
    // The base stands d below the resting face; a lit key has come down onto it.
    const QRectF base = m_lit ? face : face.translated(0, d);
    // Base, then face over it, then the edge last so no fill covers it; lit, base and face share
    // one rect.
    LatSurface::fill(p, base, radius, c.base);
    LatSurface::fill(p, face, radius, c.face);
    LatSurface::strokeBorder(p, face, radius, c.edge);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(c.ink);
    // Drawn in the face rect, so the legend sinks with the face.
    p.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, m_legend);
}
