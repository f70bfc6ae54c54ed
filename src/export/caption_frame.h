#pragma once

#include <QImage>
#include <cstdint>
#include <span>
#include <vector>

#include "picture/formats/bitmap.h"
#include "picture/formats/result.h"

namespace qc {

class PictureBox;
class TransLabel;

// Makes the frames of an animated export: a picture frame stretched to the box's size as the
// box draws it, with the caption painted over it by the caption's own painting code, and a
// mask of the pixels the caption changed (what the GIF encoder may dither).
class CaptionFrame {
  public:
    // The caption is the label lying over `box`, if any. Fails for a box without area or one
    // too large to hold as a picture.
    static Result<CaptionFrame> For(PictureBox* box);

    int width() const { return m_pixels.width(); }
    int height() const { return m_pixels.height(); }

    // One animation frame at its own size, stretched to the box as the playing box shows it.
    void compose(const QImage& frame);
    // What the box draws by itself (a still picture), with the caption over it.
    void composeBox();

    const Bitmap& pixels() const { return m_pixels; }
    std::span<const std::uint8_t> added() const { return m_added; }

  private:
    CaptionFrame(PictureBox* box, const TransLabel* caption, Bitmap pixels);
    void paintCaption();

    PictureBox* m_box;
    const TransLabel* m_caption;
    Bitmap m_pixels;
    QImage m_image;    // a view of m_pixels
    QImage m_beneath;  // the caption's rectangle before the caption was painted
    std::vector<std::uint8_t> m_added;
};

}  // namespace qc
