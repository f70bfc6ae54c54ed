#include "caption/caption_placement.h"

#include <algorithm>

#include "caption/trans_label.h"

namespace qc {
namespace {

// How much of the text a drag keeps over the area: about a character, enough to see it and pick
// it up again.
constexpr int kKeptOver = 16;

// The text's own rectangle in the caption's coordinates, or the whole box when none shows.
QRect TextInCaption(const TransLabel& caption) {
    const QRect text = caption.textRect();
    return text.isEmpty() ? caption.rect() : text;
}

// The range of one coordinate of the caption's corner that keeps [offset, offset + extent) of
// the caption overlapping [start, start + length) by at least kKeptOver.
int ClampAxis(int wanted, int offset, int extent, int start, int length) {
    const int kept = std::max(1, std::min({kKeptOver, extent, length}));
    const int low = start + kept - offset - extent;
    const int high = start + length - kept - offset;
    return low > high ? wanted : std::clamp(wanted, low, high);
}

}  // namespace

QRect CaptionTextPlace(const TransLabel& caption) {
    return TextInCaption(caption).translated(caption.pos());
}

void BringCaptionOntoPicture(TransLabel& caption, const QRect& picture) {
    if (picture.isEmpty() || CaptionTextPlace(caption).intersects(picture)) return;
    const QRect text = TextInCaption(caption);
    caption.setCaptionLeft(picture.left() + (picture.width() - text.width()) / 2 - text.left());
    caption.setCaptionTop(picture.top() + (picture.height() - text.height()) / 2 - text.top());
}

QPoint ClampCaptionPlace(const TransLabel& caption, QPoint wanted, const QRect& area) {
    if (area.isEmpty()) return wanted;
    const QRect text = TextInCaption(caption);
    return {ClampAxis(wanted.x(), text.left(), text.width(), area.left(), area.width()),
            ClampAxis(wanted.y(), text.top(), text.height(), area.top(), area.height())};
}

}  // namespace qc
