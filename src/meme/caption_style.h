#pragma once

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <algorithm>
#include <optional>

#include "meme/font_description.h"

namespace qc {

inline constexpr int kMinOutlineWidth = 1;
inline constexpr int kMaxOutlineWidth = 12;

// How the caption draws its text, apart from the text itself and its box: one record, so that a
// style can be kept and put back whole (undo), and a new way of drawing the text is one more
// field. With no outline and no shadow the caption draws as plain text.
struct CaptionStyle {
    std::optional<FontDescription> font;  // none: the application font
    QColor colour = Qt::black;
    int horizontalAlignment = 1;  // 0 left, 1 centre, 2 right
    int verticalAlignment = 1;    // 0 top, 1 centre, 2 bottom; only without word wrap
    bool wordWrap = true;

    bool outline = false;
    QColor outlineColour = Qt::black;
    // The user chose outlineColour; until then an outline turned on contrasts with the text.
    bool outlineColourPicked = false;
    int outlineWidth = 3;  // pixels outside the glyphs, kMinOutlineWidth..kMaxOutlineWidth
    bool shadow = false;

    bool operator==(const CaptionStyle&) const = default;
};

// One shadow for every caption: soft, a little down and to the right, dark enough to lift light
// text off a light picture without hiding what is beneath.
inline constexpr QPoint kShadowOffset{3, 3};
inline constexpr int kShadowBlurRadius = 4;
inline constexpr int kShadowAlpha = 170;

inline bool IsDecorated(const CaptionStyle& style) {
    return style.outline || style.shadow;
}

// The outline width actually drawn: out-of-range widths are clamped rather than refused, so a
// stale or hand-made record still draws.
inline int DrawnOutlineWidth(const CaptionStyle& style) {
    if (!style.outline) return 0;
    return style.outlineWidth < kMinOutlineWidth   ? kMinOutlineWidth
           : style.outlineWidth > kMaxOutlineWidth ? kMaxOutlineWidth
                                                   : style.outlineWidth;
}

// How far the decoration reaches beyond the glyphs on each side. The caption keeps its text this
// far inside the box, so the outline and the shadow are never cut off at the box's edge.
inline QMargins DecorationMargins(const CaptionStyle& style) {
    const int ring = DrawnOutlineWidth(style);
    if (!style.shadow) return {ring, ring, ring, ring};
    const int before = std::max(0, kShadowBlurRadius - kShadowOffset.x());
    const int beforeTop = std::max(0, kShadowBlurRadius - kShadowOffset.y());
    return {ring + before, ring + beforeTop, ring + kShadowOffset.x() + kShadowBlurRadius,
            ring + kShadowOffset.y() + kShadowBlurRadius};
}

}  // namespace qc
