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

namespace qc {

class PictureBox;

// What a frame of the meme holds besides the picture: the box's size and colour, and the
// caption painted once by its own painting code. Taken from the window on the GUI thread, so
// that frames can then be made on any thread without touching a widget.
struct MemeLayers {
    QSize box;
    QColor background;
    QImage caption;    // premultiplied, transparent where the caption draws nothing; null: none
    QPoint captionAt;  // the caption's top-left corner in the box
};

// GUI thread only. Fails for a box without area.
Result<MemeLayers> CaptureMemeLayers(PictureBox* box);
// What the box draws by itself, without the caption (a still picture's only frame); GUI thread.
Result<QImage> PaintBoxAlone(PictureBox* box);

// Makes the frames of an animated export from the layers: a picture frame stretched to the
// box's size as the playing box shows it, with the caption over it, and a mask of the pixels
// the caption changed (what the GIF encoder may dither). Needs no widget: any thread.
class CaptionFrame {
  public:
    // Fails for a box too large to hold as a picture.
    static Result<CaptionFrame> For(MemeLayers layers);
    // The layers of `box` as it stands (GUI thread).
    static Result<CaptionFrame> For(PictureBox* box);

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
