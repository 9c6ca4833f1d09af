#include "support/LatFeedServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <memory>

LatFeedServer::LatFeedServer()
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    // Port 0 lets the system choose; url() reads the chosen port back, and a failed listen shows
    // in isListening().
    m_server.listen(QHostAddress::LocalHost, 0);
}

LatFeedServer::~LatFeedServer() { m_server.close(); }

QUrl LatFeedServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

QByteArray LatFeedServer::feed(const QString& version, const QString& notes)
{
    QJsonObject object{{"version", version}, {"build", "7"}, {"url", "https://lattimo.example/download"}};
    if (!notes.isEmpty())
        object.insert("notes", notes);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void LatFeedServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // With the server as parent, sockets still open are deleted along with it.
        socket->setParent(&m_server);
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            // Only the headers are waited for; a request body is not read before replying.
            if (!request->contains("\r\n\r\n"))
                return;
            // Cleared so that a further request on an open connection is detected afresh.
            request->clear();
            ++m_requests;
            // A silent response leaves the connection open with no reply, so the client waits
            // until its own timeout.
            if (!m_response.answers)
                return;
            // Gives, for example, "HTTP/1.1 404 Status"; the reason phrase is always "Status".
            QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_response.status) + " Status\r\n";
            reply += "Content-Type: application/json\r\n";
            reply += "Content-Length: " + QByteArray::number(m_response.body.size()) + "\r\n";
            reply += "Connection: close\r\n";
            reply += m_response.extraHeaders;
            reply += "\r\n";
            reply += m_response.body;
            socket->write(reply);
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}
