/*
 * Places a face picture within its slot's ellipse. ZoomedFace and ScaledFace both finish by
 * passing the offset through ClampedFaceOffset, which measures spare room with FaceCoverSize, so a
 * face they return always covers its ellipse's box.
 */
#include "meme/face_geometry.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace qc {

QSizeF FaceCoverSize(const FaceLayer& face) {
    const QSizeF own(face.image.size());
    // An image with no pixels gives an empty size, so ClampedFaceOffset finds no spare room and
    // pins the offset to 0,0.
    if (own.isEmpty()) return {};
    // The same arithmetic as the painter's, so the clamp agrees with what is drawn.
    const double cover = std::max(face.radiusX * 2 / own.width(), face.radiusY * 2 / own.height()) *
                         std::max(face.zoom, 0.01);
    return own * cover;
}

QPointF ClampedFaceOffset(const FaceLayer& face, QPointF offset) {
    const QSizeF size = FaceCoverSize(face);
    // Spare room is half the overhang: a picture drawn 300 wide over an ellipse 200 wide allows x
    // offsets from -50 to 50.
    const double spareX = std::max(0.0, (size.width() - face.radiusX * 2) / 2);
    const double spareY = std::max(0.0, (size.height() - face.radiusY * 2) / 2);
    return {std::clamp(offset.x(), -spareX, spareX), std::clamp(offset.y(), -spareY, spareY)};
}

FaceLayer ZoomedFace(FaceLayer face, double zoom, QPointF at) {
    zoom = std::clamp(zoom, 1.0, kMaxFaceZoom);
    const double factor = zoom / std::max(face.zoom, 0.01);
    // Going from zoom 2 to 4 about at=(10,0) with offset 0 gives factor 2 and offset 10 - 10*2 =
    // -10.
    face.offset = at - (at - face.offset) * factor;
    face.zoom = zoom;
    face.offset = ClampedFaceOffset(face, face.offset);
    return face;
}

QPointF InSlotFrame(const FaceLayer& face, QPointF point) {
    QTransform t;
    t.rotate(-face.angle);
    return t.map(point - face.centre);
}

bool FaceSlotContains(const FaceLayer& face, QPointF point) {
    // A flat ellipse contains nothing, which also keeps the divisions below off zero.
    if (face.radiusX <= 0 || face.radiusY <= 0) return false;
    const QPointF p = InSlotFrame(face, point);
    const double x = p.x() / face.radiusX, y = p.y() / face.radiusY;
    return x * x + y * y <= 1;
}

FaceLayer ScaledFace(FaceLayer face, double sx, double sy) {
    face.centre = QPointF(face.centre.x() * sx, face.centre.y() * sy);
    face.radiusX *= sx;
    face.radiusY *= sy;
    face.offset = QPointF(face.offset.x() * sx, face.offset.y() * sy);
    // Uneven scaling changes the cover size, so the scaled offset may no longer fit.
    face.offset = ClampedFaceOffset(face, face.offset);
    return face;
}

}  // namespace qc
