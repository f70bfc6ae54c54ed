#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

namespace qc {

class CaptionText;

// Where the caption's text lies when its box's corner is at `corner`; the box itself when no
// text shows (an empty caption still has a place the user will type into).
QRect CaptionTextPlace(const CaptionText& caption, QPoint corner);

// After a new picture is shown: when the caption's text lies wholly outside `picture`, the corner
// that sits its text centred on it; otherwise `corner`, where the user put it. Text wider or
// taller than the picture starts at the picture's left or top edge, so it reads from its first
// character instead of hanging off the window.
QPoint CaptionCornerOnPicture(const CaptionText& caption, QPoint corner, const QRect& picture);

// The place nearest to `wanted` (the caption's top-left corner) at which at least a character of
// its text, as drawn, still lies over `area`, so that a drag can never lose the caption.
QPoint ClampCaptionPlace(const CaptionText& caption, QPoint wanted, const QRect& area);

// The box a caption takes back on 恢复默认位置: `home` where the shown picture holds all of it,
// else `home`'s size cut to the picture and centred on it, so that every export holds the
// caption.
QRect CaptionHomeOn(const QRect& home, const QRect& picture);

// Where a new caption's text (of `size`) goes on `picture`: the free place nearest the
// picture's centre where it covers none of `taken`, searched over the whole picture; none when
// the picture has no such place.
std::optional<QRect> FreeTextPlace(QSize size, const QRect& picture,
                                   const std::vector<QRect>& taken);

// Where a new caption's corner goes: its text where it covers none of the other captions' texts
// (`taken`), as near the middle of `picture` (the part the user sees) as it allows; with no such
// place, a step down and right of the last caption's text, back at the picture's top-left
// corner once that step would leave the picture.
QPoint NewCaptionPlace(const CaptionText& caption, const std::vector<QRect>& taken,
                       const QRect& lastTextPlace, const QRect& picture);

}  // namespace qc
