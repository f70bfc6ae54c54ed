#include "export/meme_drag.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <cstdio>
#include <vector>

#include "base/pixel_view.h"
#include "base/save_file.h"
#include "convert/date_time_text.h"
#include "convert/gbk.h"
#include "export/animated_export.h"
#include "export/desktop_folder.h"
#include "export/export_controls.h"
#include "export/png_writer.h"
#include "export/snapshot.h"

namespace qc {
namespace {

// The file beside the picture's bytes; a drag without it still delivers the picture to whoever
// takes picture data.
QString KeepAsFile(const std::string& folder, const std::string& name, const char* extension,
                   std::span<const std::uint8_t> bytes) {
    QDir().mkpath(QFile::decodeName(folder.c_str()));
    auto path = SaveNewFile(folder, name, extension, bytes);
    if (!path) {
        std::fprintf(stderr, "quipcanvas: dragged picture not kept as a file: %s\n",
                     path.error().c_str());
        return {};
    }
    return QFile::decodeName(path.value().c_str());
}

// A small picture under the pointer, so the user sees what is being carried.
QPixmap DragPixmap(const QImage& image) {
    constexpr int kSide = 128;
    const QImage small =
        image.width() > kSide || image.height() > kSide
            ? image.scaled(kSide, kSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image;
    return QPixmap::fromImage(small);
}

}  // namespace

Result<MemeMimeData> MakeMemeDragData(const Meme& meme, const std::string& folder,
                                      const std::string& name) {
    QC_TRY(CheckMemeHasPicture(meme));
    auto pixels = CaptureMemePixels(meme);
    QC_TRY(pixels);
    AnimatedCopy extra;
    if (ShowsAnimation(meme)) {
        // The GIF is made before the drag starts: a drop target asks for the data as the drop
        // lands and would not wait for an encoder running beside the drag.
        auto animated = AnimatedMemeOf(meme);
        QC_TRY(animated);
        std::vector<std::uint8_t> gif;
        QC_TRY(EncodeAnimatedMeme(*animated, gif, {}));
        extra.gif = QByteArray(reinterpret_cast<const char*>(gif.data()), qsizetype(gif.size()));
        extra.file = KeepAsFile(folder, name, ".gif", gif);
    } else {
        auto png = EncodePng(ViewOf(*pixels), false);
        QC_TRY(png);
        extra.file = KeepAsFile(folder, name, ".png", *png);
    }
    return MakeMemeMimeData(*pixels, &extra);
}

MemeDragOut::MemeDragOut(ExportControls& ui, QWidget* source, QObject* parent)
    : QObject(parent), m_ui(ui), m_source(source) {
    if (m_source) m_source->installEventFilter(this);
}

bool MemeDragOut::eventFilter(QObject* watched, QEvent* event) {
    // Only watched: presses and moves go on to the window as before, so a click stays a click.
    if (watched != m_source) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            m_pressed = press->button() == Qt::LeftButton;
            m_pressAt = press->globalPosition().toPoint();
            break;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (!m_pressed || !(move->buttons() & Qt::LeftButton)) break;
            if ((move->globalPosition().toPoint() - m_pressAt).manhattanLength() <
                QApplication::startDragDistance())
                break;
            m_pressed = false;
            startDrag();
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_pressed = false;
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void MemeDragOut::startDrag() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto made = MakeMemeDragData(m_ui.meme(), CopiedFilesFolder(),
                                 Utf8FromGbk(DateTimeToText(CurrentDateTime())));
    QApplication::restoreOverrideCursor();
    if (!made) {
        // Nothing went anywhere, so there is nothing to take back; the reason is for whoever
        // looks into it.
        std::fprintf(stderr, "quipcanvas: the meme cannot be dragged out: %s\n",
                     made.error().c_str());
        return;
    }
    auto* drag = new QDrag(m_source);
    drag->setPixmap(DragPixmap(made->image));
    drag->setMimeData(made->data.release());
    // Only ever a copy: the meme stays in the window whatever the target does with it.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

}  // namespace qc
