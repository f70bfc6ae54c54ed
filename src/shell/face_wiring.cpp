#include "shell/face_wiring.h"

#include <QAction>
#include <QCursor>
#include <QListWidgetItem>
#include <QMenu>
#include <memory>
#include <optional>

#include "base/qimage_view.h"
#include "face/face_controls.h"
#include "face/face_menu.h"
#include "face/face_set.h"
#include "face/face_view.h"
#include "meme/face_geometry.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_commands.h"
#include "picture/picture_intake.h"
#include "picture/picture_menu.h"
#include "picture/picture_offer.h"
#include "picture/picture_wheel.h"
#include "picture/template_catalog.h"
#include "picture/template_face_slots.h"
#include "picture/template_rows.h"
#include "shell/meme_history.h"
#include "shell/meme_of_window.h"
#include "shell/picture_area.h"
#include "shell/window_parts.h"
#include "sticker/sticker_set.h"

namespace qc {
namespace {

// The face the picture area's 脸部黑白 works on: the current one, else the one under the
// pointer, else the first.
FaceView* MenuFace(WindowParts& ui, QPoint inWindow) {
    FaceControls& f = ui.face;
    if (f.current) return f.current;
    const QPointF inBox = inWindow - ui.picture.box->pos();
    for (FaceView* view : f.faces)
        if (FaceSlotContains(view->layer(), inBox)) return view;
    return f.faces.empty() ? nullptr : f.faces.front();
}

// A picture that came in as a face: into slot `slot` of the shown template, current, one step.
bool TakeFace(WindowParts& ui, std::optional<ReceivedPicture> received, std::size_t slot) {
    const std::vector<FaceLayer> slotFaces = ShownFaceSlots(ui);
    if (!received || slot >= slotFaces.size()) return false;
    FaceLayer face = slotFaces[slot];
    face.image =
        ImageView(received->picture.image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (face.image.isNull()) return false;
    MakeStickerCurrent(ui.sticker, nullptr);
    PutFace(ui.face, std::move(face));
    ui.history->record();
    return true;
}

void OnPutFaceRequested(WindowParts& ui, QPoint menuAt) {
    const std::vector<FaceLayer> slotFaces = ShownFaceSlots(ui);
    const auto slot =
        SlotForNewFace(slotFaces, FaceLayers(ui.face), QPointF(menuAt - ui.picture.box->pos()));
    if (!slot) return;
    const QString path = ui.picture.menu->chooseFile(ui.picture.window);
    if (path.isEmpty()) return;
    QString whyNot;
    auto received = ReadChosenFile(path, whyNot);
    if (!received)
        TellNotOpened(ui.picture.window, QStringLiteral("放入脸部"), path, whyNot);
    else
        TakeFace(ui, std::move(received), *slot);
}

// A change made to one face: its layer rewritten, one step.
template <typename Change>
void ChangeFace(WindowParts& ui, FaceView* view, Change change) {
    FaceLayer layer = view->layer();
    change(layer);
    if (layer == view->layer()) return;
    view->setLayer(std::move(layer));
    ui.history->record();
}

void WireFace(WindowParts& ui, FaceView* view) {
    FaceControls& f = ui.face;
    MemeHistory& h = *ui.history;
    // Choosing a layer changes no meme: undo passes over it.
    QObject::connect(view, &FaceView::pressed, view, [&ui, &f, &h](FaceView* pressed) {
        MakeStickerCurrent(ui.sticker, nullptr);
        MakeFaceCurrent(f, pressed);
        h.settle();
    });
    QObject::connect(view, &FaceView::changed, view, [&h] { h.record(); });
    // Each notch shows in the undo step at once; notches in a run merge into that one step, and
    // a still wheel ends the run, so the next turn of it is a step of its own.
    QObject::connect(view, &FaceView::wheeled, view, [&h](FaceView*, bool threshold) {
        h.record(threshold ? MemeHistory::Gesture::FaceThreshold : MemeHistory::Gesture::FaceZoom);
    });
    QObject::connect(view, &FaceView::wheelRested, view, [&h] { h.settle(); });
    QObject::connect(view, &FaceView::menuRequested, view,
                     [&ui, &f](FaceView* v, const QPoint& at) {
                         MakeStickerCurrent(ui.sticker, nullptr);
                         MakeFaceCurrent(f, v);
                         f.menu->popup(v, at);
                     });
}

}  // namespace

std::vector<FaceLayer> ShownFaceSlots(const WindowParts& ui) {
    const PictureControls& p = ui.picture;
    const int row = p.templateList->shownRow();
    const QListWidgetItem* item = row >= 0 ? p.templateList->item(row) : nullptr;
    bool builtIn = false;
    const int index = item ? item->data(kCatalogIndexRole).toInt(&builtIn) : -1;
    const auto catalog = TemplateCatalog();
    if (!builtIn || index < 0 || std::size_t(index) >= catalog.size()) return {};
    const TemplateEntry& entry = catalog[std::size_t(index)];
    // A cropped or turned template no longer has its slots where the table says.
    const QSize picture(entry.pictureWidth, entry.pictureHeight);
    if (p.box->shownPicture().source.size() != picture) return {};
    std::vector<FaceLayer> slotFaces;
    for (const FaceSlot& slot : FaceSlotsOf(index))
        slotFaces.push_back(FaceForSlot(slot, picture, p.box->size(), QImage()));
    return slotFaces;
}

bool TakeDroppedFace(WindowParts& ui, const QMimeData* data, QPoint inWindow) {
    const auto slot = SlotAt(ShownFaceSlots(ui), QPointF(inWindow - ui.picture.box->pos()));
    if (!slot || !PictureArea(ui).contains(inWindow)) return false;
    // Over a slot the drop is the face's, even when it turns out no picture: a sticker was not
    // what the user aimed at.
    TakeFace(ui, ReadOfferedPicture(data), *slot);
    return true;
}

void HandOutFaceParts(WindowParts& ui, QWidget& window) {
    FaceControls& f = ui.face;
    f.window = &window;
    f.box = ui.picture.box;
    f.menu = new FaceMenu(&window);
    f.pictureArea = [&ui] { return PictureArea(ui); };
    f.layers = [&ui] { return LayerWidgets(ui.caption.captions, ui.sticker.stickers); };
    f.faceMade = [&ui](FaceView* view) { WireFace(ui, view); };
    // Another picture has none of the old one's slots: its faces go with it, in the same step.
    // The same template fitted or at its own size keeps them, scaled with the box.
    auto shown = std::move(ui.picture.pictureShown);
    ui.picture.pictureShown = [&ui, shown](const QRect& area) {
        RemoveFacesOutside(ui.face, ShownFaceSlots(ui));
        if (shown) shown(area);
    };
}

void WireFaces(WindowParts& ui) {
    FaceControls& f = ui.face;
    QMenu* menu = ui.picture.menu->menu();
    menu->addSeparator();
    QAction* put = menu->addAction(QStringLiteral("放入脸部…"));
    QAction* blackAndWhite = menu->addAction(QStringLiteral("脸部黑白"));
    blackAndWhite->setCheckable(true);
    // Where the menu was opened: a face put in goes to the slot there once every slot has one.
    auto menuAt = std::make_shared<QPoint>();
    QObject::connect(ui.picture.menu, &PictureMenu::aboutToShow, put,
                     [&ui, put, blackAndWhite, menuAt] {
                         *menuAt = ui.face.window->mapFromGlobal(QCursor::pos());
                         put->setEnabled(!ShownFaceSlots(ui).empty());
                         FaceView* face = MenuFace(ui, *menuAt);
                         blackAndWhite->setEnabled(face != nullptr);
                         blackAndWhite->setChecked(face && face->layer().blackAndWhite);
                     });
    QObject::connect(put, &QAction::triggered, put,
                     [&ui, menuAt] { OnPutFaceRequested(ui, *menuAt); });
    QObject::connect(blackAndWhite, &QAction::triggered, blackAndWhite, [&ui, menuAt](bool on) {
        if (FaceView* face = MenuFace(ui, *menuAt))
            ChangeFace(ui, face, [on](FaceLayer& l) { l.blackAndWhite = on; });
    });

    FaceMenu* m = f.menu;
    QObject::connect(m, &FaceMenu::blackAndWhiteToggled, m, [&ui](FaceView* v, bool on) {
        ChangeFace(ui, v, [on](FaceLayer& l) { l.blackAndWhite = on; });
    });
    QObject::connect(m, &FaceMenu::removeRequested, m, [&ui](FaceView* v) {
        RemoveFace(ui.face, v);
        ui.history->record();
    });
}

}  // namespace qc
