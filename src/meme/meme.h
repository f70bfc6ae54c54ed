#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstddef>
#include <variant>
#include <vector>

#include "meme/caption_style.h"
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

// One thing drawn over the picture. Later kinds (a picture on the picture) join the variant.
using MemeLayer = std::variant<CaptionLayer>;

// Where a layer lies in the box's coordinates.
inline QRect LayerRect(const MemeLayer& layer) {
    return std::visit([](const auto& l) { return l.rect; }, layer);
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
    return a.picture.sameAs(b.picture) && a.box == b.box && a.background == b.background &&
           a.layers == b.layers;
}

// Whether an edit changed the meme at all: what goes out, and what the next edit works from.
inline bool SameEdit(const Meme& a, const Meme& b) {
    return SameLook(a, b) && a.zoom == b.zoom && a.current == b.current;
}

}  // namespace qc
