#pragma once

#include <QByteArray>
#include <QStringList>

#include "picture/formats/decoded_picture.h"

namespace qc {

struct PictureControls;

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
