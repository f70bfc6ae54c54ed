/*
 * Answers HTTP requests for the serve command and runs renders on worker threads. handle routes
 * each request by path and checks the bearer token on every path but /health. A parsed render job
 * goes to enqueue, which admits it against the count and byte bounds and keeps its responder in
 * m_pending under a fresh id. startWaiting moves jobs from m_waiting onto new threads while fewer
 * than `workers` run; each thread posts its outcome back, and finish writes the answer, logs it
 * and starts the next job. drain and checkDrained end the service once m_pending is empty, and a
 * watched template folder is reloaded on a thread of its own and swapped in whole.
 */
#include "serve/render_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "meme/caption_text.h"
#include "serve/bearer_token.h"
#include "serve/body_guard.h"
#include "serve/serve_render.h"

namespace qc {
namespace {

// Seconds a 503 asks the client to wait, sent as the Retry-After header that Write adds.
constexpr int kRetryAfterSeconds = 1;
// Longer paths are cut to this many bytes in the log, so one request cannot write an arbitrarily
// long line.
constexpr qsizetype kMaxLoggedPath = 300;
// A copy into the folder changes it many times; it is read once things settle.
constexpr int kReloadDelayMs = 500;

// An answer before it is written; Retry-After and WWW-Authenticate are added only when retryAfter
// is set or askForToken is true.
struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray type = "application/json";
    std::optional<int> retryAfter;
    bool askForToken = false;
};

// The error's own retry time, when it has one, becomes the reply's Retry-After header.
Reply JsonError(const ServeError& error) {
    Reply reply;
    reply.status = error.status;
    reply.body = ErrorJson(error);
    reply.retryAfter = error.retryAfterSeconds;
    return reply;
}

// The 503 given both when enqueue cannot admit a job and to each job still waiting when drain
// runs.
ServeError Busy() {
    return {503, "every worker is busy; try again shortly", "服务繁忙，请稍后再试",
            kRetryAfterSeconds};
}

// Status line, then headers, then body; Content-Length is always the byte size of the body
// actually written.
void Write(QHttpServerResponder& responder, const Reply& reply) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    responder.writeHeader("Content-Type", reply.type);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    if (reply.retryAfter)
        responder.writeHeader("Retry-After", QByteArray::number(*reply.retryAfter));
    if (reply.askForToken) responder.writeHeader("WWW-Authenticate", "Bearer");
    responder.writeBody(reply.body);
}

// Only for the log; any method not listed is logged as OTHER.
const char* MethodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        default:
            return "OTHER";
    }
}

// The bytes a job's uploads hold: a 2 MB picture and two 1 MB stickers count 4 MB toward
// maxQueuedBytes. startWaiting calls this again to take the same amount off m_waitingBytes, so the
// two counts stay equal only while a job's files are unchanged between them.
qsizetype UploadedBytes(const ServeJob& job) {
    qsizetype bytes = job.picture.size();
    for (const QByteArray& file : job.stickerFiles) bytes += file.size();
    for (const QByteArray& file : job.faceFiles) bytes += file.size();
    return bytes;
}

}  // namespace

// What the log line and the answer of a render in flight need once a worker is done.
struct RenderService::Pending {
    QByteArray method;
    QByteArray path;
    QElapsedTimer timer;
    // Set only in enqueue, once the request is admitted; until then the responder belongs to
    // handle's caller.
    std::shared_ptr<QHttpServerResponder> responder;
    // A QPointer, so a socket deleted after its client left reads as null and finish logs 499
    // instead of writing.
    QPointer<QTcpSocket> socket;
};

namespace {

// One stderr line per answer: method, cut path, status, body bytes and elapsed milliseconds.
void Log(const QByteArray& method, const QByteArray& path, int status, qsizetype bytes,
         const QElapsedTimer& timer) {
    // The path is still percent-encoded, so it holds no line break to forge a log line with.
    std::fprintf(stderr, "%s %s %d %lld %lld ms\n", method.constData(),
                 path.left(kMaxLoggedPath).constData(), status, static_cast<long long>(bytes),
                 static_cast<long long>(timer.elapsed()));
}

}  // namespace

// The templates sit behind a shared_ptr to const, so a reload can replace the pointer while jobs
// parsed earlier keep the old list. Every request reaches the missing handler, so handle does all
// routing itself.
RenderService::RenderService(ServedTemplates templates, ServeOptions options, QObject* parent)
    : QObject(parent),
      m_templates(std::make_shared<const ServedTemplates>(std::move(templates))),
      m_options(std::move(options)) {
    ShareDecoratedCaptions(false);
    if (!m_options.templateFolder.isEmpty()) watchTemplateFolder();
    m_http.setMissingHandler(
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            handle(request, std::move(responder));
        });
}

