// A tiny X11 drop target of the tests' own, as a file manager or chat program is one: another
// program's drag ends on it over XDND. Arguments: OUTDIR X Y (where to place the window). Every
// drop writes each format it offers into OUTDIR, named after the format with "/" as "_"
// (image/png → image_png), then the file "formats" listing them, one a line, last.
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QWidget>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class DropCatcher : public QWidget {
  public:
    explicit DropCatcher(QString folder) : m_folder(std::move(folder)) {
        setWindowTitle(QStringLiteral("drop catcher"));
        setFixedSize(200, 200);
        setAcceptDrops(true);
    }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        const QMimeData* data = event->mimeData();
        QByteArray list;
        for (const QString& format : data->formats()) {
            QString name = format;
            name.replace(QLatin1Char('/'), QLatin1Char('_'));
            WriteFile(m_folder + QLatin1Char('/') + name, data->data(format));
            list += format.toUtf8() + '\n';
        }
        // Written last and renamed into place, so a test that sees it sees every format.
        WriteFile(m_folder + QStringLiteral("/formats.part"), list);
        QDir(m_folder).rename(QStringLiteral("formats.part"), QStringLiteral("formats"));
        event->acceptProposedAction();
    }

  private:
    QString m_folder;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) return 2;
    DropCatcher catcher(QString::fromLocal8Bit(argv[1]));
    catcher.move(QString::fromLatin1(argv[2]).toInt(), QString::fromLatin1(argv[3]).toInt());
    catcher.show();
    return app.exec();
}
