#include "picture/picture_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/limits.h"
#include "meme/zoom_rule.h"
#include "picture/crop_overlay.h"
#include "picture/file_drop.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_controls.h"
#include "picture/picture_handlers.h"
#include "picture/picture_intake.h"
#include "picture/picture_menu.h"
#include "picture/picture_offer.h"
#include "picture/picture_view.h"

namespace qc {
namespace {

// The box at `size` and scrolled by `offset`; zooming goes on from the picture's own size times
// `factor`.
void SetBoxSize(PictureControls& ui, QPoint offset, Extent size, double factor) {
    PictureBox* box = ui.box;
    const DecodedPicture& picture = box->decodedPicture();
    box->setBoxWidth(size.width);
    box->setBoxHeight(size.height);
    box->setZoomScale({{picture.width(), picture.height()}, factor, {box->width(), box->height()}});
    ScrollPictureTo(ui, offset);
    RefreshSizeReadouts(ui);
    AnnounceNewPicture(ui);
}

// Why the file could not be shown, in words the user can act on; empty when it was shown.
QString OpenFile(PictureControls& ui, const QString& path) {
    QString whyNot;
    auto picture = ReadChosenFile(path, whyNot);
    if (picture) TakeDecodedPicture(ui, picture->bytes, std::move(picture->picture));
    return whyNot;
}

// A turn or crop that could not be made (memory ran out); the picture stays as it was.
void TellNotEdited(PictureControls& ui, const QString& title, const QString& text) {
    auto* message = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, ui.window);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}

// The picture after an edit of its own (a turn, a crop) in the box at `size`, zooming on by
// `zoom`. The file no longer describes it: exports and 保存为模板… take the pixels, and no
// template row stands for it.
void ShowEditedPicture(PictureControls& ui, DecodedPicture edited, QSize size, ZoomScale zoom) {
    PictureBox* box = ui.box;
    box->assignDecoded(QByteArray(), std::move(edited));
    box->setBoxWidth(size.width());
    box->setBoxHeight(size.height());
    box->setZoomScale(zoom);
    RefreshSizeReadouts(ui);
    if (ui.templateList) ui.templateList->setShownRow(-1);
    AnnounceNewPicture(ui);
}

}  // namespace