// Waits for each worker or reload thread still alive; a thread already deleted through deleteLater
// reads as null and is skipped.
RenderService::~RenderService() {
    for (const QPointer<QThread>& thread : m_threads)
        if (thread) thread->wait();
}

// The guarded server is made only here, so a drain before listen finds m_tcp null and closes
// nothing.
Result<quint16> RenderService::listen() {
    m_tcp = new GuardedTcpServer(m_options.limits.maxBodyBytes, m_options.times, this);
    connect(m_tcp, &GuardedTcpServer::refused, this,
            [](const QByteArray& method, const QByteArray& path, int status, qsizetype bytes) {
                // A refused request has no Pending: a fresh timer makes it log about 0 ms, and its
                // method and path are percent-encoded so neither can break the log line.
                QElapsedTimer none;
                none.start();
                Log(method.left(16).toPercentEncoding(), path.toPercentEncoding("/%?&=~"), status,
                    bytes, none);
            });
    // On failure the error is returned and m_http is never bound.
    if (!m_tcp->listen(m_options.address, m_options.port))
        return Fail(m_tcp->errorString().toStdString());
    m_http.bind(m_tcp);
    return m_tcp->serverPort();
}

void RenderService::drain() {
    m_draining = true;
    if (m_tcp) m_tcp->close();
    // Renders already running finish; those still waiting are told to ask again, which a load
    // balancer does at another instance, rather than holding the stop for many rounds of 30 s.
    for (auto& [id, job] : m_waiting) {
        const auto found = m_pending.find(id);
        if (found == m_pending.end()) continue;
        Pending& pending = found->second;
        const Reply reply = JsonError(Busy());
        // Only a socket still open is written to and kept in m_written for checkDrained to flush;
        // a closed one is only logged.
        if (pending.socket) {
            Write(*pending.responder, reply);
            pending.socket->flush();
            m_written.push_back(pending.socket);
        }
        Log(pending.method, pending.path, reply.status, reply.body.size(), pending.timer);
        m_pending.erase(found);
    }
    // Every waiting job has now been answered, so their bytes leave the bound at once; running
    // jobs keep their Pending until finish.
    m_waiting.clear();
    m_waitingBytes = 0;
    // With nothing running, drained is emitted right away.
    checkDrained();
}

// Called from drain and after every finish; only once m_pending is empty, so every admitted
// request is answered, does it flush and emit. Each socket may block the service's thread for up
// to 2000 ms.
void RenderService::checkDrained() {
    if (!m_draining || !m_pending.empty()) return;
    // The last answers are still in the sockets' buffers; the program ends once they are sent.
    for (const QPointer<QTcpSocket>& socket : m_written)
        if (socket && socket->bytesToWrite() > 0) socket->waitForBytesWritten(2000);
    m_written.clear();
    emit drained();
}

