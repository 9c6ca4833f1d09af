/*
 * Helpers shared by the How it works demos: a 0 to 1 progress animation, a demo strip set up the
 * same way for each demo, the bounce step, and the conversion from widths to strip items.
 */
#include "Onboarding/HowItWorksDemo.h"

#include "Core/Design/LatTheme.h"
#include "Onboarding/OnboardingMotion.h"
#include "Onboarding/StripIllustration.h"

#include <QList>
#include <QVariantAnimation>
#include <QWidget>
#include <utility>

namespace HowItWorksDemo {

QVariantAnimation* progressAnimation(QObject* owner)
{
    auto* animation = new QVariantAnimation(owner);
    // The range is fixed at 0 to 1; callers set the duration and easing before each start.
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    return animation;
}

StripIllustration* demoStrip(QWidget* parent, qreal viewportRatio)
{
    StripIllustration::Params params;
    params.padding = 6;
    params.viewportRatio = viewportRatio;
    params.detailed = true;
    params.showsViewport = true;
    params.centersFocus = false;
    auto* strip = new StripIllustration(params, parent);
    strip->setAnimation(&OnboardingMotion::demo());
    strip->setBackdrop(&LatTheme::panel);
    return strip;
}
} // namespace HowItWorksDemo

std::pair<int, int> HowItWorksDemo::bounce(int focus, int direction, int count)
{
    // The turn comes before the move: at focus 0 going -1 the direction becomes +1 and the result
    // is {1, 1}.
    if (focus + direction < 0 || focus + direction > count - 1)
        direction = -direction;
    return {focus + direction, direction};
}

QList<StripItem> HowItWorksDemo::items(const QList<double>& widths)
{
    QList<StripItem> result;
    result.reserve(widths.size());
    for (int i = 0; i < widths.size(); ++i)
        result.append({i, widths[i], i});
    return result;
}
