/*
 * Turns the widgets over the picture box into a Meme value: the box's picture, frame, size, zoom
 * and background, then the face layers, then each shown caption and sticker in stacking order.
 * LayerWidgets gives that order from the captions' parent, and OffsetOver the shift from a
 * widget's parent into the box's coordinates.
 */
#include "shell/meme_of_window.h"

#include <algorithm>

#include "caption/trans_label.h"
#include "face/face_view.h"
#include "picture/picture_box.h"
#include "shell/window_parts.h"
#include "sticker/sticker_view.h"

namespace qc {
namespace {

// Where a widget over the box lies in the box's coordinates; they share a parent in the window.
QPoint OffsetOver(const PictureBox& box, const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    // With a shared parent, pos plus -box.pos() is in box coordinates: a box at (10, 20) and a
    // caption at (50, 60) give (40, 40). Otherwise the widget's origin goes through global
    // coordinates, less its pos.
    if (!parent || box.parentWidget() == parent) return -box.pos();
    return box.mapFromGlobal(widget.mapToGlobal(QPoint(0, 0))) - widget.pos();
}

bool Shown(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    // isVisibleTo asks whether it would show along with its parent, so a meme taken before the
    // window first shows still has its layers.
    return parent ? widget.isVisibleTo(parent) : !widget.isHidden();
}

}  // namespace

std::vector<QWidget*> LayerWidgets(const std::vector<TransLabel*>& captions,
                                   const std::vector<StickerView*>& stickers) {
    std::vector<QWidget*> layers;
    const auto isLayer = [&](const QObject* o) {
        return std::find(captions.begin(), captions.end(), o) != captions.end() ||
               std::find(stickers.begin(), stickers.end(), o) != stickers.end();
    };
    const QWidget* parent = captions.empty() ? nullptr : captions.front()->parentWidget();
    if (parent) {
        // The parent's children list gives the stacking, lowest first; with no captions there is
        // no parent and the lists' order alone decides.
        for (QObject* child : parent->children())
            if (isLayer(child)) layers.push_back(static_cast<QWidget*>(child));
    }
    // Any not among that parent's children (none in the window) go on top, in their lists' order.
    for (TransLabel* caption : captions)
        if (std::find(layers.begin(), layers.end(), caption) == layers.end())
            layers.push_back(caption);
    for (StickerView* sticker : stickers)
        if (std::find(layers.begin(), layers.end(), sticker) == layers.end())
            layers.push_back(sticker);
    return layers;
}

Meme MemeOfWindow(const PictureBox& box, const std::vector<TransLabel*>& captions,
                  const TransLabel* current, const std::vector<StickerView*>& stickers,
                  const std::vector<FaceView*>& faces) {
    Meme meme;
    meme.picture = box.shownPicture();
    meme.frame = box.currentFrame();
    meme.box = box.size();
    meme.zoom = box.zoomScale();
    meme.background = box.backgroundColour();
    // A face keeps its layer in the box's coordinates already.
    for (const FaceView* face : faces) meme.layers.push_back(face->layer());
    for (QWidget* widget : LayerWidgets(captions, stickers)) {
        if (!Shown(*widget)) continue;
        const QPoint offset = OffsetOver(box, *widget);
        if (auto* sticker = qobject_cast<StickerView*>(widget)) {
            StickerLayer layer = sticker->layer();
            layer.rect.translate(offset);
            meme.layers.push_back(std::move(layer));
            continue;
        }
        // Anything LayerWidgets gives that is not a sticker is a caption.
        const auto* caption = static_cast<const TransLabel*>(widget);
        // The index counts every layer before it, faces and stickers included; a hidden current
        // caption, or none, leaves meme.current untouched.
        if (caption == current) meme.current = meme.layers.size();
        meme.layers.push_back(CaptionLayer{caption->captionText(),
                                           QRect(caption->pos() + offset, caption->size()),
                                           caption->style()});
    }
    return meme;
}

Meme MemeOfWindow(const WindowParts& ui) {
    return MemeOfWindow(*ui.picture.box, ui.caption.captions, ui.caption.label, ui.sticker.stickers,
                        ui.face.faces);
}

}  // namespace qc
