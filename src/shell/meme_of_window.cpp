#include "shell/meme_of_window.h"

#include "caption/trans_label.h"
#include "picture/picture_box.h"
#include "shell/window_parts.h"

namespace qc {
namespace {

// The caption's box in the picture box's coordinates; they share a parent in the window.
QRect PlaceOver(const PictureBox& box, const TransLabel& caption) {
    const QWidget* parent = caption.parentWidget();
    if (!parent || box.parentWidget() == parent) return {caption.pos() - box.pos(), caption.size()};
    return {box.mapFromGlobal(caption.mapToGlobal(QPoint(0, 0))), caption.size()};
}

}  // namespace

Meme MemeOfWindow(const PictureBox& box, const std::vector<TransLabel*>& captions,
                  const TransLabel* current) {
    Meme meme;
    meme.picture = box.shownPicture();
    meme.frame = box.currentFrame();
    meme.box = box.size();
    meme.zoom = box.zoomScale();
    meme.background = box.backgroundColour();
    for (const TransLabel* caption : captions) {
        const QWidget* parent = caption->parentWidget();
        if (parent ? !caption->isVisibleTo(parent) : caption->isHidden()) continue;
        if (caption == current) meme.current = meme.layers.size();
        meme.layers.push_back(
            CaptionLayer{caption->captionText(), PlaceOver(box, *caption), caption->style()});
    }
    return meme;
}

Meme MemeOfWindow(const WindowParts& ui) {
    return MemeOfWindow(*ui.picture.box, ui.caption.captions, ui.caption.label);
}

}  // namespace qc
