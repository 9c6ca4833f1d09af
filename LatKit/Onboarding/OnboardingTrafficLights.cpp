/*
 * Draws three filled circles in a row, each `size` across, centred in whatever rect the widget
 * gets. Their colour comes from `color` by index and active state, and `setActive` repaints only
 * on a real change.
 */
#include "Onboarding/OnboardingTrafficLights.h"

#include "Core/Design/LatTheme.h"
#include "Kit/LatAccessiblePicture.h"
#include "Kit/LatAccessibleRegistration.h"
#include "Kit/LatPaint.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace {

void installAccessibleFactory()
{
    // A function-local static, so the accessibility registration is built once, on the first
    // construction, however many widgets call this.
    static const LatAccessibleRegistration registration{
        {"OnboardingTrafficLights", latAccessiblePicture<LatAccessiblePicture::HiddenUnlessNamed>},
    };
}

} // namespace

OnboardingTrafficLights::OnboardingTrafficLights(qreal size, bool isActive, QWidget* parent)
    : QWidget(parent), m_size(size), m_active(isActive)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OnboardingTrafficLights::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

QColor OnboardingTrafficLights::color(int index, bool isActive)
{
    if (!isActive)
        return latWithOpacity(QColor(255, 255, 255), 0.16);
    // The index is clamped to 0..2, so an index of 5 takes the third colour.
    return LatTheme::trafficLights[size_t(std::clamp(index, 0, 2))];
}

// The width is three dots plus two 0.7 gaps (3 + 1.4 = 4.4 sizes). For size 12 that is 52.8,
// rounded up to 53 by 12.
QSize OnboardingTrafficLights::sizeHint() const { return {int(std::ceil(4.4 * m_size)), int(std::ceil(m_size))}; }

void OnboardingTrafficLights::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal top = (height() - m_size) / 2;
    const qreal left = (width() - 4.4 * m_size) / 2;
    for (int i = 0; i < 3; ++i) {
        p.setBrush(color(i, m_active));
        // Dot i starts 1.7 sizes after the previous one: its own width plus the 0.7 gap.
        p.drawEllipse(QRectF(left + i * 1.7 * m_size, top, m_size, m_size));
    }
}
