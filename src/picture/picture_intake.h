#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

#include "picture/formats/decoded_picture.h"

namespace qc {

struct PictureControls;

// A picture read but not yet shown, for the box or for a sticker: its file's bytes (empty for a
// bare bitmap that came without one) and the decoded picture.
struct ReceivedPicture {
    QByteArray bytes;
    DecodedPicture picture;
};

// The picture in a file's bytes; nothing when no reader takes them.
std::optional<ReceivedPicture> ReadPictureBytes(const QByteArray& bytes);
// The picture in a file the user chose; else why it holds none, in words the user can act on.
std::optional<ReceivedPicture> ReadChosenFile(const QString& path, QString& whyNot);
// The first of the files that holds a picture; nothing when none does.
std::optional<ReceivedPicture> ReadPictureFiles(const QStringList& paths);

// The one way a picture comes in, whether dropped, pasted, opened or named on the command line:
// the bytes of a picture file become the box's picture at the picture's own size, the read-outs
// follow and the caption is brought onto it. Bytes no reader takes change nothing; the result
// says whether the picture was taken.
bool TakePictureBytes(PictureControls& ui, const QByteArray& bytes);

// The same for a picture already decoded; `bytes` are kept as its file, and may be empty for a
// bare bitmap that came without one.
bool TakeDecodedPicture(PictureControls& ui, const QByteArray& bytes, DecodedPicture picture);

// The first of the files that holds a picture is taken; whether one was.
bool TakePictureFiles(PictureControls& ui, const QStringList& paths);

}  // namespace qc
