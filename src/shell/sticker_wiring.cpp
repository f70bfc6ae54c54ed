/*
 * Wires stickers into the window. HandOutStickerParts fills the StickerControls with the window, a
 * new StickerMenu and callbacks into the other parts. WireStickers then adds the picture menu's
 * two items, the paste shortcut, the drop handling and the sticker menu's actions, and it reads
 * s.window and s.menu, so it has to run second. Each new sticker is wired through stickerMade, and
 * each change ends in ui.history->record() as one undo step. The handlers capture ui by reference,
 * so the WindowParts must outlive the window.
 */
#include "shell/sticker_wiring.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

#include "caption/caption_set.h"
#include "face/face_set.h"
#include "meme/sticker_geometry.h"
#include "picture/drop_target.h"
#include "picture/picture_box.h"
#include "picture/picture_commands.h"
#include "picture/picture_intake.h"
#include "picture/picture_menu.h"
#include "picture/picture_offer.h"
#include "picture/picture_wheel.h"
#include "shell/face_wiring.h"
#include "shell/meme_history.h"
#include "shell/meme_of_window.h"
#include "shell/picture_area.h"
#include "shell/window_parts.h"
#include "sticker/sticker_menu.h"
#include "sticker/sticker_set.h"
#include "sticker/sticker_view.h"

