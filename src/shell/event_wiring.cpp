#include "shell/event_wiring.h"

#include <QCheckBox>
#include <QPushButton>

#include "caption/caption_handlers.h"
#include "caption/caption_placement.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/font_description.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "export/export_handlers.h"
#include "picture/drop_target.h"
#include "picture/file_drop.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_commands.h"
#include "picture/picture_handlers.h"
#include "picture/picture_menu.h"
#include "picture/picture_offer.h"
#include "shell/group_box.h"
#include "shell/picture_area.h"
#include "shell/program_state.h"
#include "shell/window_parts.h"

namespace qc {
namespace {

// One row of the table below: the handler runs in the sender's context, so it never outlives
// the control.
template <typename Sender, typename Signal, typename Handler>
void On(Sender* sender, Signal signal, Handler handler) {
    QObject::connect(sender, signal, sender, std::move(handler));
}

// A handler that takes only its part.
template <typename Part>
auto Run(Part& part, void (*handler)(Part&)) {
    return [&part, handler] { handler(part); };
}

}  // namespace

void HandOutParts(WindowParts& ui, QWidget& window, ProgramState& state) {
    const auto area = [&ui] { return PictureArea(ui); };
    PictureControls& picture = ui.picture;
    picture.window = &window;
    picture.menu = new PictureMenu(&window);
    picture.home = picture.box->pos();
    picture.pictureArea = area;
    // A new picture brings the caption onto it, so no export goes out without its caption.
    picture.pictureShown = [&ui](const QRect& shown) {
        BringCaptionOntoPicture(*ui.caption.label, shown);
    };
    CaptionControls& caption = ui.caption;
    caption.window = &window;
    caption.font = &state.captionFont;
    caption.drag = &state.dragState;
    caption.pictureArea = area;
    ui.exports.box = picture.box;
}

void WireEvents(WindowParts& ui) {
    PictureControls& p = ui.picture;
    CaptionControls& c = ui.caption;
    ExportControls& e = ui.exports;
    // The main window's mouse moved and left released events come from MainWindow itself.
    On(c.label, &TransLabel::leftButtonPressed,
       [&c](int x, int y, int keys) { OnCaptionPressed(c, x, y, keys); });
    // Only the user selects: the program never writes the list's selection. Whatever was
    // selected, the copy and save buttons lose their outcome texts.
    On(p.templateList, &ListBox::itemSelectedEvent, [&p, &e] {
        OnTemplateSelected(p);
        ResetExportButtons(e);
    });
    On(p.zoomInButton, &QPushButton::clicked, Run(p, OnZoomIn));
    On(p.zoomOutButton, &QPushButton::clicked, Run(p, OnZoomOut));
    On(p.dropTarget, &DropTarget::fileReceived,
       [&p](const QStringList& paths) { OnFileReceived(p, paths); });
    On(p.dropTarget, &DropTarget::pictureDataReceived,
       [&p](const QMimeData* data) { TakeOfferedPicture(p, data); });
    On(p.menu, &PictureMenu::openRequested, Run(p, OnOpenPicture));
    On(p.menu, &PictureMenu::pasteRequested, Run(p, OnPastePicture));
    On(p.menu, &PictureMenu::fitRequested, Run(p, OnFitPictureToArea));
    On(p.menu, &PictureMenu::originalSizeRequested, Run(p, OnShowOriginalSize));
    On(p.menu, &PictureMenu::aboutToShow, Run(p, OnPictureMenuShown));
    On(c.editor, &CaptionEditor::textChangedEvent, Run(c, OnCaptionTextChanged));
    On(c.boldCheck, &QCheckBox::clicked, Run(c, OnBoldClicked));
    On(c.sizeSlider, &SliderBar::positionChangedEvent, Run(c, OnFontSizeSliderMoved));
    On(c.colorPicker, &ColorPicker::colourChanged, Run(c, OnCaptionColourChanged));
    On(c.fontButton, &QPushButton::clicked, Run(c, OnFontButtonClicked));
    On(c.widthSlider, &SliderBar::positionChangedEvent, Run(c, OnCaptionWidthSliderMoved));
    On(c.heightSlider, &SliderBar::positionChangedEvent, Run(c, OnCaptionHeightSliderMoved));
    // A size typed into an editor applies once the user confirms it, never half-typed.
    On(c.widthEdit, &QLineEdit::editingFinished, Run(c, OnCaptionWidthEdited));
    On(c.heightEdit, &QLineEdit::editingFinished, Run(c, OnCaptionHeightEdited));
    On(e.copyButton, &QPushButton::clicked, Run(e, OnCopyClicked));
    On(e.saveButton, &QPushButton::clicked, Run(e, OnSaveClicked));
}

void InitialiseWindow(WindowParts& ui) {
    // A file dropped anywhere over the picture area goes to the picture box.
    ui.picture.dropTarget->bind(ui.pictureGroup);
    ui.picture.menu->bind(ui.pictureGroup);
    ShowCaptionSizeInEditors(ui.caption);
    // The size slider starts on the caption's size (12 points: 88), so its first step up is 13.
    const auto& font = ui.caption.label->fontDescription();
    ShowFontSizeOnSlider(ui.caption, font ? HeightToPoints(font->height, ScreenDotsPerInch()) : 0);
    // The box always stretches its picture; there is no other display mode to set.
    ui.caption.boldCheck->setChecked(true);
}

}  // namespace qc
