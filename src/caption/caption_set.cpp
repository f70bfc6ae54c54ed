/*
 * Adds, removes, resizes and picks captions in the ordered list held by the controls, keeping the
 * widgets' stacking in step with that list. Each change of current caption goes through
 * MakeCaptionCurrent, which moves the frame and reloads the editors. A new caption copies the
 * current one's style and size and is placed off the other captions' text. A removed one is hidden
 * at once and deleted later.
 */
#include "caption/caption_set.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

#include "caption/caption_controls.h"
#include "caption/caption_handlers.h"
#include "caption/caption_placement.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/trans_label.h"
#include "meme/font_description.h"

namespace qc {
namespace {

// Stacks `caption` directly above `below` among their siblings, so a new caption lies above
// every earlier one yet under whatever controls lay above them.
void StackAbove(TransLabel& caption, const TransLabel& below) {
    const QObjectList& siblings = below.parentWidget()->children();
    const auto at = std::find(siblings.begin(), siblings.end(), &below);
    // Stacks under the first widget after `below` in the parent's children, skipping non-widgets
    // and the caption itself. If nothing follows, or `below` is not found and the loop starts at
    // end, the caption is raised to the top.
    for (auto it = at == siblings.end() ? at : at + 1; it != siblings.end(); ++it) {
        if (*it == &caption || !(*it)->isWidgetType()) continue;
        caption.stackUnder(static_cast<QWidget*>(*it));
        return;
    }
    caption.raise();
}

// The editors made to show the current caption, all as program writes, so no handler runs.
void ShowCurrentInEditors(CaptionControls& ui) {
    const TransLabel& caption = *ui.label;
    // setPlainText replaces the whole document, so skipping it for equal text keeps the editor's
    // cursor where it was.
    if (ui.editor->captionText() != caption.captionText()) {
        const QSignalBlocker quiet(ui.editor);
        ui.editor->setPlainText(caption.captionText());
    }
    const auto& font = caption.fontDescription();
    ui.boldCheck->setChecked(font && font->weight >= 700);
    if (const auto points = CaptionPoints(caption)) ShowFontSizeOnSlider(ui, *points);
    ui.colorPicker->setColour(caption.textColour());
    ShowCaptionSizeInEditors(ui);
}

QPoint NewCaptionPlace(const CaptionControls& ui, const TransLabel& caption, const TransLabel& last,
                       const QRect& picture) {
    std::vector<QRect> taken;
    for (const TransLabel* other : ui.captions)
        if (other != &caption && !other->isHidden()) taken.push_back(CaptionTextPlace(*other));
    return NewCaptionPlace(caption.text(), taken, CaptionTextPlace(last), picture);
}

}  // namespace

TransLabel* AddCaption(CaptionControls& ui) {
    TransLabel& current = *ui.label;
    // The list and the current caption are read without checks, so at least one caption must
    // exist. `last` is read before the push, so it is the newest earlier caption.
    const TransLabel& last = *ui.captions.back();
    auto* caption = new TransLabel(current.parentWidget());
    caption->setStyle(current.style());
    caption->setCaptionText(ui.startText);
    caption->resize(current.size());
    // Stacked and listed before captionMade runs, so the hook sees the caption already in its
    // final place.
    StackAbove(*caption, *ui.captions.back());
    ui.captions.push_back(caption);
    if (ui.captionMade) ui.captionMade(caption);

    // The picture as shown comes first. If it is empty or unset, the whole picture area is used;
    // with neither, the rect stays empty.
    QRect picture = ui.pictureOnScreen ? ui.pictureOnScreen() : QRect();
    if (picture.isEmpty() && ui.pictureArea) picture = ui.pictureArea();
    QPoint place = NewCaptionPlace(ui, *caption, last, picture);
    // Clamped to the picture area even when the free spot found lies outside it, so some of the
    // new text stays reachable.
    if (ui.pictureArea) place = ClampCaptionPlace(*caption, place, ui.pictureArea());
    caption->move(place);
    caption->show();
    MakeCaptionCurrent(ui, caption);
    return caption;
}

// Hidden at once, so neither the screen nor an export shows it again; deleted later, since the
// event that asked for this may still be on its way through it.
static void Discard(TransLabel* caption) {
    caption->hide();
    caption->deleteLater();
}

void RemoveCurrentCaption(CaptionControls& ui) {
    // A lone caption is never removed. A current caption missing from the list leaves everything
    // as it is.
    if (ui.captions.size() < 2) return;
    const auto at = std::find(ui.captions.begin(), ui.captions.end(), ui.label);
    if (at == ui.captions.end()) return;
    TransLabel* removed = *at;
    const auto next = ui.captions.erase(at);
    // erase returns the caption after the removed one, so the one before it becomes current. If
    // the first was removed, the new first does. With four captions, removing index 2 makes index
    // 1 current, and removing index 0 makes the old index 1 current.
    MakeCaptionCurrent(ui, next == ui.captions.begin() ? *next : *(next - 1));
    Discard(removed);
}

void KeepCaptionCount(CaptionControls& ui, std::size_t count) {
    count = std::max<std::size_t>(count, 1);
    while (ui.captions.size() < count) AddCaption(ui);
    while (ui.captions.size() > count) {
        TransLabel* last = ui.captions.back();
        ui.captions.pop_back();
        // The current pointer moves off the last caption before it is discarded, so ui.label never
        // names a deleted caption.
        if (ui.label == last) ui.label = ui.captions.back();
        Discard(last);
    }
    MarkCurrentCaption(ui);
}

void MakeCaptionCurrent(CaptionControls& ui, TransLabel* caption) {
    // A null pointer or a caption not in the list is ignored.
    if (!caption || std::find(ui.captions.begin(), ui.captions.end(), caption) == ui.captions.end())
        return;
    const bool changed = caption != ui.label;
    ui.label = caption;
    MarkCurrentCaption(ui);
    if (changed) ShowCurrentInEditors(ui);
}

TransLabel* CaptionAt(const CaptionControls& ui, const QPoint& inWindow) {
    // Walks from the back, where the topmost captions are, since later ones stack above earlier
    // ones.
    for (auto it = ui.captions.rbegin(); it != ui.captions.rend(); ++it) {
        const TransLabel& caption = **it;
        if (caption.isVisible() && CaptionTextPlace(caption).contains(inWindow)) return *it;
    }
    // Boxes are tried only when no text was hit, so a lower caption's text beats the empty part of
    // a higher caption's box.
    for (auto it = ui.captions.rbegin(); it != ui.captions.rend(); ++it)
        if ((*it)->isVisible() && (*it)->geometry().contains(inWindow)) return *it;
    return nullptr;
}

void MarkCurrentCaption(CaptionControls& ui) {
    const bool several = ui.captions.size() > 1;
    for (TransLabel* caption : ui.captions) caption->setMarked(several && caption == ui.label);
}

}  // namespace qc
