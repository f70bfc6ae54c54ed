#include "picture/picture_handlers.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QString>

#include "convert/number_text.h"
#include "meme/zoom_rule.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_controls.h"
#include "picture/picture_view.h"
#include "picture/template_catalog.h"
#include "picture/template_rows.h"
#include "picture/user_template_commands.h"

namespace qc {

void RefreshSizeReadouts(PictureControls& ui) {
    const std::string width = IntegerToText(ui.box->width());
    const std::string height = IntegerToText(ui.box->height());
    ui.widthReadout->setText(QStringLiteral("图片宽度：") + QString::fromStdString(width));
    ui.heightReadout->setText(QStringLiteral("图片高度：") + QString::fromStdString(height));
}

void AnnounceNewPicture(PictureControls& ui) {
    KeepPictureInView(ui);
    if (ui.pictureShown) ui.pictureShown(ui.box->geometry() & ui.pictureArea());
}

void OnTemplateSelected(PictureControls& ui) {
    // The highlighted row, which the list keeps the same as the current one.
    const QList<QListWidgetItem*> selected = ui.templateList->selectedItems();
    if (selected.isEmpty()) return;
    const int row = ui.templateList->row(selected.front());
    // Rows are found by what they stand for: favourites and recent templates move up front.
    bool builtIn = false;
    const int index = selected.front()->data(kCatalogIndexRole).toInt(&builtIn);
    const auto catalog = TemplateCatalog();
    if (builtIn && index >= 0 && std::size_t(index) < catalog.size()) {
        const TemplateEntry& entry = catalog[std::size_t(index)];
        QFile file(QString::fromUtf8(entry.resource));
        ui.box->assignPicture(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        ui.box->setBoxWidth(entry.boxWidth);
        ui.box->setBoxHeight(entry.boxHeight);
        RefreshSizeReadouts(ui);
        ui.templateList->setShownRow(row);
        AnnounceNewPicture(ui);
    } else {
        ShowUserTemplate(ui, row);
    }
}

// The buttons zoom around the box's home corner: an unscrolled picture keeps its top-left there.
void OnZoomIn(PictureControls& ui) {
    ZoomAround(ui, ZoomDirection::In, ui.home);
}
void OnZoomOut(PictureControls& ui) {
    ZoomAround(ui, ZoomDirection::Out, ui.home);
}

}  // namespace qc
