#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include "base/bitmap.h"
#include "base/result.h"
#include "meme/meme.h"

class QPainter;
class QTransform;

namespace qc {

// The failures only drawing a meme meets (see ErrorKind).
namespace MemeError {
inline constexpr ErrorKind BoxHasNoArea{64};
}  // namespace MemeError

// Above this many pixels a box is drawn from the picture region by region instead of keeping a
// whole stretched copy (a fully zoomed box would need gigabytes).
inline constexpr qint64 kMaxStretchedPixels = 16 * 1024 * 1024;

// Above this many pixels a face's slot is drawn at a lower resolution and stretched over it.
inline constexpr qint64 kMaxFaceSlotPixels = 16 * 1024 * 1024;

// Whether a box this size keeps the picture stretched to it whole.
bool KeepsStretchedCopy(QSize box);
// The picture stretched to exactly the box's size with smooth filtering, as the box shows it.
QImage StretchedToBox(const QImage& picture, QSize box);

// The part `exposed` of the box (in box coordinates) as the picture fills it: `stretched` when
// the box keeps a stretched copy, else `picture` stretched region by region; the background
// where there is no picture.
void PaintBoxPicture(QPainter& painter, const QImage& picture, const QImage& stretched, QSize box,
                     const QColor& background, const QRect& exposed);

// One layer, into a painter whose origin is the box's top-left corner.
void PaintMemeLayer(QPainter& painter, const MemeLayer& layer);
// Every layer of the meme in order, into a painter whose origin is the box's top-left corner.
void PaintMemeLayers(QPainter& painter, const Meme& meme);

// The sticker's rect, mirrored and turned about its centre, as it is drawn: from the centred
// frame (the rect's centre at the origin) to the box.
QTransform StickerTransform(const StickerLayer& sticker);
// The face slot's frame: its centre at the origin, turned with the slot, to the box.
QTransform FaceTransform(const FaceLayer& face);

// The meme at its box's size: the picture stretched to the box, then every layer over it.
// `frame`, when given, is the animation frame to draw (at the picture's own size) instead of the
// one the meme shows. Opaque pixels; fails for a box without area.
Result<Bitmap> RenderMeme(const Meme& meme, const QImage& frame = {});

}  // namespace qc
