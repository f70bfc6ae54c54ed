#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <chrono>

class QTcpSocket;

namespace qc {

// Whether the start of a connection's unread bytes is a request head announcing a body above
// `maxBody` (or a length that is no number).
bool AnnouncesTooLargeBody(const QByteArray& unread, qsizetype maxBody);

// How long a connection may take over what it sends: a request must arrive whole within
// `request` of its first byte, and a kept-alive connection may wait `idle` for its next one.
struct ConnectionTimes {
    std::chrono::milliseconds request{20'000};
    std::chrono::milliseconds idle{60'000};
};

// Qt's HTTP server reads a request's whole body before its handler sees the request, and waits
// for it as long as the client likes. Each connection this server accepts refuses a too large
// body from its head (413), before the body is read, never buffers more than the limit, and is
// answered 408 and closed when its request takes longer than ConnectionTimes::request to arrive
// (a client trickling bytes would otherwise hold the connection for ever).
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
  public:
    GuardedTcpServer(qsizetype maxBody, ConnectionTimes times, QObject* parent = nullptr);

    // The service took a whole request from `socket`: no clock runs while it is answered.
    static void RequestTaken(QTcpSocket* socket);
    // Its answer is written: the connection may wait for the next request.
    static void Answered(QTcpSocket* socket);

  signals:
    // A request was refused here, for the service's log: its request line's method and path
    // when known.
    void refused(const QByteArray& method, const QByteArray& path, int status, qsizetype bytes);

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    qsizetype m_maxBody;
    ConnectionTimes m_times;
};

}  // namespace qc
