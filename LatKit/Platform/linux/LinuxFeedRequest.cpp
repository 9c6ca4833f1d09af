#include "Platform/FeedRequest.h"

#include <QCoreApplication>
#include <QLibrary>

std::unique_ptr<LatFeedRequest> LatFeedRequest::start(const QUrl& url, const QString& userAgent, int maxRedirects,
                                                      Handlers handlers, QString* why)
{
    // Loaded once, from beside the executable, and kept for the life of the process.
    static QString failure;
    static const LatFeedRequestStartFunction startRequest = [] {
        QLibrary module(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                        + QLatin1String(latFeedRequestModule));
        const auto entry = reinterpret_cast<LatFeedRequestStartFunction>(module.resolve(latFeedRequestEntry));
        if (!entry)
            failure = module.errorString();
        return entry;
    }();
    if (!startRequest) {
        if (why)
            *why = failure;
        return nullptr;
    }
    return std::unique_ptr<LatFeedRequest>(startRequest(url, userAgent, maxRedirects, &handlers));
}
