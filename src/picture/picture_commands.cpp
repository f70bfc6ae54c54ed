#include "picture/picture_commands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "picture/drop_target.h"
#include "picture/picture_box.h"
#include "picture/picture_handlers.h"
#include "picture/picture_menu.h"
#include "picture/picture_offer.h"
#include "picture/zoom_rule.h"
#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/picture_area.h"

namespace qc {
namespace {

const QMimeData* ClipboardData() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

void SetBoxSize(Controls& ui, QPoint place, Extent size) {
    PictureBox* box = ui.pictureBox;
    box->setBoxLeft(place.x());
    box->setBoxTop(place.y());
    box->setBoxWidth(size.width);
    box->setBoxHeight(size.height);
    RefreshSizeReadouts(ui);
    BringCaptionOntoNewPicture(ui);
}

}  // namespace

void OnPastePicture(Controls& ui) {
    TakeOfferedPicture(ui, ClipboardData());
}

void OnOpenPicture(Controls& ui) {
    const QString path = ui.pictureMenu->chooseFile(ui.window);
    if (path.isEmpty()) return;
    // Through the drop object's own event, so an opened file is shown exactly as a dropped one.
    emit ui.dropTarget->fileReceived(DroppedFileText({path}));
}

void OnFitPictureToArea(Controls& ui) {
    if (!ui.pictureBox->hasPicture()) return;
    const DecodedPicture& picture = ui.pictureBox->decodedPicture();
    const QRect area = PictureArea(ui);
    // The box keeps the corner the zoom buttons give it, unless that lies outside the area.
    const QPoint place(std::max(5, area.left()), std::max(16, area.top()));
    const Extent room{area.right() - place.x() + 1, area.bottom() - place.y() + 1};
    SetBoxSize(ui, place, FitInside({picture.width(), picture.height()}, room));
}

void OnShowOriginalSize(Controls& ui) {
    if (!ui.pictureBox->hasPicture()) return;
    const DecodedPicture& picture = ui.pictureBox->decodedPicture();
    SetBoxSize(ui, ui.pictureBox->pos(), {picture.width(), picture.height()});
}

void OnPictureMenuShown(Controls& ui) {
    PictureMenu* menu = ui.pictureMenu;
    menu->pasteAction()->setEnabled(OffersAnyPicture(ClipboardData()));
    const bool picture = ui.pictureBox->hasPicture();
    menu->fitAction()->setEnabled(picture);
    menu->originalSizeAction()->setEnabled(picture);
}

}  // namespace qc
