#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <span>
#include <vector>

#include "base/bitmap.h"
#include "base/result.h"
#include "meme/meme.h"

namespace qc {

// What a frame of the meme holds besides the picture: the box's size and colour, and the
// layers painted once by the meme's own painting code, so that each frame only blends them.
struct MemeLayers {
    QSize box;
    QColor background;
    QImage caption;    // premultiplied, transparent where the caption draws nothing; null: none
    QPoint captionAt;  // the caption's top-left corner in the box
    // While an animated sticker plays: the layers as painted for the frame last given, taken
    // instead of `caption` (same place and size). Owned by the StickerPlayback that set it.
    const QImage* liveCaption = nullptr;

    const QImage& captionNow() const { return liveCaption ? *liveCaption : caption; }
};

// Fails for a box without area.
Result<MemeLayers> MemeLayersOf(const Meme& meme);
// The picture as the box draws it, without the layers (a still picture's only frame).
Result<QImage> PaintPictureAlone(const Meme& meme);

// Makes the frames of an animated export from the layers: a picture frame stretched to the
// box's size as the playing box shows it, with the caption over it, and a mask of the pixels
// the caption changed (what the GIF encoder may dither). Needs no widget: any thread.
class CaptionFrame {
  public:
    // Fails for a box too large to hold as a picture.
    static Result<CaptionFrame> For(MemeLayers layers);
    static Result<CaptionFrame> For(const Meme& meme);

    int width() const { return m_pixels.width(); }
    int height() const { return m_pixels.height(); }

    // One frame at its own size, stretched to the box as the playing box shows it.
    void compose(const QImage& frame);

    const Bitmap& pixels() const { return m_pixels; }
    std::span<const std::uint8_t> added() const { return m_added; }

  private:
    CaptionFrame(MemeLayers layers, Bitmap pixels);
    void paintCaption();

    MemeLayers m_layers;
    Bitmap m_pixels;
    QImage m_image;    // a view of m_pixels
    QImage m_beneath;  // the caption's rectangle before the caption was painted
    std::vector<std::uint8_t> m_added;
};

}  // namespace qc
