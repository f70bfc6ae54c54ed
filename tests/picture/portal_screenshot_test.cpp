// The portal exchange against a stand-in portal on a private session bus of the test's own.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "picture/portal_screenshot.h"

namespace qc {
namespace {

// Answers Screenshot as xdg-desktop-portal does: a Request object named after the caller and its
// handle_token, whose Response signal comes once the "user" is done.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
  public:
    // Code sent in the Response signal; the tests use 0 for a shot taken and 1 for a cancel.
    uint response = 0;
    QVariantMap results;
    // Records the options of the last call, so the test can check that the request asked to be
    // interactive.
    QVariantMap options;

  public slots:
    // Builds the Request path from the caller's unique name, dropping its leading colon and
    // turning dots into underscores, then adds the handle_token. For example, caller ":1.42" with
    // token "t" gives ".../request/1_42/t".
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& given, const QDBusMessage& call) {
        options = given;
        QString sender = call.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString handle = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender +
                               QLatin1Char('/') +
                               given.value(QStringLiteral("handle_token")).toString();
        // Queued for the next turn of the event loop, so the method reply goes out before the
        // Response signal.
        QTimer::singleShot(0, this, [this, handle] {
            QDBusMessage signal =
                QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"),
                                           QStringLiteral("Response"));
            signal << response << results;
            QDBusConnection::sessionBus().send(signal);
        });
        return QDBusObjectPath(handle);
    }
};

class Portal : public testing::Test {
  protected:
    // The application and its argc and argv are static because QCoreApplication needs them to stay
    // valid for the whole suite.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "portal-tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        // A bus of our own, so no desktop's real portal answers and the test needs no session.
        s_bus = new QProcess;
        // --print-address=1 makes the daemon write its bus address as the first line on standard
        // output.
        s_bus->start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        // If the daemon does not start or print within ten seconds, the address variable is left
        // alone, and SetUp skips whenever no session bus connects.
        if (!s_bus->waitForStarted() || !s_bus->waitForReadyRead(10000)) return;
        const QByteArray address = s_bus->readLine().trimmed();
        // Set before any session bus connection is made, so QDBusConnection::sessionBus() reaches
        // this daemon.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }
    static void TearDownTestSuite() {
        if (!s_bus) return;
        s_bus->kill();
        s_bus->waitForFinished();
        delete s_bus;
        s_bus = nullptr;
    }
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no dbus-daemon";
    }

    // Starts a request and gives its one answer.
    static PortalAnswer ask() {
        PortalScreenshot portal;
        QSignalSpy answered(&portal, &PortalScreenshot::answered);
        PortalAnswer answer;
        QObject::connect(&portal, &PortalScreenshot::answered,
                         [&answer](const PortalAnswer& a) { answer = a; });
        portal.start();
        // The count check covers an answer given inside start() itself, before there is any chance
        // to wait.
        EXPECT_TRUE(answered.count() == 1 || answered.wait(10000));
        EXPECT_EQ(answered.count(), 1);
        return answer;
    }

    static inline QProcess* s_bus = nullptr;
};

// No portal is registered here, so the request fails.
TEST_F(Portal, WithoutAPortalTheRefusalIsChinese) {
    const PortalAnswer answer = ask();
    EXPECT_EQ(answer.kind, PortalAnswer::Kind::Failed);
    EXPECT_EQ(answer.message, QStringLiteral("截图服务不可用，无法截图。"));
}

TEST_F(Portal, AnInteractiveRequestGetsTheFileOrTheCancel) {
    // The fake is exported at the portal's object path under its well-known name, where the
    // request is sent.
    QDBusConnection bus = QDBusConnection::sessionBus();
    FakePortal fake;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &fake,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    // The percent-encoded space must come back decoded in the path.
    fake.results = {{QStringLiteral("uri"), QStringLiteral("file:///tmp/shot%201.png")}};
    PortalAnswer answer = ask();
    EXPECT_EQ(answer.kind, PortalAnswer::Kind::Taken);
    EXPECT_EQ(answer.path, QStringLiteral("/tmp/shot 1.png"));
    EXPECT_TRUE(fake.options.value(QStringLiteral("interactive")).toBool());

    fake.response = 1;
    EXPECT_EQ(ask().kind, PortalAnswer::Kind::Cancelled);

    // Both are released, so a later test on the same bus again finds no portal.
    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
}

}  // namespace
}  // namespace qc

#include "portal_screenshot_test.moc"