namespace qc {
namespace {

// A picture that came in as a sticker: placed, stacked on top and made current, one step.
void TakeSticker(WindowParts& ui, std::optional<ReceivedPicture> received) {
    // A missing picture, such as a clipboard holding none, is ignored without a message, and a
    // step is recorded only when AddSticker reports that it took the sticker.
    if (!received) return;
    if (AddSticker(ui.sticker, StickerOf(received->bytes, std::move(received->picture))))
        ui.history->record();
}

void OnAddStickerRequested(WindowParts& ui) {
    // An empty path means the file dialog was cancelled, which needs no message.
    const QString path = ui.picture.menu->chooseFile(ui.picture.window);
    if (path.isEmpty()) return;
    QString whyNot;
    // On failure ReadChosenFile leaves its reason in whyNot, and that reason is what the user is
    // shown.
    auto received = ReadChosenFile(path, whyNot);
    if (!received)
        TellNotOpened(ui.picture.window, QStringLiteral("添加贴图"), path, whyNot);
    else
        TakeSticker(ui, std::move(received));
}

void OnPasteStickerRequested(WindowParts& ui) {
    TakeSticker(ui, ReadOfferedPicture(ClipboardData()));
}

// A change made through the sticker's menu: its layer rewritten, one step.
template <typename Change>
void ChangeSticker(WindowParts& ui, StickerView* view, Change change) {
    // The change is applied to a copy and compared first, so a no-op such as picking 75% on a
    // sticker already at 75% records no step.
    StickerLayer layer = view->layer();
    change(layer);
    if (layer == view->layer()) return;
    view->setLayer(std::move(layer));
    ui.history->record();
}

void WireSticker(WindowParts& ui, StickerView* view) {
    StickerControls& s = ui.sticker;
    MemeHistory& h = *ui.history;
    ui.picture.wheel->watch(view);
    // Choosing a layer changes no meme: undo passes over it.
    QObject::connect(view, &StickerView::pressed, view, [&ui, &s, &h](StickerView* pressed) {
        // Any current face is cleared before the pressed sticker is made current.
        MakeFaceCurrent(ui.face, nullptr);
        MakeStickerCurrent(s, pressed);
        h.settle();
    });
    // Each change the view reports, such as a move or a resize by its handles, becomes one undo
    // step.
    QObject::connect(view, &StickerView::changed, view, [&h] { h.record(); });
    QObject::connect(view, &StickerView::menuRequested, view,
                     [&s](StickerView* v, const QPoint& at) {
                         MakeStickerCurrent(s, v);
                         // The current stacking is read at popup time, so the Up and Down items
                         // reflect where the sticker lies now.
                         const auto layers = s.layers();
                         s.menu->popup(v, at, CanMoveLayer(layers, v, LayerMove::Up),
                                       CanMoveLayer(layers, v, LayerMove::Down));
                     });
}

}  // namespace

void HandOutStickerParts(WindowParts& ui, QWidget& window) {
    StickerControls& s = ui.sticker;
    s.window = &window;
    s.menu = new StickerMenu(&window);
    s.pictureArea = [&ui] { return PictureArea(ui); };
    // If the box is scrolled partly out of the picture area, only the visible overlap is returned,
    // so new stickers land where the user can see them.
    s.pictureOnScreen = [&ui] { return ui.picture.box->geometry().intersected(PictureArea(ui)); };
    // Captions and stickers are combined into one list because they stack together as the meme's
    // layers.
    s.layers = [&ui] { return LayerWidgets(ui.caption.captions, ui.sticker.stickers); };
    s.stickerMade = [&ui](StickerView* view) { WireSticker(ui, view); };
}

void WireStickers(WindowParts& ui) {
    StickerControls& s = ui.sticker;
    MemeHistory& h = *ui.history;
    QMenu* menu = ui.picture.menu->menu();
    menu->addSeparator();
    QAction* add = menu->addAction(QStringLiteral("添加贴图…"));
    QAction* paste = menu->addAction(QStringLiteral("粘贴为贴图"));
    const QKeySequence pasteKey(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    // Shown in the menu only; the key is the window's shortcut below, which works unopened.
    paste->setShortcut(pasteKey);
    paste->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(add, &QAction::triggered, add, [&ui] { OnAddStickerRequested(ui); });
    QObject::connect(paste, &QAction::triggered, paste, [&ui] { OnPasteStickerRequested(ui); });
    // The QShortcut belongs to the window itself, so Ctrl+Shift+V pastes a sticker without the
    // menu being open.
    QObject::connect(new QShortcut(pasteKey, s.window), &QShortcut::activated, s.window,
                     [&ui] { OnPasteStickerRequested(ui); });
    // The clipboard can change between openings, so the paste item's state is checked each time
    // just before the menu shows.
    QObject::connect(ui.picture.menu, &PictureMenu::aboutToShow, paste,
                     [paste] { paste->setEnabled(OffersAnyPicture(ClipboardData())); });
    QObject::connect(ui.picture.dropTarget, &DropTarget::stickerDropped, s.window,
                     [&ui](const QMimeData* data, QPoint at) {
                         // A dropped picture is first offered as a face, and only if
                         // TakeDroppedFace declines it is read as a sticker.
                         if (!TakeDroppedFace(ui, data, at))
                             TakeSticker(ui, ReadOfferedPicture(data));
                     });

    StickerMenu* m = s.menu;
    QObject::connect(m, &StickerMenu::mirrorRequested, m, [&ui](StickerView* v) {
        ChangeSticker(ui, v, [](StickerLayer& l) { l.mirrored = !l.mirrored; });
    });
    QObject::connect(m, &StickerMenu::flipRequested, m, [&ui](StickerView* v) {
        ChangeSticker(ui, v, [](StickerLayer& l) { l.flipped = !l.flipped; });
    });
    QObject::connect(m, &StickerMenu::opacityPicked, m, [&ui](StickerView* v, int percent) {
        ChangeSticker(ui, v, [percent](StickerLayer& l) { l.opacity = percent; });
    });
    // Unlike ChangeSticker, moving a layer and removing a sticker record a step without comparing
    // anything first.
    QObject::connect(m, &StickerMenu::moveRequested, m, [&s, &h](StickerView* v, LayerMove move) {
        MoveLayer(s.layers(), v, move);
        h.record();
    });
    QObject::connect(m, &StickerMenu::removeRequested, m, [&s, &h](StickerView* v) {
        RemoveSticker(s, v);
        h.record();
    });
}

}  // namespace qc
