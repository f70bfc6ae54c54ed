#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

#include "base/bitmap.h"
#include "base/result.h"

class QMimeData;

namespace qc {

// What goes out beside the still picture: an animated meme's bytes (empty: a still meme) under
// their own type (image/gif, an animated WebP, or a still file encoded with the export dialog's
// choices), and a file holding the meme (empty: none) for programs that take files rather than
// pictures.
struct AnimatedCopy {
    QByteArray gif;
    QString file;
    QString mime = QStringLiteral("image/gif");
};

// The meme as the copy and the drag out hand it over: the opaque picture (image/png,
// image/bmp, … for whoever asks), with `extra` also under its own type (image/gif, …),
// text/uri-list and x-special/gnome-copied-files. An empty picture fails.
struct MemeMimeData {
    std::unique_ptr<QMimeData> data;
    QImage image;  // the still picture the data carries
};
Result<MemeMimeData> MakeMemeMimeData(const Bitmap& picture, const AnimatedCopy* extra = nullptr);

// Makes the captured picture the clipboard's whole content, as MakeMemeMimeData builds it. Gives
// the image handed over. An empty picture, or no clipboard, fails and leaves the clipboard
// alone.
Result<QImage> PutPictureOnClipboard(const Bitmap& picture, const AnimatedCopy* animated = nullptr);

}  // namespace qc
