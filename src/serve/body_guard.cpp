#include "serve/body_guard.h"

#include <QTcpSocket>

#include "serve/serve_error.h"

namespace qc {
namespace {

constexpr qsizetype kMaxHead = 64 * 1024;

}  // namespace

bool AnnouncesTooLargeBody(const QByteArray& unread, qsizetype maxBody) {
    const qsizetype headEnd = unread.indexOf("\r\n\r\n");
    const QByteArray head = unread.left(headEnd < 0 ? kMaxHead : headEnd);
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length") continue;
        bool ok = false;
        const qlonglong length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return !ok || length > maxBody;
    }
    return false;
}

GuardedTcpServer::GuardedTcpServer(qsizetype maxBody, QObject* parent)
    : QTcpServer(parent), m_maxBody(maxBody) {}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Connected before the HTTP server takes the socket, so this runs before its parser reads.
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // Only the head is looked at, however much is waiting: a slow upload is not copied again
        // at every arrival.
        if (socket->bytesAvailable() <= m_maxBody + kMaxHead &&
            !AnnouncesTooLargeBody(socket->peek(kMaxHead), m_maxBody))
            return;
        const QList<QByteArray> requestLine =
            socket->peek(kMaxHead).split('\n').value(0).trimmed().split(' ');
        socket->readAll();
        const QByteArray body =
            ErrorJson({413, "the body is larger than 20 MB", "请求内容超过 20 MB", std::nullopt});
        const QByteArray response =
            "HTTP/1.1 413 Payload Too Large\r\nContent-Type: "
            "application/json\r\nConnection: close\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body;
        socket->write(response);
        socket->disconnectFromHost();
        emit refused(requestLine.value(0), requestLine.value(1), body.size());
    });
    addPendingConnection(socket);
}

}  // namespace qc
