#pragma once

#include "Platform/UpdateFramework.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <variant>

// The update feed and the rules around it, kept apart from the network so they can be
// checked on their own.
//
// The feed is a small JSON object:
//   {"version": "1.2.0", "build": "42", "url": "https://example.com/download", "notes": "…"}
// "version" (dotted whole numbers) and "url" are required; "build" and "notes" are optional
// strings. Other keys are ignored, so the feed can grow without breaking older copies.
struct LatUpdateFeed
{
    // A feed larger than this is refused unread: it is a few hundred bytes in practice.
    static constexpr qint64 maxSize = 64 * 1024;

    // Why a check failed, in words for the framework's window.
    struct Failure
    {
        QString reason;
    };

    static std::variant<LatUpdateItem, Failure> parse(const QByteArray& data);

    // Whether the framework may fetch from (or send the user to) this address: HTTPS, or
    // plain HTTP to a loopback address only, where nothing crosses a network.
    static bool isAllowedUrl(const QUrl& url);

    // Compares two display versions numerically, component by component; missing trailing
    // components count as 0 ("1.2" == "1.2.0"). Nothing when either isn't a version.
    static std::optional<int> compareVersions(const QString& a, const QString& b);
    static bool isVersion(const QString& text);

    // How long after start the next scheduled check is due: a day after the last check, but
    // never sooner than firstDelay (the start stays quiet) nor later than a day (a clock set
    // back must not postpone checks without end).
    static std::chrono::milliseconds nextCheckDelay(const std::optional<QDateTime>& lastCheck, const QDateTime& now,
                                                    std::chrono::milliseconds firstDelay,
                                                    std::chrono::milliseconds interval);

    // The time of the last completed check, kept in the user defaults.
    static std::optional<QDateTime> lastCheckTime();
    static void setLastCheckTime(const QDateTime& time);
    static constexpr const char* lastCheckKey = "latLastUpdateCheck";
};
