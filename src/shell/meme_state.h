#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

#include "caption/caption_records.h"
#include "meme/caption_style.h"
#include "picture/picture_box.h"

namespace qc {

struct WindowParts;

// Everything the user can change about the meme, and what the controls show of it: the one
// record undo keeps. It lives in the shell because it spans the picture and the caption; the
// picture is shared with the box, never copied, so a step over a 24 MP photo costs no pixels.
struct MemeState {
    ShownPicture picture;
    QRect box;
    ZoomScale zoom;  // what the next zoom step works from
    // The file of the row whose template the box shows (ListBox::shownRow), empty for none: a
    // row number would go stale as the user's rows come and go.
    QString templateFile;
    QString widthReadout;
    QString heightReadout;

    // One caption's own part of the meme.
    struct Caption {
        QRect geometry;
        QString text;
        CaptionStyle style;
        bool operator==(const Caption&) const = default;
    };
    std::vector<Caption> captions;  // in the order added
    std::size_t current = 0;        // the caption the editors show

    // The window starts with the editor and the caption saying different things.
    QString editorText;
    CaptionFont font;
    bool boldChecked = false;
    QColor pickerColour;
    int sizePosition = 0;
    int widthPosition = 0;
    int heightPosition = 0;
    QString widthText;
    QString heightText;

    bool operator==(const MemeState& other) const;
};

MemeState CaptureMeme(WindowParts& ui);

// Whether the two give the same copy or save: the picture, the box and every caption. Which
// caption is current, and what the editors show of it, are no part of what goes out.
bool SameExport(const MemeState& a, const MemeState& b);

// Puts every control back as `state` has it. Only program writes, which fire none of the
// handlers, so applying a state never records one nor changes anything else.
void ApplyMeme(WindowParts& ui, const MemeState& state);

}  // namespace qc
