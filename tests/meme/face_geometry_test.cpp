#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "meme/face_geometry.h"
#include "meme/render_meme.h"

namespace qc {
namespace {

// A wide opaque face in a tall slot, turned a little: the cover is set by the height.
FaceLayer WideFace() {
    FaceLayer face;
    face.image = QImage(160, 60, QImage::Format_ARGB32_Premultiplied);
    face.image.fill(Qt::darkGreen);
    face.centre = QPointF(60, 70);
    face.radiusX = 40;
    face.radiusY = 50;
    face.angle = 20;
    return face;
}

// However far the face is pushed and zoomed, no gap opens inside the slot: every pixel well
// inside the ellipse is the face's, opaque.
TEST(FaceGeometry, ClampedOffsetLeavesNoGapInTheSlot) {
    const struct {
        double zoom;
        QPointF pushed;
    } cases[] = {
        {1, {500, 0}},
        {1, {-500, 0}},
        {1, {0, 300}},
        {1, {0, -300}},
        {2.5, {500, 500}},
        {2.5, {-500, -500}},
        {kMaxFaceZoom, {-9999, 9999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.pushed.x() << "," << c.pushed.y());
        FaceLayer face = WideFace();
        face.zoom = c.zoom;
        face.offset = ClampedFaceOffset(face, c.pushed);
        // Only a face wider or zoomed has room to move: this one fills the slot's height.
        if (c.zoom > 1 || c.pushed.x() != 0)
            EXPECT_NE(face.offset, QPointF()) << "a push this far moves the face";
        else
            EXPECT_EQ(face.offset, QPointF());
        QImage box(140, 140, QImage::Format_ARGB32_Premultiplied);
        box.fill(Qt::transparent);
        {
            QPainter painter(&box);
            PaintMemeLayer(painter, face);
        }
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                const QPointF p = InSlotFrame(face, QPointF(x + 0.5, y + 0.5));
                const double d = (p.x() / face.radiusX) * (p.x() / face.radiusX) +
                                 (p.y() / face.radiusY) * (p.y() / face.radiusY);
                if (d < 0.7) {
                    ASSERT_EQ(qAlpha(box.pixel(x, y)), 255) << x << "," << y;
                }
            }
    }
}

// A wheel turn keeps what lies under the pointer there, and never zooms out past covering.
TEST(FaceGeometry, ZoomKeepsThePointUnderThePointer) {
    FaceLayer face = WideFace();
    const QPointF at(10, -12);
    const FaceLayer in = ZoomedFace(face, 2, at);
    EXPECT_EQ(in.zoom, 2);
    // The picture point under `at`: (at - offset) / scale, the same before and after.
    const double before = FaceCoverSize(face).width(), after = FaceCoverSize(in).width();
    EXPECT_NEAR((at.x() - face.offset.x()) / before, (at.x() - in.offset.x()) / after, 1e-9);
    EXPECT_NEAR((at.y() - face.offset.y()) / before, (at.y() - in.offset.y()) / after, 1e-9);
    EXPECT_EQ(ZoomedFace(in, 0.3, at).zoom, 1);
    EXPECT_EQ(ZoomedFace(in, 1000, at).zoom, kMaxFaceZoom);
    // Back out to covering, the offset is pulled in so no gap shows.
    const FaceLayer out = ZoomedFace(ZoomedFace(in, kMaxFaceZoom, {35, 45}), 1, {-35, -45});
    EXPECT_EQ(ClampedFaceOffset(out, out.offset), out.offset);
}

}  // namespace
}  // namespace qc
