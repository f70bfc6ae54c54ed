#pragma once

#include <QByteArray>
#include <QTcpServer>

namespace qc {

// Whether the start of a connection's unread bytes is a request head announcing a body above
// `maxBody` (or a length that is no number).
bool AnnouncesTooLargeBody(const QByteArray& unread, qsizetype maxBody);

// Qt's HTTP server reads a request's whole body before its handler sees the request. Each
// connection this server accepts refuses a too large body from its head (413), before the body
// is read, and never buffers more than the limit.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
  public:
    GuardedTcpServer(qsizetype maxBody, QObject* parent = nullptr);

  signals:
    // A request was refused here, for the service's log: its request line's method and path.
    void refused(const QByteArray& method, const QByteArray& path, qsizetype bytes);

  protected:
    void incomingConnection(qintptr descriptor) override;

  private:
    qsizetype m_maxBody;
};

}  // namespace qc
