// Shows a picture file at its own size in a window at X Y, so a test knows what lies on the
// screen there. Arguments: FILE X Y.
#include <QApplication>
#include <QLabel>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) return 2;
    const QPixmap picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) return 2;
    QLabel label;
    label.setWindowTitle(QStringLiteral("test picture"));
    label.setPixmap(picture);
    label.setContentsMargins(0, 0, 0, 0);
    label.setFixedSize(picture.size());
    label.move(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt());
    label.show();
    return app.exec();
}
