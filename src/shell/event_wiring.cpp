#include "shell/event_wiring.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <cstdlib>

#include "caption/caption_handlers.h"
#include "caption/caption_menu.h"
#include "caption/caption_placement.h"
#include "caption/caption_set.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "export/export_handlers.h"
#include "face/face_set.h"
#include "meme/font_description.h"
#include "picture/drop_target.h"
#include "picture/file_drop.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_commands.h"
#include "picture/picture_handlers.h"
#include "picture/picture_menu.h"
#include "picture/picture_offer.h"
#include "picture/picture_view.h"
#include "picture/picture_wheel.h"
#include "picture/screenshot.h"
#include "shell/caption_keys.h"
#include "shell/face_wiring.h"
#include "shell/group_box.h"
#include "shell/meme_history.h"
#include "shell/meme_of_window.h"
#include "shell/picture_area.h"
#include "shell/program_state.h"
#include "shell/sticker_wiring.h"
#include "shell/window_definition.h"
#include "shell/window_parts.h"
#include "sticker/sticker_set.h"
#include "sticker/sticker_view.h"

namespace qc {
namespace {

// One row of the table below: the handler runs in the sender's context, so it never outlives
// the control.
template <typename Sender, typename Signal, typename Handler>
void On(Sender* sender, Signal signal, Handler handler) {
    QObject::connect(sender, signal, sender, std::move(handler));
}

// A handler that takes only its part; what it did becomes one undo step (what it returns is not
// needed here).
template <typename Part, typename Returned>
auto AsUndoStep(Part& part, Returned (*handler)(Part&), MemeHistory& history) {
    return [&part, handler, &history] {
        handler(part);
        history.record();
    };
}

// Where the caption starts, as its row in the window definition gives it.
QRect CaptionHome() {
    for (const ControlDefinition& d : WindowDefinition())
        if (d.kind == ControlKind::TransLabel) return {d.left, d.top, d.width, d.height};
    return {};
}

// A caption, the first or one added later, wired the one way: shown only inside the picture
// area, picked up by a press, and answering both right-click menus.
void WireCaption(WindowParts& ui, TransLabel* label) {
    CaptionControls& c = ui.caption;
    MemeHistory& h = *ui.history;
    new PictureAreaClip(label, ui.pictureGroup);
    ui.picture.wheel->watch(label);
    // Choosing a caption changes no meme: undo passes over it.
    On(label, &TransLabel::leftButtonPressed, [&ui, &c, &h, label](int x, int y, int keys) {
        MakeStickerCurrent(ui.sticker, nullptr);
        MakeFaceCurrent(ui.face, nullptr);
        OnCaptionPressed(c, label, x, y, keys);
        h.settle();
    });
    // The picture area's menu first, so that over the text the caption's menu answers first.
    ui.picture.menu->watch(label);
    c.menu->watch(label);
}

// 添加文字 and 删除文字 in the picture area's menu too, where a user looks with no caption in
// reach.
void AddCaptionItemsToPictureMenu(WindowParts& ui) {
    CaptionControls& c = ui.caption;
    MemeHistory& h = *ui.history;
    QMenu* menu = ui.picture.menu->menu();
    menu->addSeparator();
    QAction* add = menu->addAction(QStringLiteral("添加文字"));
    QAction* remove = menu->addAction(QStringLiteral("删除文字"));
    On(add, &QAction::triggered, AsUndoStep(c, AddCaption, h));
    On(remove, &QAction::triggered, AsUndoStep(c, RemoveCurrentCaption, h));
    QObject::connect(ui.picture.menu, &PictureMenu::aboutToShow, remove,
                     [&c, remove] { remove->setEnabled(c.captions.size() > 1); });
}

}  // namespace

void HandOutParts(WindowParts& ui, QWidget& window, ProgramState& state) {
    const auto area = [&ui] { return PictureArea(ui); };
    PictureControls& picture = ui.picture;
    picture.window = &window;
    picture.menu = new PictureMenu(&window);
    picture.home = picture.box->pos();
    picture.pictureArea = area;
    // A new picture brings the captions onto it, so no export goes out without them.
    picture.pictureShown = [&ui](const QRect& shown) {
        for (TransLabel* caption : ui.caption.captions) BringCaptionOntoPicture(*caption, shown);
    };
    // Scrolling moves the captions with the picture: they belong to it, and exports take them
    // from their place over the box.
    picture.pictureMoved = [&ui](QPoint delta) {
        for (TransLabel* caption : ui.caption.captions) {
            caption->setCaptionLeft(caption->x() + delta.x());
            caption->setCaptionTop(caption->y() + delta.y());
        }
        for (StickerView* sticker : ui.sticker.stickers) sticker->moveBy(delta);
    };
    picture.wheel = new PictureWheel(&window);
    CaptionControls& caption = ui.caption;
    caption.window = &window;
    caption.font = &state.captionFont;
    caption.drag = &state.dragState;
    caption.pictureArea = area;
    caption.menu = new CaptionMenu(&window);
    caption.home = CaptionHome();
    caption.startText = caption.label->captionText();
    caption.captions = {caption.label};
    caption.pictureOnScreen = [&ui] {
        return ui.picture.box->geometry().intersected(PictureArea(ui));
    };
    ui.exports.meme = [&ui] { return MemeOfWindow(ui); };
    HandOutStickerParts(ui, window);
    HandOutFaceParts(ui, window);
    ui.document = new MemeDocument(&window);
    ui.history = new MemeHistory(ui, *ui.document, &window);
}

void WireEvents(WindowParts& ui) {
    PictureControls& p = ui.picture;
    CaptionControls& c = ui.caption;
    ExportControls& e = ui.exports;
    MemeHistory& h = *ui.history;
    // The main window's mouse moved and left released events come from MainWindow itself; the
    // release ends a drag and records it as one undo step. Presses come from each caption, wired
    // as it is made.
    c.captionMade = [&ui](TransLabel* label) { WireCaption(ui, label); };
    // Only the user selects: the program never writes the list's selection. Whatever was
    // selected, the copy and save buttons lose their outcome texts.
    On(p.templateList, &ListBox::itemSelectedEvent, [&p, &e, &h] {
        OnTemplateSelected(p);
        ResetExportButtons(e);
        h.record();
    });
    On(p.zoomInButton, &QPushButton::clicked, AsUndoStep(p, OnZoomIn, h));
    On(p.zoomOutButton, &QPushButton::clicked, AsUndoStep(p, OnZoomOut, h));
    // Each notch of Ctrl+wheel is a zoom step of its own; a scroll changes no meme.
    On(p.wheel, &PictureWheel::zoomRequested, [&p, &h](int steps, QPoint at) {
        for (int i = 0; i < std::abs(steps); ++i) {
            ZoomAround(p, steps > 0 ? ZoomDirection::In : ZoomDirection::Out, at);
            h.record();
        }
    });
    On(p.wheel, &PictureWheel::scrollRequested, [&p, &h](QPoint pixels) {
        ScrollPictureBy(p, pixels);
        h.settle();
    });
    On(p.dropTarget, &DropTarget::fileReceived, [&p, &h](const QStringList& paths) {
        OnFileReceived(p, paths);
        h.record();
    });
    On(p.dropTarget, &DropTarget::pictureDataReceived, [&p, &h](const QMimeData* data) {
        TakeOfferedPicture(p, data);
        h.record();
    });
    On(p.menu, &PictureMenu::openRequested, AsUndoStep(p, OnOpenPicture, h));
    On(p.menu, &PictureMenu::pasteRequested, AsUndoStep(p, OnPastePicture, h));
    // The screen's rectangle comes later, once the user has dragged it; it is a step as a paste is.
    On(p.menu, &PictureMenu::screenshotRequested,
       [&p, &h] { OnScreenshotRequested(p, [&h] { h.record(); }); });
    On(p.menu, &PictureMenu::fitRequested, AsUndoStep(p, OnFitPictureToArea, h));
    On(p.menu, &PictureMenu::originalSizeRequested, AsUndoStep(p, OnShowOriginalSize, h));
    On(p.menu, &PictureMenu::turnRequested, [&p, &h](PictureTurn turn) {
        OnTurnPicture(p, turn);
        h.record();
    });
    // The rectangle comes later, once the user has drawn it; applied, it is one step.
    On(p.menu, &PictureMenu::cropRequested, [&p, &h] { OnCropRequested(p, [&h] { h.record(); }); });
    On(p.menu, &PictureMenu::aboutToShow, [&p] { OnPictureMenuShown(p); });
    // Typing goes on one keystroke at a time; a run of it is one step.
    On(c.editor, &CaptionEditor::textChangedEvent, [&c, &h] {
        OnCaptionTextChanged(c);
        h.record(MemeHistory::Gesture::Typing);
    });
    On(c.boldCheck, &QCheckBox::clicked, AsUndoStep(c, OnBoldClicked, h));
    On(c.sizeSlider, &SliderBar::positionChangedEvent, [&c, &h] {
        OnFontSizeSliderMoved(c);
        h.recordSlider(*c.sizeSlider);
    });
    On(c.colorPicker, &ColorPicker::colourChanged, AsUndoStep(c, OnCaptionColourChanged, h));
    On(c.fontButton, &QPushButton::clicked, AsUndoStep(c, OnFontButtonClicked, h));
    On(c.widthSlider, &SliderBar::positionChangedEvent, [&c, &h] {
        OnCaptionWidthSliderMoved(c);
        h.recordSlider(*c.widthSlider);
    });
    On(c.heightSlider, &SliderBar::positionChangedEvent, [&c, &h] {
        OnCaptionHeightSliderMoved(c);
        h.recordSlider(*c.heightSlider);
    });
    // A size typed into an editor applies once the user confirms it, never half-typed.
    On(c.widthEdit, &QLineEdit::editingFinished, AsUndoStep(c, OnCaptionWidthEdited, h));
    On(c.heightEdit, &QLineEdit::editingFinished, AsUndoStep(c, OnCaptionHeightEdited, h));
    On(c.menu, &CaptionMenu::aboutToShow, [&c] { OnCaptionMenuShown(c); });
    On(c.menu, &CaptionMenu::outlineToggled, AsUndoStep(c, OnOutlineToggled, h));
    On(c.menu, &CaptionMenu::outlineColourRequested, [&c] { OnOutlineColourRequested(c); });
    On(c.menu, &CaptionMenu::outlineColourApplied, [&h] { h.record(); });
    On(c.menu, &CaptionMenu::outlineWidthPicked, [&c, &h](int width) {
        OnOutlineWidthPicked(c, width);
        h.record();
    });
    On(c.menu, &CaptionMenu::shadowToggled, AsUndoStep(c, OnShadowToggled, h));
    On(c.menu, &CaptionMenu::homeRequested, AsUndoStep(c, OnCaptionHomeRequested, h));
    On(c.menu, &CaptionMenu::addRequested, AsUndoStep(c, AddCaption, h));
    On(c.menu, &CaptionMenu::removeRequested, AsUndoStep(c, RemoveCurrentCaption, h));
    On(c.menu, &CaptionMenu::captionChosen, [&c, &h](TransLabel* label) {
        MakeCaptionCurrent(c, label);
        h.settle();
    });
    AddCaptionItemsToPictureMenu(ui);
    new CaptionKeys(ui);
    // The copy and save buttons and their keys: WireExports.
}

void InitialiseWindow(WindowParts& ui) {
    // A file dropped anywhere over the picture area goes to the picture box.
    ui.picture.dropTarget->bind(ui.pictureGroup);
    ui.picture.menu->bind(ui.pictureGroup);
    ui.picture.wheel->watch(ui.pictureGroup);
    ui.picture.wheel->watch(ui.picture.box);
    ui.caption.menu->bind(ui.caption.editor);
    WireCaption(ui, ui.caption.label);
    ShowCaptionSizeInEditors(ui.caption);
    // The size slider starts on the caption's size (12 points: 88), so its first step up is 13.
    const auto& font = ui.caption.label->fontDescription();
    ShowFontSizeOnSlider(ui.caption, font ? HeightToPoints(font->height, ScreenDotsPerInch()) : 0);
    // The box always stretches its picture; there is no other display mode to set.
    ui.caption.boldCheck->setChecked(true);
    // The window as it opens is where undo stops.
    ui.history->start();
}

}  // namespace qc
