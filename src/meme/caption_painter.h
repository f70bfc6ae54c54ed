#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <memory>
#include <vector>

#include "meme/caption_style.h"

class QPainterPath;
class QTextLayout;

namespace qc {

// The laid-out caption as the decorated drawing takes it.
struct CaptionInk {
    const std::vector<std::unique_ptr<QTextLayout>>& layouts;
    QPointF at;       // where the layouts draw, before the turn
    QTransform turn;  // the font's escapement
    QRect box;        // the caption's box in its own coordinates
    QFont font;
    QColor colour;
    CaptionStyle style;
};

// Everything a decorated caption's pixels depend on; a move changes none of it.
struct DecoratedKey {
    QString text;
    QFont font;
    QTransform turn;
    QSize size;
    CaptionStyle style;
    qreal ratio = 1;

    bool operator==(const DecoratedKey&) const = default;
};

// A decorated caption drawn once: moving the caption only blits it.
struct DecoratedCaption {
    bool valid = false;
    DecoratedKey key;
    QImage image;  // null when nothing shows or the area was too large to keep
    QPoint at;     // the image's top-left corner in the box
};

// The glyphs' outlines with their underline, strike-out and overline bars, where the layouts draw
// at `at`. Colour bitmap glyphs (emoji) have no outline and add nothing.
QPainterPath GlyphOutlines(const std::vector<std::unique_ptr<QTextLayout>>& layouts, QPointF at);

// Softens an 8-bit alpha image in place: two box blurs, reaching `reach` pixels out.
void BlurAlpha(QImage& alpha, int reach);

// The decorated caption over `area` of its box, transparent where nothing is drawn, at `ratio`
// device pixels per pixel. Null when the area is empty or more than a caption ever needs.
QImage PaintDecoratedCaption(const CaptionInk& ink, QRect area, qreal ratio);

}  // namespace qc
