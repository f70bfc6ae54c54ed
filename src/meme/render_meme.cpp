/*
 * Draws a meme. RenderMeme fills an opaque bitmap with the background, lays the picture over the
 * whole box and then paints each layer in order. PaintMemeLayer dispatches on the layer's kind:
 * CaptionText lays out captions at the rect's corner, while stickers and faces are drawn in a
 * frame centred on them. StickerTransform and FaceTransform give those frames, and the layers'
 * bounds() use the same transforms. The picture comes from a whole stretched copy when the box is
 * small enough, otherwise straight from the picture within the exposed region.
 */
#include "meme/render_meme.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "base/qimage_view.h"
#include "meme/caption_text.h"
#include "meme/face_geometry.h"

namespace qc {
namespace {

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

void PaintSticker(QPainter& painter, const StickerLayer& sticker) {
    if (sticker.image.isNull() || sticker.rect.isEmpty() || sticker.opacity <= 0) return;
    painter.save();
    // Combined with the current transform, so the box origin the caller set still holds; drawing
    // then happens about the sticker's centre.
    painter.setTransform(StickerTransform(sticker), true);
    // Opacity is a percentage: 50 becomes 0.5, and values past 100 draw fully opaque.
    painter.setOpacity(std::clamp(sticker.opacity, 0, 100) / 100.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Unturned and at its own size, each pixel lands on one pixel of the box, as it was.
    const bool exact = sticker.angle == 0 && sticker.rect.size() == sticker.image.size();
    painter.setRenderHint(QPainter::Antialiasing, !exact);
    const QSizeF size(sticker.rect.size());
    painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), sticker.image);
    painter.restore();
}

// Grey, then a steep ramp about the threshold: the photocopied look of the panda-head faces,
// with a few levels of ramp so edges stay smooth.
void MakeStark(QImage& image, int threshold) {
    constexpr int kRamp = 24;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(row[x]);
            if (a == 0) continue;
            // Premultiplied in, premultiplied out: the grey of the colour itself.
            const int grey = (qRed(row[x]) * 299 + qGreen(row[x]) * 587 + qBlue(row[x]) * 114) *
                             255 / (1000 * a);
            // With threshold 128, grey 140 gives 12 × 255 / 24 + 128 = 255 and grey 116 gives 1.
            // Only colours within 12 of the threshold come out between black and white.
            const int level = std::clamp((grey - threshold) * 255 / kRamp + 128, 0, 255);
            const int v = level * a / 255;
            row[x] = qRgba(v, v, v, a);
        }
    }
}

// The face as the slot shows it, in the slot's own frame: centred on the ellipse's centre.
QImage FaceInSlot(const FaceLayer& face) {
    const double fullW = std::ceil(face.radiusX * 2), fullH = std::ceil(face.radiusY * 2);
    if (!(fullW >= 1 && fullH >= 1) || face.image.isNull()) return {};
    // A slot on a box zoomed far is drawn at a resolution the memory allows and stretched: the
    // full size could take gigabytes for pixels no screen shows apart.
    const double fewer = std::min(1.0, std::sqrt(double(kMaxFaceSlotPixels) / (fullW * fullH)));
    // Example: an 8192 × 8192 slot is 64 Mi pixels, four times the limit, so fewer is 0.5 and the
    // slot is drawn at 4096 × 4096.
    const int w = std::max(1, int(fullW * fewer)), h = std::max(1, int(fullH * fewer));
    QImage slot(w, h, QImage::Format_ARGB32_Premultiplied);
    if (slot.isNull()) return {};
    slot.fill(Qt::transparent);
    QPainter p(&slot);
    p.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // The painter then keeps working in full-size units, so the cover size and offset below need
    // no scaling.
    if (fewer < 1) p.scale(double(w) / fullW, double(h) / fullH);
    const QSizeF size = FaceCoverSize(face);
    const QPointF centre = QPointF(fullW / 2.0, fullH / 2.0) + face.offset;
    p.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), face.image);
    p.end();
    if (face.blackAndWhite) MakeStark(slot, std::clamp(face.threshold, 0, 255));
    // A soft edge: whole inside, fading over the outer tenth of the ellipse.
    QRadialGradient fade(QPointF(w / 2.0, w / 2.0), w / 2.0);
    fade.setColorAt(0.0, Qt::black);
    fade.setColorAt(0.9, Qt::black);
    fade.setColorAt(1.0, Qt::transparent);
    QPainter mask(&slot);
    // DestinationIn keeps the slot's pixels scaled by the mask's alpha: whole where the gradient
    // is black, gone where it is clear.
    mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // The gradient is a circle on a w × w square; scaling y by h / w stretches it into the slot's
    // ellipse.
    mask.scale(1.0, double(h) / w);
    mask.fillRect(QRectF(0, 0, w, w), fade);
    return slot;
}

