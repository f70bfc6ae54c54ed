#pragma once

#include <QImage>
#include <QStringList>
#include <optional>

#include "base/bitmap.h"
#include "base/result.h"
#include "picture/picture_intake.h"

class QMimeData;

namespace qc {

struct PictureControls;

// What the clipboard holds now; null when there is no clipboard.
const QMimeData* ClipboardData();

// The forms of picture bytes the data offers that our readers may take, richest first.
QStringList OfferedPictureFormats(const QMimeData* data);

// Whether the data carries a picture itself: encoded bytes, or a bare bitmap.
bool OffersPictureData(const QMimeData* data);

// Whether a paste or a drop of the data could give a picture: picture data, or a list of local
// files one of which starts like a picture.
bool OffersAnyPicture(const QMimeData* data);

// A paste, or a drop of picture data: the richest form the data offers becomes the picture, by
// the rules of a dropped file. Encoded bytes go through our own readers (so a GIF or WebP plays),
// then a list of local files is taken like a drop, then a bare bitmap. Remote URLs are never
// fetched. When no form gives a picture nothing changes; the result says whether one did.
bool TakeOfferedPicture(PictureControls& ui, const QMimeData* data);
// The picture such a paste or drop would give, read but not shown (for a sticker); nothing when
// no form gives one.
std::optional<ReceivedPicture> ReadOfferedPicture(const QMimeData* data);

// A bare bitmap (a pasted one, a part of the screen) becomes the picture, as a paste takes it;
// whether it did.
bool TakePictureImage(PictureControls& ui, const QImage& image);

// A bare bitmap as a paste takes it; nothing for an empty or too large one.
std::optional<ReceivedPicture> ReceivedImage(const QImage& image);
// A bitmap of our own from a QImage, refusing sizes beyond the readers' pixel limit.
Result<Bitmap> BitmapFromImage(const QImage& image);

}  // namespace qc
