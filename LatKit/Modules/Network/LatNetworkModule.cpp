// The network module: the update feed's GET through QtNetwork, loaded by the application only
// when a check runs (see Platform/FeedRequest.h).
#include "Platform/FeedRequest.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

QNetworkAccessManager* manager()
{
    // Owned by the application, so it goes before Qt does.
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

class NetworkFeedRequest final : public QObject, public LatFeedRequest
{
public:
    NetworkFeedRequest(const QUrl& url, const QString& userAgent, int maxRedirects, Handlers handlers)
        : m_handlers(std::move(handlers))
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(maxRedirects);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
        QNetworkReply* reply = manager()->get(request);
        m_reply = reply;
        // A handler may end the request, destroying this object and its handlers: each is
        // called through a copy, and nothing here touches a member after calling one.
        connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
            const auto allowed = m_handlers.redirectAllowed;
            if (allowed(target))
                emit reply->redirectAllowed();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            const auto received = m_handlers.received;
            received(reply->readAll());
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            const QByteArray rest = reply->readAll();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QString error = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
            const auto finished = m_handlers.finished;
            finished(status, error, rest);
        });
    }

    ~NetworkFeedRequest() override
    {
        if (!m_reply)
            return;
        // Aborting emits finished at once; it must not reach the handlers any more.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        m_reply->deleteLater();
    }

private:
    Handlers m_handlers;
    QPointer<QNetworkReply> m_reply;
};

} // namespace

extern "C" Q_DECL_EXPORT LatFeedRequest* latStartFeedRequest(const QUrl& url, const QString& userAgent,
                                                             int maxRedirects, LatFeedRequest::Handlers* handlers)
{
    return new NetworkFeedRequest(url, userAgent, maxRedirects, std::move(*handlers));
}