void PaintFace(QPainter& painter, const FaceLayer& face) {
    const QImage slot = FaceInSlot(face);
    if (slot.isNull()) return;
    painter.save();
    painter.setTransform(FaceTransform(face), true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The slot, possibly at a lower resolution, is stretched over the full ellipse, centred on the
    // origin that FaceTransform moves to the face.
    painter.drawImage(QRectF(-face.radiusX, -face.radiusY, face.radiusX * 2, face.radiusY * 2),
                      slot);
    painter.restore();
}

}  // namespace

QTransform FaceTransform(const FaceLayer& face) {
    QTransform t;
    t.translate(face.centre.x(), face.centre.y());
    t.rotate(face.angle);
    return t;
}

QTransform StickerTransform(const StickerLayer& sticker) {
    const QRectF rect(sticker.rect);
    QTransform t;
    t.translate(rect.center().x(), rect.center().y());
    t.rotate(sticker.angle);
    // QTransform applies the last operation first: a point is mirrored, then turned, then moved to
    // the rect's centre.
    t.scale(sticker.mirrored ? -1 : 1, sticker.flipped ? -1 : 1);
    return t;
}

bool KeepsStretchedCopy(QSize box) {
    return box.width() > 0 && box.height() > 0 &&
           qint64(box.width()) * box.height() <= kMaxStretchedPixels;
}

QImage StretchedToBox(const QImage& picture, QSize box) {
    if (picture.isNull() || box.isEmpty()) return {};
    if (picture.size() == box) return picture;
    return picture.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void PaintBoxPicture(QPainter& painter, const QImage& picture, const QImage& stretched, QSize box,
                     const QColor& background, const QRect& exposed) {
    if (picture.isNull() || box.isEmpty()) {
        painter.fillRect(exposed, background);
        return;
    }
    if (!stretched.isNull()) {
        // Stretching fills the whole box, so the background never shows beside the picture.
        painter.drawImage(exposed.topLeft(), stretched, exposed);
        return;
    }
    painter.save();
    painter.setClipRect(exposed, Qt::IntersectClip);
    // Filled before the picture so that any see-through pixels of the picture show the background.
    painter.fillRect(exposed, background);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), box), picture);
    painter.restore();
}

QRect FaceLayer::bounds() const {
    if (radiusX <= 0 || radiusY <= 0) return {};
    // Padded by a pixel on each side, as for stickers, for antialiased edges.
    return FaceTransform(*this)
        .mapRect(QRectF(-radiusX, -radiusY, radiusX * 2, radiusY * 2))
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

QRect StickerLayer::bounds() const {
    if (rect.isEmpty()) return {};
    const QRectF centred(-rect.width() / 2.0, -rect.height() / 2.0, rect.width(), rect.height());
    // Antialiased edges reach a pixel beyond the exact outline.
    return StickerTransform(*this).mapRect(centred).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void PaintMemeLayer(QPainter& painter, const MemeLayer& layer) {
    std::visit(
        Overloaded{[&](const CaptionLayer& caption) {
                       painter.save();
                       painter.translate(caption.rect.topLeft());
                       CaptionText(caption.text, caption.style, caption.rect.size()).paint(painter);
                       painter.restore();
                   },
                   [&](const StickerLayer& sticker) { PaintSticker(painter, sticker); },
                   [&](const FaceLayer& face) { PaintFace(painter, face); }},
        layer);
}

void PaintMemeLayers(QPainter& painter, const Meme& meme) {
    for (const MemeLayer& layer : meme.layers) PaintMemeLayer(painter, layer);
}

Result<Bitmap> RenderMeme(const Meme& meme, const QImage& frame) {
    if (meme.box.width() <= 0 || meme.box.height() <= 0)
        return Fail(MemeError::BoxHasNoArea, "the picture box has no area");
    // QColor::rgb() carries full alpha, so the bitmap starts opaque.
    auto pixels = Bitmap::Filled(meme.box.width(), meme.box.height(), meme.background.rgb());
    QC_TRY(pixels);
    // An explicit frame wins, then the frame the meme shows, then the picture's source.
    const QImage& picture =
        !frame.isNull() ? frame : (!meme.frame.isNull() ? meme.frame : meme.picture.source);
    const QImage stretched =
        KeepsStretchedCopy(meme.box) ? StretchedToBox(picture, meme.box) : QImage();
    {
        QImage image = ImageView(*pixels);
        QPainter painter(&image);
        PaintBoxPicture(painter, picture, stretched, meme.box, meme.background,
                        QRect(QPoint(0, 0), meme.box));
        PaintMemeLayers(painter, meme);
    }
    return pixels;
}

}  // namespace qc
