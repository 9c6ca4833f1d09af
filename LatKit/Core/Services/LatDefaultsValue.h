#pragma once

#include <QJsonValue>
#include <QtGlobal>
#include <optional>

// Lenient readings of stored values that other programs wrote in more than one form.
struct LatDefaultsValue
{
    // `bool` is a keyword. A number gives whether it is non-zero, a Boolean itself, a text
    // (trimmed, any case) "1"/"true"/"yes" or "0"/"false"/"no"; everything else nothing.
    static std::optional<bool> bool_(const std::optional<QJsonValue>& value);
    // A number gives its whole part; a text (trimmed) a decimal integer with an optional sign;
    // everything else, or a number beyond 64 bits, nothing.
    static std::optional<qint64> integer(const std::optional<QJsonValue>& value);
};