void RenderService::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    Pending pending;
    pending.timer.start();
    pending.method = MethodName(request.method());
    pending.path = request.url().path(QUrl::FullyEncoded).toUtf8();
    const QByteArray query = request.url().query(QUrl::FullyEncoded).toUtf8();
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    QTcpSocket* socket = responder.socket();
    // The connection clock stops here; answer, enqueue and finish restart it through Answered once
    // the reply is written.
    GuardedTcpServer::RequestTaken(socket);
    const auto answer = [&](const Reply& reply) {
        Write(responder, reply);
        GuardedTcpServer::Answered(socket);
        Log(pending.method, pending.path, reply.status, reply.body.size(), pending.timer);
    };

    // Probes and load balancers ask without credentials; the answer tells nothing.
    if (pending.path == "/health") {
        if (!get) return answer(JsonError({405, "use GET", "请用 GET", std::nullopt}));
        return answer({200, R"({"status":"ok"})", "application/json", std::nullopt, false});
    }
    // An empty token in the options turns the check off.
    if (!m_options.token.isEmpty() &&
        !BearerMatches(request.value("Authorization"), m_options.token)) {
        Reply reply = JsonError({401, "an Authorization: Bearer token is required",
                                 "需要正确的 Authorization: Bearer 令牌", std::nullopt});
        reply.askForToken = true;
        return answer(reply);
    }
    if (pending.path == "/templates") {
        if (!get) return answer(JsonError({405, "use GET", "请用 GET", std::nullopt}));
        return answer({200, m_templates->listJson(), "application/json", std::nullopt, false});
    }
    if (pending.path == "/render") {
        if (!post) return answer(JsonError({405, "use POST", "请用 POST", std::nullopt}));
        // The guard refuses a body announced too large before it is read; this checks the body as
        // actually received.
        const QByteArray body = request.body();
        if (body.size() > m_options.limits.maxBodyBytes)
            return answer(JsonError(
                {413, "the body is larger than 20 MB", "请求内容超过 20 MB", std::nullopt}));
        const QByteArray type = request.value("Content-Type");
        // A Content-Type starting with multipart/form-data, in any letter case, goes to the
        // multipart parser; anything else, including none, is read as JSON.
        auto job = type.trimmed().toLower().startsWith("multipart/form-data")
                       ? ParseRenderMultipart(body, type, *m_templates, m_options.limits)
                       : ParseRenderJson(body, *m_templates, m_options.limits);
        return enqueue(std::move(job), std::move(responder), std::move(pending));
    }
    if (pending.path.startsWith("/render/")) {
        if (!get) return answer(JsonError({405, "use GET", "请用 GET", std::nullopt}));
        // mid(8) drops "/render/", leaving the {template}/{top}/{bottom}.{ext} part for
        // ParseShortRender.
        auto job = ParseShortRender(pending.path.mid(8), query, *m_templates, m_options.limits);
        return enqueue(std::move(job), std::move(responder), std::move(pending));
    }
    // Any other path gets 404, whatever its method.
    answer(JsonError({404, "no such address; see GET /templates and POST /render",
                      "没有这个地址；请看 GET /templates 和 POST /render", std::nullopt}));
}

void RenderService::enqueue(ServeOutcome<ServeJob> job, QHttpServerResponder&& responder,
                            Pending pending) {
    const auto answer = [&](const Reply& reply) {
        Write(responder, reply);
        GuardedTcpServer::Answered(responder.socket());
        Log(pending.method, pending.path, reply.status, reply.body.size(), pending.timer);
    };
    // A job that failed to parse is answered here and takes no slot.
    if (const ServeError* error = std::get_if<ServeError>(&job)) return answer(JsonError(*error));
    // m_pending holds running and waiting jobs together, so with 2 workers and a queue of 32 the
    // request that would be the 35th unanswered render gets 503. Fewer than 1 worker counts as 1,
    // a negative queue as 0.
    const std::size_t capacity =
        std::size_t(std::max(1, m_options.workers) + std::max(0, m_options.queueLength));
    const qsizetype bytes = UploadedBytes(std::get<ServeJob>(job));
    // A job too large for the byte bound still runs when nothing waits, rather than never.
    const bool tooManyBytes =
        !m_waiting.empty() && m_waitingBytes + bytes > m_options.maxQueuedBytes;
    if (m_draining || m_pending.size() >= capacity || tooManyBytes)
        return answer(JsonError(Busy()));

    const quint64 id = m_nextId++;
    pending.socket = responder.socket();
    pending.responder = std::make_shared<QHttpServerResponder>(std::move(responder));
    m_pending.emplace(id, std::move(pending));
    ServeJob& taken = std::get<ServeJob>(job);
    // The job keeps the list it was parsed with alive through any reload.
    taken.templates = m_templates;
    m_waitingBytes += bytes;
    m_waiting.emplace_back(id, std::move(taken));
    startWaiting();
}

// Runs after each admission and each finish, starting one thread per job, so m_running never
// exceeds max(1, workers).
void RenderService::startWaiting() {
    while (m_running < std::max(1, m_options.workers) && !m_waiting.empty()) {
        auto [id, job] = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_waitingBytes -= UploadedBytes(job);
        ++m_running;
        // The thread gets the job and an id, never the responder: sockets are only touched on
        // the service's thread.
        QThread* thread = QThread::create([this, id = id, job = std::move(job)] {
            if (m_options.holdEachJobMs > 0) QThread::msleep(ulong(m_options.holdEachJobMs));
            ServeOutcome<RenderedMeme> outcome = RenderServeJob(job, m_options.limits);
            // The outcome goes back to the service's thread as a queued call, where finish looks
            // the id up.
            QMetaObject::invokeMethod(
                this, [this, id, outcome = std::move(outcome)] { finish(id, outcome); },
                Qt::QueuedConnection);
        });
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        // Entries for threads already deleted are dropped before each new one is added, so the
        // list does not grow with every render.
        std::erase_if(m_threads, [](const QPointer<QThread>& t) { return t.isNull(); });
        m_threads.emplace_back(thread);
        thread->start();
    }
}

