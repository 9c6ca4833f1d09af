#pragma once

#include "Platform/UpdateFramework.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

// The update feed's format and the ordering of versions, kept apart from the network so they
// can be checked on their own; the framework hands the feed's bytes to LatUpdater, which
// reads them here.
//
// The feed is a small JSON object:
//   {"version": "1.2.0", "build": "42", "url": "https://example.com/download", "notes": "…"}
// "version" (dotted whole numbers) and "url" are required; "build" and "notes" are optional
// strings. Other keys are ignored, so the feed can grow without breaking older copies.
struct LatUpdateFeed
{
    // Why a check failed, in words for the framework's window.
    struct Failure
    {
        QString reason;
    };

    // Refuses, like the framework, a feed larger than LatUpdatePolicy::maxFeedSize whole, and a
    // download page that LatUpdatePolicy::isAllowedUrl refuses.
    static std::variant<LatUpdateItem, Failure> parse(const QByteArray& data);

    // Compares two display versions numerically, component by component; missing trailing
    // components count as 0 ("1.2" == "1.2.0"). Nothing when either isn't a version.
    static std::optional<int> compareVersions(const QString& a, const QString& b);
    static bool isVersion(const QString& text);
};
