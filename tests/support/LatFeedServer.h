#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QUrl>

// A minimal HTTP/1.1 server on 127.0.0.1 that answers every request with one configured
// response: enough to serve an update feed to the live updater in tests.
class LatFeedServer
{
public:
    struct Response
    {
        Response(int status = 200, QByteArray body = {}, QByteArray extraHeaders = {})
            : status(status), body(std::move(body)), extraHeaders(std::move(extraHeaders))
        {}
        // Reads the request and never replies.
        static Response silent()
        {
            Response r;
            r.answers = false;
            return r;
        }

        int status;
        QByteArray body;
        QByteArray extraHeaders; // whole lines, each ending in "\r\n"
        bool answers = true;
    };

    LatFeedServer();
    ~LatFeedServer();

    bool isListening() const { return m_server.isListening(); }
    QUrl url(const QString& path = QStringLiteral("/feed.json")) const;
    void setResponse(Response response) { m_response = std::move(response); }
    int requests() const { return m_requests; }

    // A feed document offering one version.
    static QByteArray feed(const QString& version, const QString& notes = {});

private:
    void accept();

    QTcpServer m_server;
    Response m_response;
    int m_requests = 0;
};
