#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

namespace qc {

class TransLabel;

// Where the caption's text lies, in its parent's coordinates; the caption's box when no text
// shows (an empty caption still has a place the user will type into).
QRect CaptionTextPlace(const TransLabel& caption);

// After a new picture is shown: when the caption's text lies wholly outside `picture`, the caption
// moves so that its text sits centred on it; otherwise it stays where the user put it. Text wider
// or taller than the picture starts at the picture's left or top edge, so it reads from its
// first character instead of hanging off the window.
void BringCaptionOntoPicture(TransLabel& caption, const QRect& picture);

// The place nearest to `wanted` (the caption's top-left corner) at which at least a character of
// its text, as drawn, still lies over `area`, so that a drag can never lose the caption.
QPoint ClampCaptionPlace(const TransLabel& caption, QPoint wanted, const QRect& area);

// The box a caption takes back on 恢复默认位置: `home` where the shown picture holds all of it,
// else `home`'s size cut to the picture and centred on it, so that every export holds the
// caption.
QRect CaptionHomeOn(const QRect& home, const QRect& picture);

// Where a new caption's text (of `size`) goes on `picture`: the free place nearest the
// picture's centre where it covers none of `taken`, searched over the whole picture; none when
// the picture has no such place.
std::optional<QRect> FreeTextPlace(QSize size, const QRect& picture,
                                   const std::vector<QRect>& taken);

}  // namespace qc