void TellNotOpened(QWidget* parent, const QString& title, const QString& path,
                   const QString& whyNot) {
    auto* box = new QMessageBox(QMessageBox::Warning, title,
                                QStringLiteral("无法打开“%1”。").arg(QFileInfo(path).fileName()),
                                QMessageBox::Ok, parent);
    box->setInformativeText(whyNot);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void OnPastePicture(PictureControls& ui) {
    TakeOfferedPicture(ui, ClipboardData());
}

void OnOpenPicture(PictureControls& ui) {
    const QString path = ui.menu->chooseFile(ui.window);
    if (path.isEmpty()) return;
    // Shown the way a dropped file is; unlike a drop, which may be a stray, the user asked for
    // this file and hears why it did not open. The picture shown stays.
    const QString reason = OpenFile(ui, path);
    if (!reason.isEmpty()) TellNotOpened(ui.window, QStringLiteral("打开图片"), path, reason);
}

void OnFitPictureToArea(PictureControls& ui) {
    if (!ui.box->hasPicture()) return;
    const DecodedPicture& picture = ui.box->decodedPicture();
    const QRect area = ui.pictureArea();
    // The box goes back to its home corner, unscrolled: the room is what lies beyond it.
    const QPoint place(std::max(ui.home.x(), area.left()), std::max(ui.home.y(), area.top()));
    const Extent room{area.right() - place.x() + 1, area.bottom() - place.y() + 1};
    const Extent fit = FitInside({picture.width(), picture.height()}, room);
    // One side fills the room exactly, the other is rounded down: the filling side's ratio is the
    // true zoom factor.
    const double factor =
        std::max(double(fit.width) / picture.width(), double(fit.height) / picture.height());
    SetBoxSize(ui, ui.home - place, fit, factor);
}

void OnShowOriginalSize(PictureControls& ui) {
    if (!ui.box->hasPicture()) return;
    const DecodedPicture& picture = ui.box->decodedPicture();
    SetBoxSize(ui, ScrollOffset(ui), {picture.width(), picture.height()}, 1.0);
}

void OnTurnPicture(PictureControls& ui, PictureTurn turn) {
    PictureBox* box = ui.box;
    if (!box->hasPicture()) return;
    auto turned = TurnPicture(box->decodedPicture(), turn);
    if (!turned) {
        TellNotEdited(ui, QStringLiteral("旋转图片"),
                      QStringLiteral("内存不足，无法旋转或翻转这张图片。"));
        return;
    }
    const bool swap = turn == PictureTurn::Left90 || turn == PictureTurn::Right90;
    ZoomScale zoom = box->zoomScale();
    // Zooming goes on from the turned picture's size, at the same factor.
    if (swap) {
        std::swap(zoom.base.width, zoom.base.height);
        std::swap(zoom.shown.width, zoom.shown.height);
    }
    ShowEditedPicture(ui, std::move(turned.value()), swap ? box->size().transposed() : box->size(),
                      zoom);
}

bool CropPictureToBox(PictureControls& ui, const QRect& inBox) {
    PictureBox* box = ui.box;
    if (!box->hasPicture() || inBox.isEmpty() || box->width() <= 0 || box->height() <= 0)
        return false;
    const DecodedPicture& picture = box->decodedPicture();
    // The box's pixels are the picture's stretched: each edge to the nearest picture pixel.
    const auto toPicture = [](int at, int pictureSide, int boxSide) {
        return int(std::lround(double(at) * pictureSide / boxSide));
    };
    const int left = toPicture(inBox.left(), picture.width(), box->width());
    const int top = toPicture(inBox.top(), picture.height(), box->height());
    const int right =
        std::max(left + 1, toPicture(inBox.left() + inBox.width(), picture.width(), box->width()));
    const int bottom =
        std::max(top + 1, toPicture(inBox.top() + inBox.height(), picture.height(), box->height()));
    auto cropped = CropPicture(picture, left, top, right - left, bottom - top);
    if (!cropped) {
        TellNotEdited(ui, QStringLiteral("裁剪图片"),
                      QStringLiteral("内存不足，无法裁剪这张图片。"));
        return false;
    }
    const ZoomScale zoom{{cropped->width(), cropped->height()},
                         box->zoomScale().factor,
                         {inBox.width(), inBox.height()}};
    // What lay at the rectangle's corner now lies at the box's: the captions move with it.
    if (ui.pictureMoved) ui.pictureMoved(-inBox.topLeft());
    ShowEditedPicture(ui, std::move(cropped.value()), inBox.size(), zoom);
    return true;
}

void OnCropRequested(PictureControls& ui, std::function<void()> cropped) {
    if (!ui.box->hasPicture()) return;
    // Asked again while choosing (the menu opens over the overlay too): the crop under way stays.
    for (const CropOverlay* open : ui.box->parentWidget()->findChildren<CropOverlay*>())
        if (open->isVisible()) return;
    auto* overlay = new CropOverlay(ui.box, ui.pictureArea());
    QObject::connect(overlay, &CropOverlay::applied, ui.window, [&ui, cropped](const QRect& inBox) {
        if (CropPictureToBox(ui, inBox) && cropped) cropped();
    });
}

void OnPictureMenuShown(PictureControls& ui) {
    PictureMenu* menu = ui.menu;
    menu->pasteAction()->setEnabled(OffersAnyPicture(ClipboardData()));
    const bool picture = ui.box->hasPicture();
    menu->fitAction()->setEnabled(picture);
    menu->originalSizeAction()->setEnabled(picture);
    menu->rotateMenu()->menuAction()->setEnabled(picture);
    menu->flipMenu()->menuAction()->setEnabled(picture);
    menu->cropAction()->setEnabled(picture);
}

}  // namespace qc