void RenderService::finish(quint64 id, const ServeOutcome<RenderedMeme>& outcome) {
    const auto found = m_pending.find(id);
    // An id no longer pending was already answered; nothing changes, m_running included.
    if (found == m_pending.end()) return;
    Pending pending = std::move(found->second);
    m_pending.erase(found);
    // The slot is freed and the next waiting job started before this answer is written.
    --m_running;
    startWaiting();
    Reply reply;
    if (const ServeError* error = std::get_if<ServeError>(&outcome)) {
        reply = JsonError(*error);
    } else {
        const RenderedMeme& meme = std::get<RenderedMeme>(outcome);
        reply = {200, meme.bytes, meme.mime, std::nullopt, false};
    }
    if (pending.socket) {
        Write(*pending.responder, reply);
        GuardedTcpServer::Answered(pending.socket);
        pending.socket->flush();
        // Written sockets are kept only while draining, for checkDrained to wait on.
        if (m_draining) m_written.push_back(pending.socket);
        Log(pending.method, pending.path, reply.status, reply.body.size(), pending.timer);
    } else {
        // The client left before its answer was ready.
        Log(pending.method, pending.path, 499, 0, pending.timer);
    }
#ifdef __GLIBC__
    // Otherwise glibc keeps what a worker freed (tens of MB after a long GIF) in its arena; only
    // once idle, as trimming under the workers' feet cut the renders a second by two thirds.
    if (m_running == 0) malloc_trim(0);
#endif
    checkDrained();
}

// The folder and each file in it are watched, and any change restarts one single-shot timer, so a
// burst of changes gives a single reload kReloadDelayMs after the last.
void RenderService::watchTemplateFolder() {
    m_watcher = new QFileSystemWatcher(this);
    m_reloadSoon = new QTimer(this);
    m_reloadSoon->setSingleShot(true);
    m_reloadSoon->setInterval(kReloadDelayMs);
    connect(m_reloadSoon, &QTimer::timeout, this, &RenderService::reloadTemplates);
    // The folder tells of files added, removed or renamed; a file changed in place tells itself.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_reloadSoon,
            qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_reloadSoon, qOverload<>(&QTimer::start));
    m_watcher->addPath(m_options.templateFolder);
    const QDir folder(m_options.templateFolder);
    for (const QString& name : folder.entryList(QDir::Files))
        m_watcher->addPath(folder.filePath(name));
}

// A change during a reload only sets m_reloadAgain; when the reload lands, one more is scheduled
// through the timer, however many changes came meanwhile.
void RenderService::reloadTemplates() {
    if (m_reloading) {
        m_reloadAgain = true;
        return;
    }
    m_reloading = true;
    // Reading and decoding every template takes a while: the service keeps answering with the
    // old list meanwhile, and jobs parsed against it keep it alive.
    QThread* thread = QThread::create([this, folder = m_options.templateFolder] {
        auto loaded = std::make_shared<const ServedTemplates>(ServedTemplates::Load(folder));
        QMetaObject::invokeMethod(
            this,
            [this, loaded] {
                // Swapped on the service's thread, so handle and enqueue never see a list half
                // replaced.
                m_templates = loaded;
                m_reloading = false;
                // The watched files are rebuilt from the folder as it is now, so new files are
                // watched and removed ones dropped; the folder itself is added back if the watcher
                // no longer lists it.
                if (!m_watcher->files().isEmpty()) m_watcher->removePaths(m_watcher->files());
                const QDir dir(m_options.templateFolder);
                for (const QString& name : dir.entryList(QDir::Files))
                    m_watcher->addPath(dir.filePath(name));
                if (!m_watcher->directories().contains(m_options.templateFolder))
                    m_watcher->addPath(m_options.templateFolder);
                std::fprintf(stderr, "quipcanvas-cli serve: %zu templates after a change in %s\n",
                             m_templates->all().size(),
                             m_options.templateFolder.toLocal8Bit().constData());
                if (std::exchange(m_reloadAgain, false)) m_reloadSoon->start();
            },
            Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    std::erase_if(m_threads, [](const QPointer<QThread>& t) { return t.isNull(); });
    m_threads.emplace_back(thread);
    thread->start();
}

}  // namespace qc
