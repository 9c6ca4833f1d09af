/*
 * Holds the fixed list of offered column widths and turns a fraction into the label of the first
 * bound it lies below, checking the bounds in rising order.
 */
#include "SettingsWindow/WidthLabel.h"

#include <cmath>

const QList<double>& WidthLabel::all()
{
    static const QList<double> widths{0.25, 0.33, 0.5, 0.66, 0.75, 0.9, 1.0};
    return widths;
}

QString WidthLabel::label(double fraction)
{
    struct Bound
    {
        double below;
        const char16_t* label;
    };
    static constexpr Bound bounds[] = {
        {0.29, u"¼"}, {0.42, u"⅓"}, {0.58, u"½"}, {0.7, u"⅔"}, {0.82, u"¾"}, {0.95, u"90%"},
    };
    // For example, 0.5 passes 0.29 and 0.42 and stops at 0.58, giving "½"; 1.0 passes every bound
    // and reaches "Full".
    if (!std::isnan(fraction))
        for (const Bound& bound : bounds)
            if (fraction < bound.below)
                return QString::fromUtf16(bound.label);
    return QStringLiteral("Full");
}
