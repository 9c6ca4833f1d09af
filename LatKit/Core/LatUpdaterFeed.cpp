/*
 * Checks update feeds and versions and times the scheduled checks. parse() refuses oversized data,
 * then needs a JSON object with a version that components() accepts and a string url, allows build
 * and notes only as strings, and passes the page through isAllowedUrl. isVersion and
 * compareVersions both rest on components(). nextCheckDelay turns the stored last-check time into
 * a wait. lastCheckTime and setLastCheckTime keep that time in the app's QSettings under
 * lastCheckKey, as ISO text with milliseconds.
 */
#include "Core/LatUpdaterFeed.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStringList>
#include <QVersionNumber>
#include <algorithm>

namespace {

// Translations are looked up under the context "LatUpdater", not under this struct's name.
QString text(const char* english) { return QCoreApplication::translate("LatUpdater", english); }

// A version, or nothing when the text isn't dotted whole numbers. QVersionNumber alone would
// also take "1.2-beta", "+1" or " 1"; only plain digits are a component, and a component past
// what it holds is no version either (never one silently cut short).
std::optional<QVersionNumber> components(const QString& version)
{
    if (version.isEmpty())
        return std::nullopt;
    // split keeps empty parts, so "1..2", ".1" or "1." yields an empty part and is refused just
    // below.
    const QStringList parts = version.split(QLatin1Char('.'));
    for (const QString& part : parts) {
        // Only ASCII 0 to 9 count, so "1.2-beta", "+1" and " 1" all fail here.
        if (part.isEmpty() || !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
    }
    qsizetype suffix = 0;
    // For "1.20.3" the suffix index is 6 and there are 3 segments, which matches the text length
    // and the 3 parts, so it is accepted.
    const QVersionNumber number = QVersionNumber::fromString(version, &suffix);
    if (suffix != version.size() || number.segmentCount() != parts.size())
        return std::nullopt;
    return number;
}

} // namespace

bool LatUpdateFeed::isVersion(const QString& text) { return components(text).has_value(); }

std::optional<int> LatUpdateFeed::compareVersions(const QString& a, const QString& b)
{
    const auto left = components(a);
    const auto right = components(b);
    if (!left || !right)
        return std::nullopt;
    // Missing trailing components count as 0: "1.2" is "1.2.0".
    const int order = QVersionNumber::compare(left->normalized(), right->normalized());
    // compare may return any negative or positive int; this folds it to -1, 0 or 1. Example:
    // "1.10" against "1.9" compares 10 with 9 and gives 1, the opposite of text order.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool LatUpdateFeed::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

std::variant<LatUpdateItem, LatUpdateFeed::Failure> LatUpdateFeed::parse(const QByteArray& data)
{
    // Every malformed feed gets this one message; only an oversized feed gets its own.
    const Failure unreadable{text("The update information couldn't be read.")};
    // The size is checked before parsing, so an oversized body is never handed to the JSON parser.
    if (data.size() > maxSize)
        return Failure{text("The update information is too large.")};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    // A top-level array or scalar is refused even when it is valid JSON.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return unreadable;
    const QJsonObject feed = doc.object();

    const QJsonValue version = feed.value(QLatin1String("version"));
    const QJsonValue url = feed.value(QLatin1String("url"));
    const QJsonValue build = feed.value(QLatin1String("build"));
    const QJsonValue notes = feed.value(QLatin1String("notes"));
    if (!version.isString() || !isVersion(version.toString()) || !url.isString())
        return unreadable;
    // An absent build or notes is allowed, but null, a number or any other non-string is refused.
    if (!(build.isUndefined() || build.isString()) || !(notes.isUndefined() || notes.isString()))
        return unreadable;

    // The page is opened in the user's browser, so only a web address is acceptable: a feed
    // must not be able to point the desktop at a local file or another program's scheme.
    const QUrl page(url.toString(), QUrl::StrictMode);
    if (!isAllowedUrl(page))
        return unreadable;

    // An absent build or notes becomes an empty string, which is what toString gives a missing
    // value.
    return LatUpdateItem{version.toString(), build.toString(), page, notes.toString()};
}

std::chrono::milliseconds LatUpdateFeed::nextCheckDelay(const std::optional<QDateTime>& lastCheck,
                                                        const QDateTime& now, std::chrono::milliseconds firstDelay,
                                                        std::chrono::milliseconds interval)
{
    // When no time was stored or the stored text didn't parse, the check waits only firstDelay.
    if (!lastCheck || !lastCheck->isValid())
        return firstDelay;
    // This is negative when the stored time lies after now, as happens after the clock is set
    // back.
    const std::chrono::milliseconds sinceLast(lastCheck->msecsTo(now));
    const std::chrono::milliseconds untilDue = interval - sinceLast;
    // With a 24 h interval and a 30 s firstDelay: a check 20 h ago gives 4 h; one 30 h ago gives
    // -6 h, which is raised to 30 s; one stored 5 h in the future gives 29 h, which is cut to 24
    // h.
    return std::max(firstDelay, std::min(untilDue, interval));
}

std::optional<QDateTime> LatUpdateFeed::lastCheckTime()
{
    // The organisation and application names must match setLastCheckTime's, or the two would read
    // and write different stores.
    const QSettings defaults(QStringLiteral("Lattimo"), QStringLiteral("Lattimo"));
    const QString stored = defaults.value(QLatin1String(lastCheckKey)).toString();
    const QDateTime time = QDateTime::fromString(stored, Qt::ISODateWithMs);
    // A missing key reads as an empty string, which doesn't parse, so it gives nothing rather than
    // an invalid time.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

void LatUpdateFeed::setLastCheckTime(const QDateTime& time)
{
    QSettings defaults(QStringLiteral("Lattimo"), QStringLiteral("Lattimo"));
    // Written as UTC so the text means the same instant whatever the zone was at the write. sync
    // writes it out at once.
    defaults.setValue(QLatin1String(lastCheckKey), time.toUTC().toString(Qt::ISODateWithMs));
    defaults.sync();
}
