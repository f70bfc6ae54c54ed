#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "base/bitmap.h"
#include "base/result.h"

namespace qc {

// An animated meme offered beside the still picture: the GIF's bytes, and a file holding them
// (empty: none) for programs that take files rather than pictures. The bytes may be of another
// type (an animated WebP, or a still file encoded with the export dialog's choices).
struct AnimatedCopy {
    QByteArray gif;
    QString file;
    QString mime = QStringLiteral("image/gif");
};

// Makes the captured picture the clipboard's whole content (image/png, image/bmp, … for whoever
// pastes), opaque, with `animated` also under its own type (image/gif, …), text/uri-list and
// x-special/gnome-copied-files. Gives the image handed over. An empty picture, or no clipboard,
// fails and leaves the clipboard alone.
Result<QImage> PutPictureOnClipboard(const Bitmap& picture, const AnimatedCopy* animated = nullptr);

}  // namespace qc
