#include "shell/meme_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "picture/list_box.h"
#include "shell/window_parts.h"

namespace qc {

bool MemeState::operator==(const MemeState& o) const {
    return picture.sameAs(o.picture) && box == o.box && templateRow == o.templateRow &&
           widthReadout == o.widthReadout && heightReadout == o.heightReadout &&
           caption == o.caption && text == o.text && editorText == o.editorText &&
           style == o.style && font == o.font && boldChecked == o.boldChecked &&
           pickerColour == o.pickerColour && sizePosition == o.sizePosition &&
           widthPosition == o.widthPosition && heightPosition == o.heightPosition &&
           widthText == o.widthText && heightText == o.heightText;
}

MemeState CaptureMeme(WindowParts& ui) {
    const PictureControls& p = ui.picture;
    const CaptionControls& c = ui.caption;
    MemeState s;
    s.picture = p.box->shownPicture();
    s.box = p.box->geometry();
    s.templateRow = p.templateList->selectedRow();
    s.widthReadout = p.widthReadout->text();
    s.heightReadout = p.heightReadout->text();
    s.caption = c.label->geometry();
    s.text = c.label->captionText();
    s.editorText = c.editor->captionText();
    s.style = c.label->style();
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

static void ShowTemplateRow(ListBox& list, int row) {
    const QSignalBlocker quiet(&list);
    if (row >= 0 && row < list.count()) {
        list.setCurrentRow(row);
    } else {
        list.clearSelection();
        list.setCurrentRow(-1);
    }
}

static void WriteQuietly(EditBox& edit, const QString& text) {
    const QSignalBlocker quiet(&edit);
    edit.setText(text);
}

void ApplyMeme(WindowParts& ui, const MemeState& s) {
    PictureControls& p = ui.picture;
    CaptionControls& c = ui.caption;
    if (!p.box->shownPicture().sameAs(s.picture)) p.box->showPicture(s.picture);
    p.box->setGeometry(s.box);
    p.widthReadout->setText(s.widthReadout);
    p.heightReadout->setText(s.heightReadout);
    ShowTemplateRow(*p.templateList, s.templateRow);

    TransLabel& label = *c.label;
    label.setStyle(s.style);
    label.setCaptionText(s.text);
    label.setCaptionLeft(s.caption.left());
    label.setCaptionTop(s.caption.top());
    label.setCaptionWidth(s.caption.width());
    label.setCaptionHeight(s.caption.height());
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
    WriteQuietly(*c.widthEdit, s.widthText);
    WriteQuietly(*c.heightEdit, s.heightText);
}

}  // namespace qc
