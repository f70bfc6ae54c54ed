#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <span>

#include "base/result.h"

namespace qc {

// An animated meme offered beside the still picture: the GIF's bytes, and a file holding them
// (empty: none) for programs that take files rather than pictures.
struct AnimatedCopy {
    QByteArray gif;
    QString file;
};

// Reads the snapshot back through our own BMP reader and makes that picture the clipboard's
// whole content (image/png, image/bmp, … for whoever pastes), with `animated` also as
// image/gif, text/uri-list and x-special/gnome-copied-files. Gives the image handed over.
// An empty or undecodable snapshot, or no clipboard, fails and leaves the clipboard alone.
Result<QImage> PutSnapshotOnClipboard(std::span<const std::uint8_t> snapshot,
                                      const AnimatedCopy* animated = nullptr);

}  // namespace qc
