#include "picture/picture_commands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "picture/drop_target.h"
#include "picture/picture_box.h"
#include "picture/picture_controls.h"
#include "picture/picture_handlers.h"
#include "picture/picture_menu.h"
#include "picture/picture_offer.h"
#include "picture/zoom_rule.h"

namespace qc {
namespace {

const QMimeData* ClipboardData() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

void SetBoxSize(PictureControls& ui, QPoint place, Extent size) {
    PictureBox* box = ui.box;
    box->setBoxLeft(place.x());
    box->setBoxTop(place.y());
    box->setBoxWidth(size.width);
    box->setBoxHeight(size.height);
    RefreshSizeReadouts(ui);
    AnnounceNewPicture(ui);
}

}  // namespace

void OnPastePicture(PictureControls& ui) {
    TakeOfferedPicture(ui, ClipboardData());
}

void OnOpenPicture(PictureControls& ui) {
    const QString path = ui.menu->chooseFile(ui.window);
    if (path.isEmpty()) return;
    // Through the drop object's own event, so an opened file is shown exactly as a dropped one.
    emit ui.dropTarget->fileReceived({path});
}

void OnFitPictureToArea(PictureControls& ui) {
    if (!ui.box->hasPicture()) return;
    const DecodedPicture& picture = ui.box->decodedPicture();
    const QRect area = ui.pictureArea();
    // The box keeps the corner the zoom buttons give it, unless that lies outside the area.
    const QPoint place(std::max(ui.home.x(), area.left()), std::max(ui.home.y(), area.top()));
    const Extent room{area.right() - place.x() + 1, area.bottom() - place.y() + 1};
    SetBoxSize(ui, place, FitInside({picture.width(), picture.height()}, room));
}

void OnShowOriginalSize(PictureControls& ui) {
    if (!ui.box->hasPicture()) return;
    const DecodedPicture& picture = ui.box->decodedPicture();
    SetBoxSize(ui, ui.box->pos(), {picture.width(), picture.height()});
}

void OnPictureMenuShown(PictureControls& ui) {
    PictureMenu* menu = ui.menu;
    menu->pasteAction()->setEnabled(OffersAnyPicture(ClipboardData()));
    const bool picture = ui.box->hasPicture();
    menu->fitAction()->setEnabled(picture);
    menu->originalSizeAction()->setEnabled(picture);
}

}  // namespace qc
