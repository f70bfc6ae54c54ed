/*
 * Geometry for placing, resizing and turning a sticker in the editor. Handle positions are worked
 * out in the sticker's turned frame about its rect's centre, leaving mirroring out, so the handles
 * sit the same whether or not the picture is flipped. Resizing and turning map the pointer back
 * through that same frame.
 */
#include "meme/sticker_geometry.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

#include "base/qimage_view.h"

namespace qc {
namespace {

constexpr double kStepDegrees = 15;

// Turns only, about the rect's centre: where the handles sit whether or not it is mirrored.
QTransform TurnAboutCentre(const StickerLayer& sticker) {
    const QPointF centre = QRectF(sticker.rect).center();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(sticker.angle);
    return t;
}

// Which way from the centre a corner lies: -1 or +1 on each axis.
QPointF CornerSigns(StickerCorner corner) {
    switch (corner) {
        case StickerCorner::TopLeft:
            return {-1, -1};
        case StickerCorner::TopRight:
            return {1, -1};
        case StickerCorner::BottomRight:
            return {1, 1};
        case StickerCorner::BottomLeft:
            return {-1, 1};
    }
    return {1, 1};
}

}  // namespace

StickerLayer StickerOf(QByteArray bytes, DecodedPicture picture) {
    StickerLayer sticker;
    sticker.image = ImageView(picture.image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    sticker.bytes = std::move(bytes);
    sticker.picture = std::move(picture);
    return sticker;
}

QRect NewStickerRect(QSize own, const QRect& shown) {
    if (own.isEmpty()) return {};
    // A sticker is never enlarged, and takes at most half the shown area each way. An 800 × 400
    // picture in a 600 × 600 view scales by 0.375 to 300 × 150, centred.
    const double scale =
        std::min({1.0, shown.width() / 2.0 / own.width(), shown.height() / 2.0 / own.height()});
    const QSize size(std::max(1, int(std::lround(own.width() * scale))),
                     std::max(1, int(std::lround(own.height() * scale))));
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(shown.center());
    return rect;
}

std::array<QPointF, 4> StickerCorners(const StickerLayer& sticker) {
    const QTransform t = TurnAboutCentre(sticker);
    const double w = sticker.rect.width() / 2.0, h = sticker.rect.height() / 2.0;
    // Top-left, top-right, bottom-right, bottom-left: the order in which CornerSigns gives them
    // signs.
    return {t.map(QPointF(-w, -h)), t.map(QPointF(w, -h)), t.map(QPointF(w, h)),
            t.map(QPointF(-w, h))};
}

QPointF TurnHandlePoint(const StickerLayer& sticker, double distance) {
    return TurnAboutCentre(sticker).map(QPointF(0, -sticker.rect.height() / 2.0 - distance));
}

QRect ResizedByCorner(const StickerLayer& sticker, StickerCorner corner, QPointF to, bool free) {
    const QTransform turn = TurnAboutCentre(sticker);
    // The pointer in the unturned frame centred on the sticker, where the dragged corner and its
    // opposite differ only in sign.
    const QPointF local = turn.inverted().map(to);
    const QPointF sign = CornerSigns(corner);
    const double w = sticker.rect.width(), h = sticker.rect.height();
    if (w <= 0 || h <= 0) return sticker.rect;
    const QPointF opposite(-sign.x() * w / 2, -sign.y() * h / 2);
    double width = std::max<double>(kMinStickerSide, sign.x() * (local.x() - opposite.x()));
    double height = std::max<double>(kMinStickerSide, sign.y() * (local.y() - opposite.y()));
    if (!free) {
        // The larger pull wins, as a corner handle usually follows the pointer's farther axis.
        double scale = std::max(width / w, height / h);
        scale = std::max(scale, kMinStickerSide / std::min(w, h));
        width = w * scale;
        height = h * scale;
    }
    // Example: an unturned 100 × 50 sticker dragged by the bottom-right to (70, 30) from its
    // centre. The top-left stays at (-50, -25); a free drag gives 120 × 55, while a locked one
    // scales both sides by 1.2 to 120 × 60. The new centre is (10, 5), mapped back through the
    // turn so the opposite corner keeps its place on screen.
    const QPointF centre =
        turn.map(opposite + QPointF(sign.x() * width / 2, sign.y() * height / 2));
    const QSize size(int(std::lround(width)), int(std::lround(height)));
    return QRect(QPoint(int(std::lround(centre.x() - size.width() / 2.0)),
                        int(std::lround(centre.y() - size.height() / 2.0))),
                 size);
}

double AngleTowards(const StickerLayer& sticker, QPointF to, bool stepped) {
    const QPointF from = to - QRectF(sticker.rect).center();
    if (from.isNull()) return sticker.angle;
    // The handle sits straight above the centre at no turn.
    double angle = std::atan2(from.y(), from.x()) * 180 / M_PI + 90;
    // A pointer straight to the right gives 90. Stepping rounds to 15 degrees, so 52 becomes 45.
    if (stepped) angle = std::round(angle / kStepDegrees) * kStepDegrees;
    while (angle > 180) angle -= 360;
    while (angle <= -180) angle += 360;
    return angle;
}

}  // namespace qc
