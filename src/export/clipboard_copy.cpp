#include "export/clipboard_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "picture/qimage_view.h"

namespace qc {

Result<QImage> PutPictureOnClipboard(const Bitmap& picture, const AnimatedCopy* animated) {
    if (picture.width() <= 0 || picture.height() <= 0) return Fail("there is nothing to copy");
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return Fail(ErrorKind::NoClipboard, "there is no clipboard");
    // Opaque, as the desktop save is; and a copy the clipboard owns outright, independent of the
    // capture's pixel memory.
    QImage image = ImageView(picture).convertToFormat(QImage::Format_RGB32);
    image.detach();
    auto* data = new QMimeData;
    data->setImageData(image);
    if (animated) {
        data->setData(animated->mime, animated->gif);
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
