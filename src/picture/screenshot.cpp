/*
 * Takes a screenshot with the main window out of the way and feeds the result to the picture.
 * start() records the window's position and hides it. On Wayland it hands off to PortalScreenshot.
 * Elsewhere it waits kRepaintMilliseconds, grabs the window's screen and shows a
 * ScreenRegionPicker over it. Every ending calls bringWindowBack and deleteLater, emitting
 * regionTaken, fileTaken or failed, or nothing when the user cancels. OnScreenshotRequested
 * connects those signals to the picture controls and then starts the taker.
 */
#include "picture/screenshot.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "picture/picture_controls.h"
#include "picture/picture_intake.h"
#include "picture/picture_offer.h"
#include "picture/portal_screenshot.h"
#include "picture/screen_region_picker.h"

namespace qc {
namespace {

// Long enough for the programs under the window to repaint what it covered: the X server says
// when the window is unmapped, never when the screen behind it is drawn again.
constexpr int kRepaintMilliseconds = 300;

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

ScreenshotTaker::ScreenshotTaker(QWidget* window) : QObject(window), m_window(window) {}

// The picker is not a child of this object. Deleting it here removes it if the taker goes first,
// for instance with its parent window. If the picker is already gone, the QPointer is null and the
// delete does nothing.
ScreenshotTaker::~ScreenshotTaker() {
    delete m_picker;
}

void ScreenshotTaker::start() {
    // Saved so bringWindowBack can move the window back to where it was before it was hidden.
    m_windowPlace = m_window->pos();
    m_window->hide();
    if (OnWayland()) {
        auto* portal = new PortalScreenshot(this);
        connect(portal, &PortalScreenshot::answered, this, &ScreenshotTaker::portalAnswered);
        portal->start();
        return;
    }
    QTimer::singleShot(kRepaintMilliseconds, this, &ScreenshotTaker::grabScreen);
}

void ScreenshotTaker::grabScreen() {
    // The window may have been destroyed while the timer ran. In that case the primary screen is
    // grabbed instead.
    QScreen* screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen();
    QPixmap grab = screen ? screen->grabWindow(0) : QPixmap();
    if (grab.isNull()) {
        bringWindowBack();
        emit failed(QStringLiteral("无法截取屏幕。"));
        deleteLater();
        return;
    }
    // The grab is moved into the picker, and the screen's logical geometry places the picker
    // exactly over it.
    auto* picker = new ScreenRegionPicker(std::move(grab), screen->geometry());
    m_picker = picker;
    const auto done = [this, picker] {
        // One ending only, whatever else the picker still sends.
        QObject::disconnect(picker, nullptr, this, nullptr);
        // Hidden, not closed: a closed last window would end the program.
        picker->hide();
        picker->deleteLater();
        bringWindowBack();
    };
    connect(picker, &ScreenRegionPicker::regionChosen, this, [this, done](const QImage& region) {
        done();
        emit regionTaken(region);
        deleteLater();
    });
    connect(picker, &ScreenRegionPicker::cancelled, this, [this, done] {
        done();
        deleteLater();
    });
    picker->showFullScreen();
}

// A Cancelled answer emits nothing: the window simply comes back and the taker goes away.
void ScreenshotTaker::portalAnswered(const PortalAnswer& answer) {
    bringWindowBack();
    if (answer.kind == PortalAnswer::Kind::Taken) emit fileTaken(answer.path);
    if (answer.kind == PortalAnswer::Kind::Failed) emit failed(answer.message);
    deleteLater();
}

void ScreenshotTaker::bringWindowBack() {
    if (!m_window) return;
    m_window->move(m_windowPlace);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// The taker is parented to ui.window and every connection uses ui.window as context, so they end
// with the window. `ui` is captured by reference and must outlive the taker.
void OnScreenshotRequested(PictureControls& ui, std::function<void()> taken) {
    auto* taker = new ScreenshotTaker(ui.window);
    QObject::connect(taker, &ScreenshotTaker::regionTaken, ui.window,
                     [&ui, taken](const QImage& region) {
                         if (TakePictureImage(ui, region) && taken) taken();
                     });
    QObject::connect(taker, &ScreenshotTaker::fileTaken, ui.window,
                     [&ui, taken](const QString& path) {
                         if (TakePictureFiles(ui, {path}) && taken) taken();
                     });
    // The message box is opened window-modally without blocking, and deletes itself when it
    // closes.
    QObject::connect(taker, &ScreenshotTaker::failed, ui.window, [&ui](const QString& message) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("截图"), message,
                                    QMessageBox::Ok, ui.window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    taker->start();
}

}  // namespace qc
