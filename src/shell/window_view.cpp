/*
 * Captures and restores what the window shows beside the meme. ViewOfWindow reads the controls
 * into a WindowView. ShowMeme writes a Meme and a WindowView back in a fixed order: the picture
 * box and the template highlight, then caption, sticker and face widgets brought to the meme's
 * layer counts, then their stacking, then the caption editors. The edit boxes and the caption
 * editor are written with their signals blocked.
 */
#include "shell/window_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include "caption/caption_set.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "face/face_set.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/user_templates.h"
#include "shell/meme_of_window.h"
#include "shell/window_parts.h"
#include "sticker/sticker_set.h"
#include "sticker/sticker_view.h"

namespace qc {

WindowView ViewOfWindow(WindowParts& ui) {
    const PictureControls& p = ui.picture;
    const CaptionControls& c = ui.caption;
    WindowView v;
    v.boxPlace = p.box->pos();
    // Without the user's templates, templateFile stays empty.
    if (p.userTemplates) v.templateFile = p.userTemplates->fileOfRow(p.templateList->shownRow());
    v.widthReadout = p.widthReadout->text();
    v.heightReadout = p.heightReadout->text();
    v.editorText = c.editor->captionText();
    // c.font points at the program-wide caption font, and the view keeps a copy of its value.
    v.font = *c.font;
    v.boldChecked = c.boldCheck->isChecked();
    v.pickerColour = c.colorPicker->colour();
    v.sizePosition = c.sizeSlider->position();
    v.widthPosition = c.widthSlider->position();
    v.heightPosition = c.heightSlider->position();
    v.widthText = c.widthEdit->text();
    v.heightText = c.heightEdit->text();
    return v;
}

// The blocker stops setText from firing the box's handlers, and it releases the signals when it
// goes out of scope.
static void WriteQuietly(EditBox& edit, const QString& text) {
    const QSignalBlocker quiet(&edit);
    edit.setText(text);
}

void ShowMeme(WindowParts& ui, const Meme& meme, const WindowView& v) {
    PictureControls& p = ui.picture;
    CaptionControls& c = ui.caption;
    // The picture is shown again only when it differs, so undoing a caption change leaves the
    // picture as it is.
    if (!p.box->shownPicture().sameAs(meme.picture)) p.box->showPicture(meme.picture);
    // The box goes back to the scrolled place kept in the view, at the size the meme records.
    p.box->setGeometry(QRect(v.boxPlace, meme.box));
    p.box->setZoomScale(meme.zoom);
    p.widthReadout->setText(v.widthReadout);
    p.heightReadout->setText(v.heightReadout);
    // Highlighted again only where that template is still listed and not hidden by a search.
    p.templateList->setShownRow(p.userTemplates ? p.userTemplates->rowOfFile(v.templateFile) : -1);

    // Captions and stickers are alike but for what they hold, so the ones kept are simply
    // rewritten in order; they lie over the picture box, wherever it is scrolled to. Then they
    // stack as the meme's layers do, where the layers lay among the other controls.
    QWidget* ceiling = LayersCeiling(LayerWidgets(c.captions, ui.sticker.stickers));
    // For example, layers [caption, sticker, caption, face] give a count of 2, one sticker and one
    // face.
    std::size_t count = 0;
    std::vector<StickerLayer> stickers;
    std::vector<FaceLayer> faces;
    for (const MemeLayer& layer : meme.layers) {
        if (const auto* face = std::get_if<FaceLayer>(&layer)) faces.push_back(*face);
        count += std::holds_alternative<CaptionLayer>(layer);
        if (const auto* sticker = std::get_if<StickerLayer>(&layer)) {
            stickers.push_back(*sticker);
            // Sticker rectangles in the meme are relative to the box, and this moves them into
            // window coordinates: with the box at (5,16), a rectangle at (10,10) lands at (15,26).
            stickers.back().rect.translate(v.boxPlace);
        }
    }
    // The widget counts are brought to the meme's counts here, before the loop below indexes into
    // them.
    KeepCaptionCount(c, count);
    KeepStickers(ui.sticker, stickers);
    KeepFaces(ui.face, faces);
    std::vector<QWidget*> order;
    std::size_t index = 0;
    for (std::size_t i = 0; i < meme.layers.size(); ++i) {
        if (std::holds_alternative<StickerLayer>(meme.layers[i]))
            order.push_back(ui.sticker.stickers[order.size() - index]);
        const auto* caption = std::get_if<CaptionLayer>(&meme.layers[i]);
        if (!caption) continue;
        TransLabel& label = *c.captions[index];
        order.push_back(&label);
        // When the current layer is a caption, its label becomes the one the caption controls act
        // on.
        if (i == meme.current) c.label = &label;
        ++index;
        const QRect place = caption->rect.translated(v.boxPlace);
        label.setStyle(caption->style);
        label.setCaptionText(caption->text);
        label.setCaptionLeft(place.left());
        label.setCaptionTop(place.top());
        label.setCaptionWidth(place.width());
        label.setCaptionHeight(place.height());
    }
    // When current is past the layers, for example because it names no layer, the last caption
    // becomes current.
    if (meme.current >= meme.layers.size()) c.label = c.captions.back();
    // The ceiling was taken before the widget counts changed, so the rebuilt layers stack where
    // the old ones lay among the other controls.
    StackLayers(ceiling, order);
    MarkCurrentCaption(c);
    // Only a real change: rewriting the editor would empty its own undo for nothing.
    if (c.editor->captionText() != v.editorText) {
        const QSignalBlocker quiet(c.editor);
        c.editor->setPlainText(v.editorText);
    }
    *c.font = v.font;
    c.boldCheck->setChecked(v.boldChecked);
    c.colorPicker->setColour(v.pickerColour);
    c.sizeSlider->setPosition(v.sizePosition);
    c.widthSlider->setPosition(v.widthPosition);
    c.heightSlider->setPosition(v.heightPosition);
    // The width and height boxes are written with their signals blocked, so setting their text
    // fires none of their handlers.
    WriteQuietly(*c.widthEdit, v.widthText);
    WriteQuietly(*c.heightEdit, v.heightText);
}

}  // namespace qc
