#include "caption/caption_handlers.h"

#include <QCheckBox>
#include <algorithm>
#include <cmath>
#include <optional>

#include "caption/caption_placement.h"
#include "caption/color_picker.h"
#include "caption/font_chooser.h"
#include "caption/font_description.h"
#include "caption/trans_label.h"
#include "convert/gbk.h"
#include "convert/number_text.h"
#include "shell/controls.h"
#include "shell/edit_box.h"
#include "shell/main_window.h"
#include "shell/picture_area.h"
#include "shell/program_state.h"
#include "shell/slider_bar.h"

namespace qc {
namespace {

// A double cut toward zero, keeping the low 32 bits as integer properties take them.
std::int32_t ToProperty(double value) {
    return LowBits32(TruncateToInteger(value));
}

QString NumberText(std::int32_t value) {
    return QString::fromStdString(IntegerToText(value));
}

// The number typed into a size editor, clamped to its slider's range; none when the text does
// not start with a number.
std::optional<std::int32_t> TypedSide(const EditBox& edit, const SliderBar& slider) {
    const std::optional<double> typed = LeadingNumber(GbkFromUtf8(edit.text().toStdString()));
    if (!typed || std::isnan(*typed)) return std::nullopt;
    // Clamped before it is cut, so a huge number gives the largest side, not its low bits.
    return ToProperty(std::clamp(*typed, double(slider.minimum()), double(slider.maximum())));
}

// A size editor confirmed: the typed side applies to the caption and the slider; text without a
// number puts back the side the caption has.
void ApplyTypedSide(EditBox& edit, SliderBar& slider, int current, void (TransLabel::*resize)(int),
                    TransLabel& caption) {
    const std::optional<std::int32_t> side = TypedSide(edit, slider);
    const int applied = side ? *side : current;
    slider.setPosition(applied);
    (caption.*resize)(applied);
    if (edit.text() != NumberText(applied)) edit.writeText(NumberText(applied));
}

}  // namespace

void OnCaptionTextChanged(Controls& ui) {
    ui.caption->setCaptionText(ui.captionEdit->captionText());
}

void OnBoldClicked(Controls& ui) {
    const int bold = ui.boldCheck->isChecked() ? 1 : 0;
    ui.caption->setFontDescription(WithBold(ui.caption->fontDescription(), bold));
}

void OnFontSizeSliderMoved(Controls& ui) {
    const std::int32_t points = ToProperty(100.0 - ui.fontSizeSlider->position());
    const int dpi = ScreenDotsPerInch();
    // The size already shown stays as it is: a click on the thumb changes nothing.
    const auto& current = ui.caption->fontDescription();
    if (current && current->height < 0 && HeightToPoints(current->height, dpi) == points) return;
    ui.caption->setFontDescription(WithSize(current, points, dpi));
}

void OnCaptionColourChanged(Controls& ui) {
    ui.caption->setTextColour(ui.colorPicker->colour());
}

void OnFontButtonClicked(Controls& ui) {
    // Cancel leaves the caption as it was; a confirmed choice becomes its whole font.
    if (!ui.fontChooser->open(ui.window)) return;
    CaptionFont& font = ui.state->captionFont;
    const FontChooser& chooser = *ui.fontChooser;
    font.size = chooser.fontSize();
    font.bold = chooser.bold() ? 1 : 0;
    font.italic = chooser.italic() ? 1 : 0;
    font.underline = chooser.underline() ? 1 : 0;
    font.strikeout = chooser.strikeout() ? 1 : 0;
    font.name.reset();
    if (!chooser.fontName().empty()) font.name = chooser.fontName();
    ui.caption->setFontDescription(DescriptionFromCaptionFont(font, ScreenDotsPerInch()));
}

void OnCaptionWidthSliderMoved(Controls& ui) {
    const int p = ui.captionWidthSlider->position();
    ui.caption->setCaptionWidth(p);
    ui.captionWidthEdit->writeText(NumberText(p));
}

void OnCaptionHeightSliderMoved(Controls& ui) {
    const int p = ui.captionHeightSlider->position();
    ui.caption->setCaptionHeight(p);
    ui.captionHeightEdit->writeText(NumberText(p));
}

void OnCaptionWidthEdited(Controls& ui) {
    ApplyTypedSide(*ui.captionWidthEdit, *ui.captionWidthSlider, ui.caption->width(),
                   &TransLabel::setCaptionWidth, *ui.caption);
}

void OnCaptionHeightEdited(Controls& ui) {
    ApplyTypedSide(*ui.captionHeightEdit, *ui.captionHeightSlider, ui.caption->height(),
                   &TransLabel::setCaptionHeight, *ui.caption);
}

void OnCaptionPressed(Controls& ui, int x, int y, int) {
    DragState& drag = ui.state->dragState;
    drag.pressX = x;
    drag.pressY = y;
    ui.window->grabMouse();
    drag.dragging = true;
}

void OnWindowMouseMoved(Controls& ui, int x, int y, int) {
    const DragState& drag = ui.state->dragState;
    if (!drag.dragging) return;
    // From the pointer and the press offset alone, so fast moves never make the caption drift;
    // held where part of its text stays over the picture area, so it can always be found again.
    const QPoint wanted(ToProperty(double(x) - drag.pressX), ToProperty(double(y) - drag.pressY));
    const QPoint place = ClampCaptionPlace(*ui.caption, wanted, PictureArea(ui));
    ui.caption->setCaptionLeft(place.x());
    ui.caption->setCaptionTop(place.y());
}

void OnWindowLeftReleased(Controls& ui, int, int, int) {
    ui.window->releaseMouse();
    ui.state->dragState.dragging = false;
}

}  // namespace qc
