#include "Core/Services/LatUpdaterFeed.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVersionNumber>
#include <algorithm>

namespace {

// A version, or nothing when the text isn't dotted whole numbers. QVersionNumber alone would
// also take "1.2-beta", "+1" or " 1"; only plain digits are a component, and a component past
// what it holds is no version either (never one silently cut short).
std::optional<QVersionNumber> components(const QString& version)
{
    if (version.isEmpty())
        return std::nullopt;
    const QStringList parts = version.split(QLatin1Char('.'));
    for (const QString& part : parts) {
        if (part.isEmpty() || !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
    }
    qsizetype suffix = 0;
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
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::variant<LatUpdateItem, LatUpdateFeed::Failure> LatUpdateFeed::parse(const QByteArray& data)
{
    const Failure unreadable{QCoreApplication::translate("LatUpdater", "The update information couldn't be read.")};
    if (data.size() > LatUpdatePolicy::maxFeedSize)
        return Failure{QCoreApplication::translate("LatUpdater", "The update information is too large.")};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return unreadable;
    const QJsonObject feed = doc.object();

    const QJsonValue version = feed.value(QLatin1String("version"));
    const QJsonValue url = feed.value(QLatin1String("url"));
    const QJsonValue build = feed.value(QLatin1String("build"));
    const QJsonValue notes = feed.value(QLatin1String("notes"));
    if (!version.isString() || !isVersion(version.toString()) || !url.isString())
        return unreadable;
    if (!(build.isUndefined() || build.isString()) || !(notes.isUndefined() || notes.isString()))
        return unreadable;

    // The page is opened in the user's browser, so only a web address is acceptable: a feed
    // must not be able to point the desktop at a local file or another program's scheme.
    const QUrl page(url.toString(), QUrl::StrictMode);
    if (!LatUpdatePolicy::isAllowedUrl(page))
        return unreadable;

    return LatUpdateItem{version.toString(), build.toString(), page, notes.toString()};
}
