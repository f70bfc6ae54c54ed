/*
 * Copies every control's share of the meme into a MemeState, writes one back into the controls,
 * and compares two states, either fully or only in what an export shows. CaptureMeme, ApplyMeme
 * and operator== go over the same fields, so a field added to MemeState needs a line in each of
 * the three.
 */
#include "shell/meme_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include "caption/caption_set.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "picture/list_box.h"
#include "picture/user_templates.h"
#include "shell/window_parts.h"

namespace qc {

bool MemeState::operator==(const MemeState& o) const {
    // Pictures compare with sameAs; every other field must match too, so a mere slider move or a
    // change of current caption makes two states unequal.
    return picture.sameAs(o.picture) && box == o.box && zoom == o.zoom &&
           templateFile == o.templateFile && widthReadout == o.widthReadout &&
           heightReadout == o.heightReadout && captions == o.captions && current == o.current &&
           editorText == o.editorText && font == o.font && boldChecked == o.boldChecked &&
           pickerColour == o.pickerColour && sizePosition == o.sizePosition &&
           widthPosition == o.widthPosition && heightPosition == o.heightPosition &&
           widthText == o.widthText && heightText == o.heightText;
}

bool SameExport(const MemeState& a, const MemeState& b) {
    // Only these three fields count; the current caption, editors, sliders, readouts, zoom and
    // template file are ignored.
    return a.picture.sameAs(b.picture) && a.box == b.box && a.captions == b.captions;
}

MemeState CaptureMeme(WindowParts& ui) {
    const PictureControls& p = ui.picture;
    const CaptionControls& c = ui.caption;
    MemeState s;
    s.picture = p.box->shownPicture();
    s.box = p.box->geometry();
    s.zoom = p.box->zoomScale();
    // Without user templates the file stays empty, which ApplyMeme turns back into no shown row.
    if (p.userTemplates) s.templateFile = p.userTemplates->fileOfRow(p.templateList->shownRow());
    s.widthReadout = p.widthReadout->text();
    s.heightReadout = p.heightReadout->text();
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
        const TransLabel& label = *c.captions[i];
        s.captions.push_back({label.geometry(), label.captionText(), label.style()});
        // If no caption is the current label, current stays 0.
        if (&label == c.label) s.current = i;
    }
    s.editorText = c.editor->captionText();
    s.font = *c.font;
    s.boldChecked = c.boldCheck->isChecked();
    s.pickerColour = c.colorPicker->colour();
    s.sizePosition = c.sizeSlider->position();
    s.widthPosition = c.widthSlider->position();
    s.heightPosition = c.heightSlider->position();
    s.widthText = c.widthEdit->text();
    s.heightText = c.heightEdit->text();
    return s;
}

static void WriteQuietly(EditBox& edit, const QString& text) {
    const QSignalBlocker quiet(&edit);
    edit.setText(text);
}

void ApplyMeme(WindowParts& ui, const MemeState& s) {
    PictureControls& p = ui.picture;
    CaptionControls& c = ui.caption;
    // The picture is only shown again when it differs, so undoing a caption edit leaves the shown
    // picture untouched.
    if (!p.box->shownPicture().sameAs(s.picture)) p.box->showPicture(s.picture);
    p.box->setGeometry(s.box);
    p.box->setZoomScale(s.zoom);
    p.widthReadout->setText(s.widthReadout);
    p.heightReadout->setText(s.heightReadout);
    // Highlighted again only where that template is still listed and not hidden by a search.
    p.templateList->setShownRow(p.userTemplates ? p.userTemplates->rowOfFile(s.templateFile) : -1);

    // Captions are alike but for what they hold, so the ones kept are simply rewritten in order.
    KeepCaptionCount(c, s.captions.size());
    for (std::size_t i = 0; i < s.captions.size(); ++i) {
        const MemeState::Caption& saved = s.captions[i];
        TransLabel& label = *c.captions[i];
        label.setStyle(saved.style);
        label.setCaptionText(saved.text);
        label.setCaptionLeft(saved.geometry.left());
        label.setCaptionTop(saved.geometry.top());
        label.setCaptionWidth(saved.geometry.width());
        label.setCaptionHeight(saved.geometry.height());
    }
    // A saved index past the last caption picks the last one.
    c.label = c.captions[std::min(s.current, c.captions.size() - 1)];
    MarkCurrentCaption(c);
    // Only a real change: rewriting the editor would empty its own undo for nothing.
    if (c.editor->captionText() != s.editorText) {
        const QSignalBlocker quiet(c.editor);
        c.editor->setPlainText(s.editorText);
    }
    *c.font = s.font;
    c.boldCheck->setChecked(s.boldChecked);
    c.colorPicker->setColour(s.pickerColour);
    c.sizeSlider->setPosition(s.sizePosition);
    c.widthSlider->setPosition(s.widthPosition);
    c.heightSlider->setPosition(s.heightPosition);
    // The width and height edit boxes have their signals blocked while the text is set, so their
    // own handlers do not run.
    WriteQuietly(*c.widthEdit, s.widthText);
    WriteQuietly(*c.heightEdit, s.heightText);
}

}  // namespace qc
