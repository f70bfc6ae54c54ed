/*
 * Asks the desktop portal for an interactive screenshot over the session bus and turns its answer
 * into a PortalAnswer. start() builds the request's object path from the connection's unique name
 * and a random token, subscribes to that path's Response signal, and only then makes the
 * asynchronous Screenshot call. If the reply names a different path, listenAt moves the single
 * subscription there. Every outcome, whether a bus failure, an error reply or the Response itself,
 * goes through finish, which emits answered at most once because m_done is never cleared.
 */
#include "picture/portal_screenshot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>
#include <QUrl>
#include <cstdio>

namespace qc {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

PortalAnswer Refused(const QString& message) {
    return {PortalAnswer::Kind::Failed, {}, message};
}

}  // namespace

PortalAnswer ReadPortalResponse(uint response, const QVariantMap& results) {
    if (response == 1) return {PortalAnswer::Kind::Cancelled, {}, {}};
    if (response != 0) return Refused(QStringLiteral("截图服务拒绝了截图。"));
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isValid() || !uri.isLocalFile() || uri.toLocalFile().isEmpty())
        return Refused(QStringLiteral("截图服务没有给出截图文件。"));
    return {PortalAnswer::Kind::Taken, uri.toLocalFile(), {}};
}

PortalScreenshot::PortalScreenshot(QObject* parent) : QObject(parent) {}

void PortalScreenshot::start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        finish(Refused(QStringLiteral("无法连接会话总线，不能截图。")));
        return;
    }
    // The request's object path is known before the call, so the answer cannot come before we
    // listen for it.
    const QString token =
        QStringLiteral("quipcanvas%1").arg(QRandomGenerator::global()->generate());
    // The unique name has the form ":1.42". Dropping the colon and turning dots into underscores
    // gives "1_42", which is the form the request path is built from.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listenAt(kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);

    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
        QStringLiteral("Screenshot"));
    // The first argument is the parent window identifier, left empty. The options carry the same
    // token the path was built from, which is what makes the predicted path match.
    call << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("interactive"), true},
                        {QStringLiteral("modal"), true}};
    // The watcher is parented to this object, so it is freed with it even if no reply comes.
    // Otherwise deleteLater frees it once it has finished.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    // The bus's reason is English; the user hears ours, a developer both.
                    std::fprintf(stderr, "quipcanvas: the screenshot portal failed: %s\n",
                                 qPrintable(reply.error().message()));
                    finish(Refused(QStringLiteral("截图服务不可用，无法截图。")));
                    return;
                }
                // Older portals choose the path themselves.
                if (reply.value().path() != m_handle) listenAt(reply.value().path());
            });
}

void PortalScreenshot::listenAt(const QString& handle) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Only one Response subscription is live at a time, so a move to the returned path drops the
    // predicted one.
    if (!m_handle.isEmpty())
        bus.disconnect(kService, m_handle, QStringLiteral("org.freedesktop.portal.Request"),
                       QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    m_handle = handle;
    bus.connect(kService, m_handle, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalScreenshot::onResponse(uint response, const QVariantMap& results) {
    finish(ReadPortalResponse(response, results));
}

void PortalScreenshot::finish(const PortalAnswer& answer) {
    // Guards against a second ending, such as an error reply arriving after a Response has already
    // been handled.
    if (m_done) return;
    m_done = true;
    emit answered(answer);
}

}  // namespace qc
