#include "caption/caption_set.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <algorithm>

#include "caption/caption_controls.h"
#include "caption/caption_handlers.h"
#include "caption/caption_placement.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/font_description.h"
#include "caption/trans_label.h"

namespace qc {
namespace {

// Stacks `caption` directly above `below` among their siblings, so a new caption lies above
// every earlier one yet under whatever controls lay above them.
void StackAbove(TransLabel& caption, const TransLabel& below) {
    const QObjectList& siblings = below.parentWidget()->children();
    const auto at = std::find(siblings.begin(), siblings.end(), &below);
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

// Where a new caption goes: its text centred on the part of the picture the area shows, where the
// user is looking; moved down (or else up) a line at a time if that would cover another caption's
// text, as long as it stays on the picture.
QPoint FreePlaceNear(const CaptionControls& ui, const TransLabel& caption, const QRect& picture) {
    const QRect text = caption.textRect().isEmpty() ? caption.rect() : caption.textRect();
    const QRect centred(picture.center() - QRect(QPoint(), text.size()).center(), text.size());
    const auto free = [&](const QRect& place) {
        return std::none_of(ui.captions.begin(), ui.captions.end(), [&](const TransLabel* other) {
            return other != &caption && other->isVisible() &&
                   CaptionTextPlace(*other).intersects(place);
        });
    };
    const int step = text.height() + 4;
    for (int direction : {1, -1}) {
        for (QRect place = centred; picture.contains(place); place.translate(0, direction * step)) {
            if (free(place)) return place.topLeft() - text.topLeft();
        }
    }
    return centred.topLeft() - text.topLeft();
}

}  // namespace

TransLabel* AddCaption(CaptionControls& ui) {
    TransLabel& current = *ui.label;
    auto* caption = new TransLabel(current.parentWidget());
    caption->setStyle(current.style());
    caption->setCaptionText(ui.startText);
    caption->resize(current.size());
    StackAbove(*caption, *ui.captions.back());
    ui.captions.push_back(caption);
    if (ui.captionMade) ui.captionMade(caption);

    QRect picture = ui.pictureOnScreen ? ui.pictureOnScreen() : QRect();
    if (picture.isEmpty() && ui.pictureArea) picture = ui.pictureArea();
    caption->move(FreePlaceNear(ui, *caption, picture));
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
    if (ui.captions.size() < 2) return;
    const auto at = std::find(ui.captions.begin(), ui.captions.end(), ui.label);
    if (at == ui.captions.end()) return;
    TransLabel* removed = *at;
    const auto next = ui.captions.erase(at);
    MakeCaptionCurrent(ui, next == ui.captions.begin() ? *next : *(next - 1));
    Discard(removed);
}

void KeepCaptionCount(CaptionControls& ui, std::size_t count) {
    count = std::max<std::size_t>(count, 1);
    while (ui.captions.size() < count) AddCaption(ui);
    while (ui.captions.size() > count) {
        TransLabel* last = ui.captions.back();
        ui.captions.pop_back();
        if (ui.label == last) ui.label = ui.captions.back();
        Discard(last);
    }
    MarkCurrentCaption(ui);
}

void MakeCaptionCurrent(CaptionControls& ui, TransLabel* caption) {
    if (!caption || std::find(ui.captions.begin(), ui.captions.end(), caption) == ui.captions.end())
        return;
    const bool changed = caption != ui.label;
    ui.label = caption;
    MarkCurrentCaption(ui);
    if (changed) ShowCurrentInEditors(ui);
}

TransLabel* CaptionAt(const CaptionControls& ui, const QPoint& inWindow) {
    for (auto it = ui.captions.rbegin(); it != ui.captions.rend(); ++it) {
        const TransLabel& caption = **it;
        if (caption.isVisible() && CaptionTextPlace(caption).contains(inWindow)) return *it;
    }
    for (auto it = ui.captions.rbegin(); it != ui.captions.rend(); ++it)
        if ((*it)->isVisible() && (*it)->geometry().contains(inWindow)) return *it;
    return nullptr;
}

void MarkCurrentCaption(CaptionControls& ui) {
    const bool several = ui.captions.size() > 1;
    for (TransLabel* caption : ui.captions) caption->setMarked(several && caption == ui.label);
}

}  // namespace qc
