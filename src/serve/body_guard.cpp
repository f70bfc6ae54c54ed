#include "serve/body_guard.h"

#include <QTcpSocket>
#include <QTimer>

#include "serve/serve_error.h"

namespace qc {
namespace {

constexpr qsizetype kMaxHead = 64 * 1024;

QByteArray ErrorResponse(const QByteArray& statusLine, const QByteArray& body) {
    return "HTTP/1.1 " + statusLine +
           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A connection's clock: started by the first byte of a request, stopped while the request is
// answered, restarted for the wait until the next.
class ConnectionClock : public QTimer {
  public:
    ConnectionClock(QTcpSocket* socket, ConnectionTimes times) : QTimer(socket), m_times(times) {
        setSingleShot(true);
        start(m_times.idle);
    }

    void bytesArrived() {
        if (m_answering || m_receiving) return;
        m_receiving = true;
        start(m_times.request);
    }
    void requestTaken() {
        m_receiving = false;
        m_answering = true;
        stop();
    }
    void answered() {
        m_answering = false;
        start(m_times.idle);
    }
    // Whether the clock ran out part way through a request, rather than between two.
    bool receiving() const { return m_receiving; }

  private:
    ConnectionTimes m_times;
    bool m_receiving = false;
    bool m_answering = false;
};

ConnectionClock* ClockOf(QTcpSocket* socket) {
    return socket ? socket->findChild<ConnectionClock*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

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

GuardedTcpServer::GuardedTcpServer(qsizetype maxBody, ConnectionTimes times, QObject* parent)
    : QTcpServer(parent), m_maxBody(maxBody), m_times(times) {}

void GuardedTcpServer::RequestTaken(QTcpSocket* socket) {
    if (ConnectionClock* clock = ClockOf(socket)) clock->requestTaken();
}

void GuardedTcpServer::Answered(QTcpSocket* socket) {
    if (ConnectionClock* clock = ClockOf(socket)) clock->answered();
}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto* clock = new ConnectionClock(socket, m_times);
    connect(clock, &QTimer::timeout, socket, [this, socket, clock] {
        if (!clock->receiving()) {
            // Nothing asked since the last answer: a kept-alive connection is let go quietly.
            socket->disconnectFromHost();
            return;
        }
        const QByteArray body = ErrorJson(
            {408, "the request took too long to arrive", "请求发送时间过长", std::nullopt});
        socket->write(ErrorResponse("408 Request Timeout", body));
        socket->disconnectFromHost();
        emit refused("-", "-", 408, body.size());
    });
    // Connected before the HTTP server takes the socket, so this runs before its parser reads.
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, clock] {
        clock->bytesArrived();
        // Only the head is looked at, however much is waiting: a slow upload is not copied again
        // at every arrival.
        if (socket->bytesAvailable() <= m_maxBody + kMaxHead &&
            !AnnouncesTooLargeBody(socket->peek(kMaxHead), m_maxBody))
            return;
        const QList<QByteArray> requestLine =
            socket->peek(kMaxHead).split('\n').value(0).trimmed().split(' ');
        socket->readAll();
        clock->stop();
        const QByteArray body =
            ErrorJson({413, "the body is larger than 20 MB", "请求内容超过 20 MB", std::nullopt});
        socket->write(ErrorResponse("413 Payload Too Large", body));
        socket->disconnectFromHost();
        emit refused(requestLine.value(0), requestLine.value(1), 413, body.size());
    });
    addPendingConnection(socket);
}

}  // namespace qc
