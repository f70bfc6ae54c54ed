#pragma once

#include <QColor>
#include <QMetaType>
#include <QPoint>
#include <QString>

#include "meme/font_description.h"
#include "meme/meme.h"

namespace qc {

struct WindowParts;

// What the window shows beside the meme, put back with each undo step so the controls look as
// they did: where the box lies (scrolled), the highlighted template, the read-outs and the
// editors. The window starts with the editor and the caption saying different things, so the
// editors are kept as shown rather than derived from the caption.
struct WindowView {
    QPoint boxPlace;
    // The file of the row whose template the box shows (ListBox::shownRow), empty for none: a
    // row number would go stale as the user's rows come and go.
    QString templateFile;
    QString widthReadout;
    QString heightReadout;

    QString editorText;
    CaptionFont font;
    bool boldChecked = false;
    QColor pickerColour;
    int sizePosition = 0;
    int widthPosition = 0;
    int heightPosition = 0;
    QString widthText;
    QString heightText;

    bool operator==(const WindowView&) const = default;
};

WindowView ViewOfWindow(WindowParts& ui);

// Shows `meme` with `view` in the window: the picture, the box, every caption and the editors.
// Only program writes, which fire none of the handlers, so showing a meme never records a step
// nor changes anything else.
void ShowMeme(WindowParts& ui, const Meme& meme, const WindowView& view);

}  // namespace qc

Q_DECLARE_METATYPE(qc::WindowView)
