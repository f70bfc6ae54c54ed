#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace qc {

struct PortalAnswer;
struct PictureControls;

// Takes part of the screen with the window out of the way: the window hides, the user drags a
// rectangle (X11: over a frozen grab of the screen; Wayland: in the desktop portal's own
// dialog), and the window comes back in its place however that ended. Deletes itself once done.
class ScreenshotTaker : public QObject {
    Q_OBJECT
  public:
    explicit ScreenshotTaker(QWidget* window);
    ~ScreenshotTaker() override;
    void start();

  signals:
    void regionTaken(const QImage& region);  // from the screen grab
    void fileTaken(const QString& path);     // the file the portal wrote
    void failed(const QString& message);     // in Chinese

  private:
    void grabScreen();
    void portalAnswered(const PortalAnswer& answer);
    void bringWindowBack();

    QPointer<QWidget> m_window;
    // A window of its own, not the main window's child; it goes when we do.
    QPointer<QWidget> m_picker;
    QPoint m_windowPlace;
};

// 截图…: the rectangle becomes the picture as a paste would make it; `taken` runs once a picture
// was taken (an undo step). A failure is told in a message box; Esc changes nothing.
void OnScreenshotRequested(PictureControls& ui, std::function<void()> taken);

}  // namespace qc
