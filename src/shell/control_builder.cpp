/*
 * Turns the window definition into live Qt controls. MakeControl maps each entry's kind to a new
 * object carrying the entry's start text, font, slider scale or background. BuildControls parents,
 * names, places and stacks these objects. Group boxes are built in a first pass and recorded by
 * name, so that in the second pass members naming them as parent can find them. Each entry's keep
 * callback hands its control to a field of WindowParts. The last steps (clipping to the picture
 * area and naming for screen readers) run only once every control exists.
 */
#include "shell/control_builder.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>

#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/font_chooser.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "meme/font_description.h"
#include "picture/drop_target.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/template_catalog.h"
#include "picture/template_rows.h"
#include "shell/accessible_names.h"
#include "shell/group_box.h"
#include "shell/picture_area.h"
#include "shell/window_definition.h"
#include "shell/window_parts.h"

namespace qc {
namespace {

QString StartText(const ControlDefinition& d) {
    // A definition with no text (a null pointer) starts with an empty string.
    return QString::fromUtf8(d.text ? d.text : "");
}

FontDescription DescriptionOf(const ControlFont& font) {
    FontDescription d;
    d.height = font.height;
    d.weight = font.weight;
    d.faceName = QString::fromUtf8(font.face);
    return d;
}

QLabel* MakeLabel(const ControlDefinition& d, QWidget* parent) {
    auto* label = new QLabel(StartText(d), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton* MakeButton(const ControlDefinition& d, QWidget* parent) {
    auto* button = new QPushButton(StartText(d), parent);
    button->setAutoDefault(false);
    // Only a button whose entry names a face gets its own font; the others keep the one they
    // inherit.
    if (d.font.face) button->setFont(MakeFont(DescriptionOf(d.font)));
    return button;
}

SliderBar* MakeSlider(const ControlDefinition& d, QWidget* parent) {
    const SliderScale& scale = d.scale;
    auto* slider = new SliderBar(scale.vertical ? Qt::Vertical : Qt::Horizontal, parent);
    // Arrow keys move by one and page keys by five, with a tick at every value.
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickInterval(1);
    slider->setRange(scale.minimum, scale.maximum);
    if (scale.vertical) {
        // Minimum at the top: the up arrow moves the thumb up and the value down.
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
        slider->setTickPosition(QSlider::TicksRight);
    } else {
        slider->setTickPosition(QSlider::TicksBelow);
    }
    // Set last, once the range the start must lie in is in place.
    slider->setPosition(scale.start);
    return slider;
}

EditBox* MakeEditBox(const ControlDefinition& d, QWidget* parent) {
    auto* edit = new EditBox(parent);
    // Signals are blocked while the start text goes in, so the text is set without the edit box
    // emitting the change signals that typing would.
    const QSignalBlocker blocker(edit);
    edit->setText(StartText(d));
    return edit;
}

CaptionEditor* MakeCaptionEditor(const ControlDefinition& d, QWidget* parent) {
    auto* editor = new CaptionEditor(parent);
    const QSignalBlocker blocker(editor);
    editor->setPlainText(StartText(d));
    return editor;
}

ListBox* MakeTemplateList(QWidget* parent) {
    auto* list = new ListBox(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    // Every row is the font's height plus 5 pixels. With uniform sizes the view need not measure
    // each row.
    const int rowHeight = list->fontMetrics().height() + 5;
    int index = 0;
    for (const TemplateEntry& entry : TemplateCatalog()) {
        auto* item = new QListWidgetItem(QString::fromUtf8(entry.itemText), list);
        item->setSizeHint(QSize(0, rowHeight));
        // Stores the entry's position in TemplateCatalog, so a row maps back to its template by
        // its data, not by its row number.
        item->setData(kCatalogIndexRole, index++);
    }
    return list;
}

GroupBox* MakeGroupBox(const ControlDefinition& d, QWidget* parent) {
    auto* group = new GroupBox(StartText(d), parent);
    // An invalid colour keeps the style's own background.
    if (d.background.isValid()) {
        QPalette palette = group->palette();
        palette.setColor(QPalette::Window, d.background);
        group->setPalette(palette);
    }
    return group;
}

TransLabel* MakeCaption(const ControlDefinition& d, QWidget* parent) {
    auto* caption = new TransLabel(parent);
    caption->setCaptionText(StartText(d));
    caption->setFontDescription(DescriptionOf(d.font));
    return caption;
}

QObject* MakeControl(const ControlDefinition& d, QWidget* parent) {
    switch (d.kind) {
        case ControlKind::Label:
            return MakeLabel(d, parent);
        case ControlKind::LegendLabel:
            return new LegendLabel(StartText(d), parent);
        case ControlKind::Button:
            return MakeButton(d, parent);
        case ControlKind::CheckBox:
            return new QCheckBox(StartText(d), parent);
        case ControlKind::EditBox:
            return MakeEditBox(d, parent);
        case ControlKind::CaptionEditor:
            return MakeCaptionEditor(d, parent);
        case ControlKind::ListBox:
            // The entry's text is not used: the rows come from the template catalog.
            return MakeTemplateList(parent);
        case ControlKind::SliderBar:
            return MakeSlider(d, parent);
        case ControlKind::PicBox:
            return new PictureBox(parent);
        case ControlKind::GroupBox:
            return MakeGroupBox(d, parent);
        case ControlKind::TransLabel:
            return MakeCaption(d, parent);
        case ControlKind::ColorPicker:
            return new ColorPicker(parent);
        case ControlKind::CommonDlg:
            return new FontChooser(parent);
        case ControlKind::DropTarget:
            return new DropTarget(parent);
    }
    return nullptr;
}

}  // namespace

void BuildControls(QWidget* window, WindowParts& parts) {
    const auto definition = WindowDefinition();
    QHash<QString, QWidget*> parents;
    // Parents (the group boxes) come after their members in stacking order, so build them first.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ControlDefinition& d : definition) {
            const bool isGroup = d.kind == ControlKind::GroupBox;
            // Pass 0 builds only group boxes, pass 1 only the rest.
            if ((pass == 0) != isGroup) continue;
            // Only groups built in pass 0 are in the table. A group naming another group as its
            // parent finds it only if that group came earlier in the definition.
            QWidget* parent = d.parent ? parents.value(QString::fromUtf8(d.parent)) : window;
            QObject* control = MakeControl(d, parent);
            control->setObjectName(QString::fromUtf8(d.name));
            // keep sees the control with its object name set, but before its geometry and focus
            // policy are.
            if (d.keep) d.keep(parts, control);
            if (auto* widget = qobject_cast<QWidget*>(control)) {
                widget->setGeometry(d.left, d.top, d.width, d.height);
                widget->setFocusPolicy(d.tabStop ? Qt::StrongFocus : Qt::NoFocus);
                // Recorded under its object name, the string a member's parent field has to match.
                if (isGroup) parents.insert(widget->objectName(), widget);
            }
        }
    }
    // The first entry lies on top: raise from the last entry to the first.
    for (auto it = definition.rbegin(); it != definition.rend(); ++it) {
        // findChild searches every descendant, so members of a group are found too, and controls
        // that are not widgets are skipped. raise orders a widget only among its siblings, so
        // members stack within their group.
        if (auto* widget = window->findChild<QWidget*>(QString::fromUtf8(it->name)))
            widget->raise();
    }

    // The picture shows only inside the picture area's frame; so do the captions, as they are
    // wired.
    new PictureAreaClip(parts.picture.box, parts.pictureGroup);
    // Last, after every control exists and carries its object name.
    NameControlsForScreenReaders(*window);
}

}  // namespace qc
