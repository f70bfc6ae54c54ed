#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "serve/body_guard.h"
#include "serve/serve_request.h"
#include "serve/served_templates.h"

class QFileSystemWatcher;
class QTcpSocket;
class QThread;
class QTimer;

namespace qc {

class GuardedTcpServer;
struct RenderedMeme;

struct ServeOptions {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 2233;
    QByteArray token;  // empty: no Authorization needed
    int workers = 1;
    // Renders waiting for a worker before a 503: enough for a bot framework's bursts, and their
    // uploads together bounded, so a queue of large uploads cannot take the memory of many.
    int queueLength = 32;
    qsizetype maxQueuedBytes = 128 * 1024 * 1024;
    ServeLimits limits;
    ConnectionTimes times;
    // The user's template folder the templates were loaded with: read again when it changes.
    QString templateFolder;
    int holdEachJobMs = 0;  // tests only: each render waits this long on its worker first
};

// `quipcanvas-cli serve`: GET /health, GET /templates, POST /render and
// GET /render/{template}/{top}/{bottom}.{ext}. The HTTP server lives on the thread that made the
// service; at most `workers` renders run at once, each on a thread of its own, and their answers
// are written back on the service's thread. Qt keeps font engines, and the glyph outlines they
// cache, per thread, and an outline stroked from cached glyphs can differ from the first by a
// rounding: a fresh thread draws every meme as a fresh `quipcanvas-cli render` draws it, so the
// same request gives the same bytes as the command line, whatever was drawn before.
class RenderService : public QObject {
    Q_OBJECT
  public:
    RenderService(ServedTemplates templates, ServeOptions options, QObject* parent = nullptr);
    ~RenderService() override;

    // Listens on the options' address; gives the port (the one asked for, or the one the system
    // picked for port 0).
    Result<quint16> listen();
    // Takes no more connections or renders and answers those still waiting 503; drained() once
    // every running render is answered.
    void drain();

  signals:
    void drained();

  private:
    struct Pending;
    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    void enqueue(ServeOutcome<ServeJob> job, QHttpServerResponder&& responder, Pending pending);
    void startWaiting();
    void finish(quint64 id, const ServeOutcome<RenderedMeme>& outcome);
    void checkDrained();
    void watchTemplateFolder();
    void reloadTemplates();

    // Replaced whole when the user's folder changes; a job keeps the list it was parsed with.
    std::shared_ptr<const ServedTemplates> m_templates;
    const ServeOptions m_options;
    QHttpServer m_http;
    GuardedTcpServer* m_tcp = nullptr;
    std::unordered_map<quint64, Pending> m_pending;  // running and waiting
    std::deque<std::pair<quint64, ServeJob>> m_waiting;
    qsizetype m_waitingBytes = 0;  // the uploads the waiting jobs hold
    int m_running = 0;
    std::vector<QPointer<QThread>> m_threads;
    quint64 m_nextId = 0;
    bool m_draining = false;
    std::vector<QPointer<QTcpSocket>> m_written;  // answers written while draining
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_reloadSoon = nullptr;
    bool m_reloading = false;
    bool m_reloadAgain = false;
};

}  // namespace qc
