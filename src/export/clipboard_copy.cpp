#include "export/clipboard_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "base/qimage_view.h"
#include "export/export_errors.h"

namespace qc {

Result<MemeMimeData> MakeMemeMimeData(const Bitmap& picture, const AnimatedCopy* extra) {
    if (picture.width() <= 0 || picture.height() <= 0) return Fail("there is nothing to copy");
    // Opaque, as the desktop save is; and a copy the data owns outright, independent of the
    // capture's pixel memory.
    QImage image = ImageView(picture).convertToFormat(QImage::Format_RGB32);
    image.detach();
    auto data = std::make_unique<QMimeData>();
    data->setImageData(image);
    if (extra) {
        if (!extra->gif.isEmpty()) data->setData(extra->mime, extra->gif);
        if (!extra->file.isEmpty()) {
            const QUrl url = QUrl::fromLocalFile(extra->file);
            data->setUrls({url});
            // What GNOME's file manager offers, which several chat programs look for first.
            data->setData(QStringLiteral("x-special/gnome-copied-files"),
                          "copy\n" + url.toEncoded());
        }
    }
    return MemeMimeData{std::move(data), std::move(image)};
}

Result<QImage> PutPictureOnClipboard(const Bitmap& picture, const AnimatedCopy* animated) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto made = MakeMemeMimeData(picture, animated);
    QC_TRY(made);
    if (!clipboard) return Fail(ExportError::NoClipboard, "there is no clipboard");
    clipboard->setMimeData(made->data.release(), QClipboard::Clipboard);
    return std::move(made->image);
}

}  // namespace qc
