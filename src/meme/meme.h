#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstddef>
#include <variant>
#include <vector>

#include "meme/caption_style.h"
#include "meme/timeline_edit.h"
#include "meme/zoom_rule.h"
#include "picture/formats/decoded_picture.h"

namespace qc {

// The picture a meme is made on, as it was received: the file, the decoded picture and the
// drawable copy. Every part shares its pixels, so keeping one costs no copy and putting it back
// no decoding.
struct ShownPicture {
    QByteArray bytes;
    DecodedPicture picture;
    QImage source;  // opaque: alpha already blended over the box's background
    // How an animation's frames are played out (cut, speed, order); a still ignores it.
    TimelineEdit timeline;

    // The same picture, not merely equal pixels: comparing 24 MP pixel by pixel would cost more
    // than the undo step it decides on.
    bool sameAs(const ShownPicture& other) const {
        return bytes.constData() == other.bytes.constData() &&
               picture.image.pixels() == other.picture.image.pixels() &&
               picture.animation == other.picture.animation;
    }
};

// A caption over the picture: its text, its box in the picture box's coordinates and its look.
struct CaptionLayer {
    QString text;
    QRect rect;
    CaptionStyle style;

    bool operator==(const CaptionLayer&) const = default;
};

// A picture laid over the meme (a sticker): its own picture with its alpha, stretched to `rect`
// (in the box's coordinates), mirrored, then turned `angle` degrees clockwise about the rect's
// centre, and drawn at `opacity` percent.
struct StickerLayer {
    QByteArray bytes;        // the file it came from, empty for a pasted bitmap
    DecodedPicture picture;  // an animated sticker keeps its frames here
    QImage image;            // the first frame, premultiplied, as drawn
    QRect rect;
    double angle = 0;
    bool mirrored = false;  // left to right
    bool flipped = false;   // top to bottom
    int opacity = 100;

    // The part of the box the turned sticker can cover.
    QRect bounds() const;

    bool operator==(const StickerLayer& o) const {
        // The same pictures, not merely equal pixels, as for the meme's own picture.
        return image.cacheKey() == o.image.cacheKey() && picture.animation == o.picture.animation &&
               rect == o.rect && angle == o.angle && mirrored == o.mirrored &&
               flipped == o.flipped && opacity == o.opacity;
    }
};

// A face put into a template's face slot: the picture scaled to cover the slot's ellipse (then
// `zoom` times that, moved by `offset` within it), cut to the ellipse with a soft edge and, for
// the panda heads, made stark black and white about `threshold` (0..255).
struct FaceLayer {
    QImage image;    // premultiplied, as drawn
    QPointF centre;  // the ellipse, in the box's coordinates
    double radiusX = 0;
    double radiusY = 0;
    double angle = 0;  // degrees clockwise
    QPointF offset;
    double zoom = 1;
    bool blackAndWhite = false;
    int threshold = 128;

    QRect bounds() const;

    bool operator==(const FaceLayer& o) const {
        return image.cacheKey() == o.image.cacheKey() && centre == o.centre &&
               radiusX == o.radiusX && radiusY == o.radiusY && angle == o.angle &&
               offset == o.offset && zoom == o.zoom && blackAndWhite == o.blackAndWhite &&
               threshold == o.threshold;
    }
};

// One thing drawn over the picture, in stacking order.
using MemeLayer = std::variant<CaptionLayer, StickerLayer, FaceLayer>;

// Where a layer may draw, in the box's coordinates.
inline QRect LayerRect(const MemeLayer& layer) {
    if (const auto* sticker = std::get_if<StickerLayer>(&layer)) return sticker->bounds();
    if (const auto* face = std::get_if<FaceLayer>(&layer)) return face->bounds();
    return std::get<CaptionLayer>(layer).rect;
}

// A meme as a value: the picture, the box it is stretched to, and the layers over it, lowest
// first. Copying one shares the picture's pixels.
struct Meme {
    ShownPicture picture;
    // The animation frame on show (the canvas at the picture's own size); null: the still.
    QImage frame;
    QSize box;
    ZoomScale zoom;
    QColor background;  // where no picture is, and beneath a transparent one
    std::vector<MemeLayer> layers;
    std::size_t current = 0;  // the layer the controls work on

    bool hasPicture() const { return !picture.source.isNull(); }
};

// Whether two memes give the same copy or save: the picture, the box and every layer. Which
// layer is current, the zoom step and the frame on show are no part of what goes out.
inline bool SameLook(const Meme& a, const Meme& b) {
    return a.picture.sameAs(b.picture) && a.picture.timeline == b.picture.timeline &&
           a.box == b.box && a.background == b.background && a.layers == b.layers;
}

// Whether an edit changed the meme at all: what goes out, and what the next edit works from.
inline bool SameEdit(const Meme& a, const Meme& b) {
    return SameLook(a, b) && a.zoom == b.zoom && a.current == b.current;
}

}  // namespace qc
