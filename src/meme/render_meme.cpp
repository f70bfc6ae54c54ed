#include "meme/render_meme.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>

#include "base/qimage_view.h"
#include "meme/caption_text.h"

namespace qc {
namespace {

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

// The sticker's frame, mirrored and turned about the centre of its rect.
QTransform StickerTransform(const StickerLayer& sticker) {
    const QRectF rect(sticker.rect);
    QTransform t;
    t.translate(rect.center().x(), rect.center().y());
    t.rotate(sticker.angle);
    t.scale(sticker.mirrored ? -1 : 1, sticker.flipped ? -1 : 1);
    return t;
}

void PaintSticker(QPainter& painter, const StickerLayer& sticker) {
    if (sticker.image.isNull() || sticker.rect.isEmpty() || sticker.opacity <= 0) return;
    painter.save();
    painter.setTransform(StickerTransform(sticker), true);
    painter.setOpacity(std::clamp(sticker.opacity, 0, 100) / 100.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Unturned and at its own size, each pixel lands on one pixel of the box, as it was.
    const bool exact = sticker.angle == 0 && sticker.rect.size() == sticker.image.size();
    painter.setRenderHint(QPainter::Antialiasing, !exact);
    const QSizeF size(sticker.rect.size());
    painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), sticker.image);
    painter.restore();
}

}  // namespace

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
    painter.fillRect(exposed, background);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), box), picture);
    painter.restore();
}

QRect StickerLayer::bounds() const {
    if (rect.isEmpty()) return {};
    const QRectF centred(-rect.width() / 2.0, -rect.height() / 2.0, rect.width(), rect.height());
    // Antialiased edges reach a pixel beyond the exact outline.
    return StickerTransform(*this).mapRect(centred).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void PaintMemeLayers(QPainter& painter, const Meme& meme) {
    for (const MemeLayer& layer : meme.layers) {
        std::visit(
            Overloaded{
                [&](const CaptionLayer& caption) {
                    painter.save();
                    painter.translate(caption.rect.topLeft());
                    CaptionText(caption.text, caption.style, caption.rect.size()).paint(painter);
                    painter.restore();
                },
                [&](const StickerLayer& sticker) { PaintSticker(painter, sticker); }},
            layer);
    }
}

Result<Bitmap> RenderMeme(const Meme& meme, const QImage& frame) {
    if (meme.box.width() <= 0 || meme.box.height() <= 0)
        return Fail(MemeError::BoxHasNoArea, "the picture box has no area");
    auto pixels = Bitmap::Filled(meme.box.width(), meme.box.height(), meme.background.rgb());
    QC_TRY(pixels);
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
