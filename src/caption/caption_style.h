#pragma once

#include <QColor>
#include <optional>

#include "caption/font_description.h"

namespace qc {

// How the caption draws its text, apart from the text itself and its box: one record, so that a
// style can be kept and put back whole, and a new way of drawing the text is one more field.
struct CaptionStyle {
    std::optional<FontDescription> font;  // none: the application font
    QColor colour = Qt::black;
    int horizontalAlignment = 1;  // 0 left, 1 centre, 2 right
    int verticalAlignment = 1;    // 0 top, 1 centre, 2 bottom; only without word wrap
    bool wordWrap = true;

    bool operator==(const CaptionStyle&) const = default;
};

}  // namespace qc
