/*
 * Builds the pictures of an animated export, one frame at a time. MemeLayersOf paints every layer
 * once into a single caption image clipped to the box. CaptionFrame::For fills a box-sized bitmap
 * with the background colour. Then compose draws each picture frame over the whole bitmap, and
 * paintCaption blends the caption on top and marks which pixels it changed. m_image writes into
 * m_pixels, so pixels() and added() always describe the frame last composed.
 */
#include "export/caption_frame.h"

#include <QPainter>

#include "base/qimage_view.h"
#include "meme/render_meme.h"

namespace qc {

Result<MemeLayers> MemeLayersOf(const Meme& meme) {
    if (meme.box.isEmpty()) return Fail(MemeError::BoxHasNoArea, "the picture box has no area");
    MemeLayers layers{meme.box, meme.background, {}, {}};
    // One image over every layer; only the parts over the box can show, so a caption dragged
    // far out costs nothing.
    QRect area;
    // Each layer's rectangle joins one union, clipped to the box below. For example, a 100×50 box
    // with a single layer at (80,40) sized 60×30 gives an area at (80,40) sized 20×10.
    for (const MemeLayer& layer : meme.layers) area |= LayerRect(layer);
    area &= QRect(QPoint(), meme.box);
    // No layer reaches the box, so the caption stays null, and paintCaption draws nothing for a
    // null caption.
    if (area.isEmpty()) return layers;
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return Fail(ErrorKind::OutOfMemory, "no memory for the caption");
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Shifts the painter so that box coordinates land inside the smaller image, whose origin
        // is the area's corner.
        painter.translate(-area.topLeft());
        PaintMemeLayers(painter, meme);
    }
    layers.caption = std::move(image);
    layers.captionAt = area.topLeft();
    return layers;
}

Result<QImage> PaintPictureAlone(const Meme& meme) {
    // A layerless copy renders only the picture. copy() gives an image owning its pixels, which
    // outlives the local bitmap.
    Meme bare = meme;
    bare.layers.clear();
    auto pixels = RenderMeme(bare);
    QC_TRY(pixels);
    return ImageView(*pixels).copy();
}

CaptionFrame::CaptionFrame(MemeLayers layers, Bitmap pixels)
    : m_layers(std::move(layers)), m_pixels(std::move(pixels)), m_image(ImageView(m_pixels)) {
    // One byte per pixel, all zero until a caption is painted.
    m_added.assign(m_pixels.pixelCount(), 0);
}

Result<CaptionFrame> CaptionFrame::For(MemeLayers layers) {
    if (layers.box.isEmpty()) return Fail(MemeError::BoxHasNoArea, "the picture box has no area");
    auto pixels = Bitmap::Filled(layers.box.width(), layers.box.height(), layers.background.rgb());
    QC_TRY(pixels);
    return CaptionFrame(std::move(layers), std::move(pixels.value()));
}

Result<CaptionFrame> CaptionFrame::For(const Meme& meme) {
    auto layers = MemeLayersOf(meme);
    QC_TRY(layers);
    return For(std::move(layers.value()));
}

void CaptionFrame::compose(const QImage& frame) {
    {
        QPainter painter(&m_image);
        // Source mode replaces every pixel of the previous frame, old caption included, instead of
        // blending the new frame over it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (frame.size() == m_image.size())
            painter.drawImage(0, 0, frame);
        else
            // The same stretch the box's player makes, so the frame is what the screen shows.
            painter.drawImage(
                0, 0,
                frame.scaled(m_image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    paintCaption();
}

void CaptionFrame::paintCaption() {
    // Cleared first, so the early returns below leave no marks from the previous frame.
    std::fill(m_added.begin(), m_added.end(), 0);
    const QImage& caption = m_layers.captionNow();
    if (caption.isNull()) return;
    const QRect area = QRect(m_layers.captionAt, caption.size()).intersected(m_image.rect());
    if (area.isEmpty()) return;
    // The pixels under the caption are kept, so each one can be compared after the caption is
    // drawn.
    m_beneath = m_image.copy(area);
    {
        QPainter painter(&m_image);
        painter.drawImage(m_layers.captionAt, caption);
    }
    const int w = m_image.width();
    for (int y = 0; y < area.height(); ++y) {
        const auto* before = reinterpret_cast<const QRgb*>(m_beneath.constScanLine(y));
        const auto* after =
            reinterpret_cast<const QRgb*>(m_image.constScanLine(area.top() + y)) + area.left();
        std::uint8_t* mask = m_added.data() + std::size_t(area.top() + y) * w + area.left();
        // A pixel counts as added only when the caption changed its value. Pixels the caption
        // leaves fully transparent, or that blend back to the same colour, stay 0.
        for (int x = 0; x < area.width(); ++x) mask[x] = before[x] != after[x];
    }
}

}  // namespace qc
