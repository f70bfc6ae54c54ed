/*
 * Scrolls a picture larger than its area by moving the box up and left of ui.home, so the scroll
 * offset is home minus the box's corner. Every move goes through ScrollPictureTo, which clamps the
 * offset to between zero and how far the box reaches past the area's right and bottom edges, then
 * reports the actual movement through pictureMoved. ZoomAround resizes the box and shifts its
 * corner so the anchor stays put, then lets the clamp correct the result.
 */
#include "picture/picture_view.h"

#include <QRect>
#include <algorithm>
#include <cmath>

#include "picture/picture_box.h"
#include "picture/picture_controls.h"
#include "picture/picture_handlers.h"

namespace qc {
namespace {

QPoint MaxScrollOffset(const PictureControls& ui) {
    const QRect area = ui.pictureArea ? ui.pictureArea() : QRect();
    // Without an area the range is (0,0), so any scroll returns the box to home.
    if (area.isEmpty()) return {};
    const int right = ui.home.x() + ui.box->width();
    const int bottom = ui.home.y() + ui.box->height();
    // With home x 0, a box 800 wide and an area from x 0 of width 500, the range reaches 300.
    return {std::max(0, right - (area.x() + area.width())),
            std::max(0, bottom - (area.y() + area.height()))};
}

// A distance along a side of `before` pixels, once the side is `after` pixels long.
int Scaled(int distance, int after, int before) {
    // The result is rounded to the nearest pixel: 50 at 100→110 gives 55. A zero `before` returns
    // the distance unchanged, which also avoids dividing by zero.
    return before > 0 ? int(std::lround(double(distance) * after / before)) : distance;
}

}  // namespace

QPoint ScrollOffset(const PictureControls& ui) {
    return ui.home - ui.box->pos();
}

void ScrollPictureTo(PictureControls& ui, QPoint offset) {
    const QPoint most = MaxScrollOffset(ui);
    const QPoint held(std::clamp(offset.x(), 0, most.x()), std::clamp(offset.y(), 0, most.y()));
    // The movement is computed before the box is moved; when there is none, nothing is set and no
    // callback runs.
    const QPoint delta = ui.home - held - ui.box->pos();
    if (delta.isNull()) return;
    ui.box->setBoxLeft(ui.home.x() - held.x());
    ui.box->setBoxTop(ui.home.y() - held.y());
    if (ui.pictureMoved) ui.pictureMoved(delta);
}

void ScrollPictureBy(PictureControls& ui, QPoint delta) {
    ScrollPictureTo(ui, ScrollOffset(ui) + delta);
}

void KeepPictureInView(PictureControls& ui) {
    ScrollPictureTo(ui, ScrollOffset(ui));
}

void ZoomAround(PictureControls& ui, ZoomDirection direction, QPoint anchor) {
    PictureBox* box = ui.box;
    const Extent before{box->width(), box->height()};
    // The new scale is stored even when the shown size does not change.
    const ZoomScale scale = ZoomStep(ScaleForBox(box->zoomScale(), before), direction);
    box->setZoomScale(scale);
    if (scale.shown == before) return;
    // The anchor's distance from the box's corner grows with the box, so the corner moves away
    // from the anchor by the difference.
    const QPoint inside = anchor - box->pos();
    // For anchor x 100 with the box at 0, growing from 200 to 220 puts the corner at 100−110 =
    // −10, so the anchored point stays at 100.
    const QPoint after(anchor.x() - Scaled(inside.x(), scale.shown.width, before.width),
                       anchor.y() - Scaled(inside.y(), scale.shown.height, before.height));
    box->setBoxWidth(scale.shown.width);
    box->setBoxHeight(scale.shown.height);
    // The clamp may pull the box back, so the anchor holds only within the scroll range.
    ScrollPictureTo(ui, ui.home - after);
    RefreshSizeReadouts(ui);
}

}  // namespace qc
