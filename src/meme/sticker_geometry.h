#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>
#include <array>

#include "meme/meme.h"

namespace qc {

// The corners of a sticker's rect as the handles sit on them, in the order top-left, top-right,
// bottom-right, bottom-left of the unturned rect.
enum class StickerCorner { TopLeft, TopRight, BottomRight, BottomLeft };

// No drag makes a sticker smaller than this on either side: it could no longer be grabbed.
inline constexpr int kMinStickerSide = 8;

// A sticker of a picture, not yet placed: the file's bytes, its frames, its first frame as drawn.
StickerLayer StickerOf(QByteArray bytes, DecodedPicture picture);

// Where a new sticker goes over `shown` (the part of the picture the user sees): centred on it
// and made small enough to fit half of it; a small sticker keeps its own size rather than blur.
QRect NewStickerRect(QSize own, const QRect& shown);

// The rect's corners, turned with the sticker (a mirror changes none of them).
std::array<QPointF, 4> StickerCorners(const StickerLayer& sticker);
// The turn handle: `distance` above the middle of the top edge, turned with the sticker.
QPointF TurnHandlePoint(const StickerLayer& sticker, double distance);

// The rect after `corner` was dragged to `to`: the opposite corner stays where it is on screen.
// The proportions stay unless `free`.
QRect ResizedByCorner(const StickerLayer& sticker, StickerCorner corner, QPointF to, bool free);
// The angle that points the turn handle at `to`, in (-180, 180]; in 15° steps when `stepped`.
double AngleTowards(const StickerLayer& sticker, QPointF to, bool stepped);

}  // namespace qc
