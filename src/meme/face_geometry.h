#pragma once

#include <QPointF>
#include <QSizeF>

#include "meme/meme.h"

namespace qc {

// The most a face may be zoomed within its slot: beyond this a slot shows a few of its pixels.
inline constexpr double kMaxFaceZoom = 8;

// The size the face's picture is drawn at: scaled to cover the slot's ellipse, then `zoom` times.
QSizeF FaceCoverSize(const FaceLayer& face);

// `offset` held where the picture still covers the whole ellipse's box, so no gap shows.
QPointF ClampedFaceOffset(const FaceLayer& face, QPointF offset);

// The face zoomed to `zoom` (at least 1, at most kMaxFaceZoom) about `at`, a point of the slot's
// own frame (the ellipse's centre at the origin, unturned): what lies under `at` stays there.
FaceLayer ZoomedFace(FaceLayer face, double zoom, QPointF at);

// Whether a point of the box lies inside the face's ellipse.
bool FaceSlotContains(const FaceLayer& face, QPointF point);

// A point of the box in the slot's own frame: the ellipse's centre at the origin, unturned.
QPointF InSlotFrame(const FaceLayer& face, QPointF point);

// The face as a box `sx` × `sy` times as large shows it: place, ellipse and offset scaled.
FaceLayer ScaledFace(FaceLayer face, double sx, double sy);

}  // namespace qc
