/*
 * Turns loosely typed stored values into a bool or a 64-bit integer. An absent value, or any form
 * not listed for the reading, gives nothing.
 */
#include "Core/Services/LatDefaultsValue.h"

#include <cmath>

std::optional<bool> LatDefaultsValue::bool_(const std::optional<QJsonValue>& value)
{
    if (!value)
        return std::nullopt;
    if (value->isBool())
        return value->toBool();
    if (value->isDouble())
        return value->toDouble() != 0.0;
    if (value->isString()) {
        // "  YES " becomes "yes" and gives true; "on", "2" or an empty text match neither list and
        // fall through to nothing.
        const QString text = value->toString().trimmed().toLower();
        if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("no"))
            return false;
    }
    return std::nullopt;
}

std::optional<qint64> LatDefaultsValue::integer(const std::optional<QJsonValue>& value)
{
    if (!value)
        return std::nullopt;
    if (value->isDouble()) {
        // The value is cut toward zero: 3.9 gives 3, and -3.9 gives -3.
        const double whole = std::trunc(value->toDouble());
        // 2^63 is the first double beyond qint64.
        if (!std::isfinite(whole) || whole >= 9223372036854775808.0 || whole < -9223372036854775808.0)
            return std::nullopt;
        return qint64(whole);
    }
    if (!value->isString())
        return std::nullopt;
    const QString text = value->toString().trimmed();
    // At most one leading sign is taken, so "+-5" fails later at the digit check.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // A text that is empty or holds only a sign ("", "-") is no number.
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number so that the most negative qint64 fits.
    qint64 result = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // This refuses a step that would go below qint64's minimum, before any overflow happens.
        if (result < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        // "-42" runs 0, -4, -42 and is returned as is; "42" runs the same way and is negated below
        // to 42.
        result = result * 10 - digit;
    }
    if (!negative) {
        // "9223372036854775808" reaches the minimum, which has no positive counterpart, so it is
        // refused unless it carries a minus.
        if (result == std::numeric_limits<qint64>::min())
            return std::nullopt;
        result = -result;
    }
    return result;
}
