#include "export/clipboard_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "picture/formats/picture_decoder.h"
#include "picture/qimage_view.h"

namespace qc {

Result<QImage> PutSnapshotOnClipboard(std::span<const std::uint8_t> snapshot,
                                      const AnimatedCopy* animated) {
    if (snapshot.empty()) return Fail("there is nothing to copy");
    auto bitmap = RenderForMeasuring(snapshot);
    if (!bitmap) return Fail(bitmap.errorKind(), "the snapshot does not decode: " + bitmap.error());
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return Fail(ErrorKind::NoClipboard, "there is no clipboard");
    // A copy the clipboard owns outright, independent of the decoder's pixel memory.
    QImage image = ImageView(*bitmap).convertToFormat(QImage::Format_RGB32);
    image.detach();
    auto* data = new QMimeData;
    data->setImageData(image);
    if (animated) {
        data->setData(QStringLiteral("image/gif"), animated->gif);
        if (!animated->file.isEmpty()) {
            const QUrl url = QUrl::fromLocalFile(animated->file);
            data->setUrls({url});
            // What GNOME's file manager offers, which several chat programs look for first.
            data->setData(QStringLiteral("x-special/gnome-copied-files"),
                          "copy\n" + url.toEncoded());
        }
    }
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return image;
}

}  // namespace qc
