/*
 * Passes a caption label's text and position to the same-named geometry helpers, and applies the
 * corner they return.
 */
#include "caption/caption_placement.h"

#include "caption/trans_label.h"
#include "meme/caption_geometry.h"

namespace qc {

QRect CaptionTextPlace(const TransLabel& caption) {
    return CaptionTextPlace(caption.text(), caption.pos());
}

void BringCaptionOntoPicture(TransLabel& caption, const QRect& picture) {
    const QPoint corner = CaptionCornerOnPicture(caption.text(), caption.pos(), picture);
    // When the corner is unchanged no setter runs, so a caption left where it lies is not written
    // to.
    if (corner == caption.pos()) return;
    caption.setCaptionLeft(corner.x());
    caption.setCaptionTop(corner.y());
}

QPoint ClampCaptionPlace(const TransLabel& caption, QPoint wanted, const QRect& area) {
    return ClampCaptionPlace(caption.text(), wanted, area);
}

}  // namespace qc
