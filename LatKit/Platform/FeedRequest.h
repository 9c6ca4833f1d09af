#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// One HTTP GET of an update feed. The work is done by the network module
// (`liblattimo-network.so` beside the executable), loaded at the first request: QtNetwork and
// the libraries it pulls in (Kerberos, proxy lookup, compression) cost every start time and
// memory, and most runs never check for updates.
class LatFeedRequest
{
public:
    struct Handlers
    {
        // A redirect to `target`: true follows it. On false the owner ends the request.
        std::function<bool(const QUrl& target)> redirectAllowed;
        // A part of the body arrived.
        std::function<void(const QByteArray& part)> received;
        // The transfer ended: the HTTP status (0 when there was none), the network error in
        // words (empty when the transfer itself succeeded) and the rest of the body.
        std::function<void(int status, const QString& error, const QByteArray& rest)> finished;
    };

    // Destroying a request ends it; no handler is called after that.
    virtual ~LatFeedRequest() = default;

    // Starts a GET of `url` that never comes from a cache and follows at most `maxRedirects`
    // redirects the handler allows. Null when the network module can't be loaded; `why` then
    // says why. Handlers are called on this thread, from the event loop.
    static std::unique_ptr<LatFeedRequest> start(const QUrl& url, const QString& userAgent, int maxRedirects,
                                                 Handlers handlers, QString* why = nullptr);
};

// The module's one entry point.
extern "C" {
using LatFeedRequestStartFunction = LatFeedRequest* (*)(const QUrl& url, const QString& userAgent, int maxRedirects,
                                                        LatFeedRequest::Handlers* handlers);
}
inline constexpr const char* latFeedRequestModule = "lattimo-network";
inline constexpr const char* latFeedRequestEntry = "latStartFeedRequest";
