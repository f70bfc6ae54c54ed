// A tiny Wayland or X11 client that waits (up to 10 s) for a picture on the clipboard and prints
// its size as "W H"; exit code 1 when none came. Its window takes the focus a Wayland compositor
// requires before it hands a client the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("clipboard reader"));
    window.resize(200, 100);
    window.show();
    int polls = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data && data->hasImage()) {
            const QImage image = QGuiApplication::clipboard()->image();
            std::printf("%d %d\n", image.width(), image.height());
            app.exit(0);
        } else if (++polls >= 100) {
            app.exit(1);
        }
    });
    poll.start(100);
    return app.exec();
}
