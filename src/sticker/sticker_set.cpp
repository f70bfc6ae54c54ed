/*
 * Free functions that add, remove, select and restack sticker views held in a StickerControls.
 * They share the controls' sticker list and current view, and they stack widgets through the
 * sibling order of the window's children. AddSticker places the new layer over the visible
 * picture, makes its view with MakeView, stacks it just above the topmost layer, then makes it
 * current. KeepStickers reuses the existing views for undo and redo and leaves their stacking to
 * LayersCeiling and StackLayers.
 */
#include "sticker/sticker_set.h"

#include <algorithm>

#include "sticker/sticker_controls.h"
#include "sticker/sticker_view.h"

namespace qc {
namespace {

// The widget stacked directly above `widget` among its siblings; null when it is the topmost.
QWidget* WidgetAbove(const QWidget* widget) {
    // A parent's children are listed lowest first, so the next widget after `widget` is the one
    // above it; non-widget children are skipped.
    const QObjectList& siblings = widget->parentWidget()->children();
    auto at = std::find(siblings.begin(), siblings.end(), widget);
    if (at == siblings.end()) return nullptr;
    for (++at; at != siblings.end(); ++at)
        if ((*at)->isWidgetType()) return static_cast<QWidget*>(*at);
    return nullptr;
}

// Puts `widget` directly under `ceiling`, or on top of all when there is none.
void StackUnder(QWidget* widget, QWidget* ceiling) {
    // When `ceiling` is `widget` itself, nothing is done, since a widget cannot go under itself.
    if (ceiling && ceiling != widget)
        widget->stackUnder(ceiling);
    else if (!ceiling)
        widget->raise();
}

// Creates, clips and registers a view, but neither shows nor stacks it; as the newest child it
// starts on top of its siblings.
StickerView* MakeView(StickerControls& ui, StickerLayer layer) {
    auto* view = new StickerView(std::move(layer), ui.window);
    view->setVisibleArea(ui.pictureArea);
    ui.stickers.push_back(view);
    if (ui.stickerMade) ui.stickerMade(view);
    return view;
}

}  // namespace

StickerView* AddSticker(StickerControls& ui, StickerLayer unplaced) {
    if (unplaced.image.isNull()) return nullptr;
    // The part of the picture on screen comes first; the whole picture area is used when that is
    // empty or not given.
    QRect shown = ui.pictureOnScreen ? ui.pictureOnScreen() : QRect();
    if (shown.isEmpty() && ui.pictureArea) shown = ui.pictureArea();
    unplaced.rect = NewStickerRect(unplaced.image.size(), shown);
    // Taken before the new view exists, so the list holds only the older layers.
    const std::vector<QWidget*> layers = ui.layers ? ui.layers() : std::vector<QWidget*>();
    StickerView* view = MakeView(ui, std::move(unplaced));
    if (!layers.empty()) StackUnder(view, WidgetAbove(layers.back()));
    view->show();
    MakeStickerCurrent(ui, view);
    return view;
}

// A view that is not in the list is ignored; a listed one is hidden now and deleted once control
// returns to the event loop.
void RemoveSticker(StickerControls& ui, StickerView* view) {
    const auto at = std::find(ui.stickers.begin(), ui.stickers.end(), view);
    if (at == ui.stickers.end()) return;
    ui.stickers.erase(at);
    if (ui.current == view) ui.current = nullptr;
    view->hide();
    view->deleteLater();
}

void MakeStickerCurrent(StickerControls& ui, StickerView* view) {
    if (ui.current == view) return;
    if (ui.current) ui.current->setCurrent(false);
    ui.current = view;
    if (view) view->setCurrent(true);
}

// For example, with layers {a, b, c}, c cannot move Up or to the Top, and a cannot move Down or to
// the Bottom.
bool CanMoveLayer(const std::vector<QWidget*>& layers, const QWidget* layer, LayerMove move) {
    const auto at = std::find(layers.begin(), layers.end(), layer);
    if (at == layers.end()) return false;
    const bool up = move == LayerMove::Up || move == LayerMove::Top;
    return up ? at + 1 != layers.end() : at != layers.begin();
}

void MoveLayer(const std::vector<QWidget*>& layers, QWidget* layer, LayerMove move) {
    if (!CanMoveLayer(layers, layer, move)) return;
    const auto at = std::find(layers.begin(), layers.end(), layer);
    switch (move) {
        case LayerMove::Up:
            (*(at + 1))->stackUnder(layer);
            break;
        case LayerMove::Down:
            layer->stackUnder(*(at - 1));
            break;
        case LayerMove::Top:
            StackUnder(layer, WidgetAbove(layers.back()));
            break;
        case LayerMove::Bottom:
            layer->stackUnder(layers.front());
            break;
    }
}

// Steps upward past any widget that is itself one of `layers`, so the ceiling is the first sibling
// that is not a layer; for example, siblings picture, a, b, toolbar with layers {a, b} give the
// toolbar.
QWidget* LayersCeiling(const std::vector<QWidget*>& layers) {
    if (layers.empty()) return nullptr;
    QWidget* ceiling = WidgetAbove(layers.back());
    while (ceiling && std::find(layers.begin(), layers.end(), ceiling) != layers.end())
        ceiling = WidgetAbove(ceiling);
    return ceiling;
}

// Each layer goes directly under the ceiling and so lands above the ones placed before it; the
// last in `order` ends up highest.
void StackLayers(QWidget* ceiling, const std::vector<QWidget*>& order) {
    for (QWidget* layer : order) StackUnder(layer, ceiling);
}

void KeepStickers(StickerControls& ui, const std::vector<StickerLayer>& layers) {
    MakeStickerCurrent(ui, nullptr);
    // Views that still match keep their widgets; the rest are made anew.
    std::size_t kept = 0;
    // The first min(views, layers) views keep their widgets and only take the new layer.
    while (kept < std::min(ui.stickers.size(), layers.size())) {
        ui.stickers[kept]->setLayer(layers[kept]);
        ++kept;
    }
    while (ui.stickers.size() > layers.size()) RemoveSticker(ui, ui.stickers.back());
    // Views for the extra layers appear on top of the siblings until they are restacked.
    for (std::size_t i = kept; i < layers.size(); ++i) MakeView(ui, layers[i])->show();
}

}  // namespace qc
