#include "render/edge_caption.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <algorithm>
#include <cmath>

#include "base/control_geometry.h"
#include "meme/caption_style.h"
#include "meme/emoji_fallback.h"
#include "meme/font_description.h"
#include "render/request_meme.h"

namespace qc {
namespace {

int FifthOf(const QRect& picture) {
    return std::max(1, picture.height() / 5);
}

// The size is set in pixels, not through the size slider: on a large photo the fifth wants far
// more than the slider's 95 points.
void SetPixelSize(CaptionText& caption, int pixels) {
    const auto& font = caption.style().font;
    FontDescription d = font ? *font : DefaultGuiFontDescription(ScreenDotsPerInch());
    d.height = -pixels;
    caption.setFont(d);
}

int Room(const CaptionText& caption) {
    const QMargins room = DecorationMargins(caption.style());
    return room.top() + room.bottom();
}

void SetHeight(CaptionText& caption, int height) {
    caption.setSize(QSize(caption.size().width(), ClampExtent(height)));
}

// The blank a line keeps above its glyphs and below them: the font's ascent over the text's
// tallest glyph and its descent under the deepest. A CJK face's is a fifth of the line.
QMarginsF BlankAroundGlyphs(const CaptionText& caption) {
    const QFontMetricsF metrics(WithEmojiFallback(MakeFont(caption.style().font)));
    QString text = caption.text();
    text.replace(QChar('\n'), QChar(' '));
    const QRectF ink = metrics.tightBoundingRect(text);
    if (ink.isEmpty()) return {};
    return {0, std::clamp(metrics.ascent() + ink.top(), 0.0, metrics.ascent()), 0,
            std::clamp(metrics.descent() - ink.bottom(), 0.0, metrics.descent())};
}

// The box shrinks to the lines it holds and moves against its edge, past the blank above or
// below the glyphs, so the text touches the picture's edge rather than floating in the fifth.
void MakeFlush(PlacedCaption& placed, const QRect& picture, CaptionPlace place) {
    CaptionText& caption = placed.text;
    const int height = int(std::ceil(caption.textBlockHeight())) + Room(caption);
    const QMarginsF blank = BlankAroundGlyphs(caption);
    SetHeight(caption, height);
    const int top = place == CaptionPlace::Top
                        ? picture.top() - int(blank.top())
                        : picture.top() + picture.height() - height + int(blank.bottom());
    placed.corner.setY(ClampPlace(top));
}

}  // namespace

void PlaceOnEdge(PlacedCaption& placed, const QRect& picture, CaptionPlace place) {
    const int height = FifthOf(picture);
    placed.corner =
        QPoint(ClampPlace(picture.left()),
               ClampPlace(place == CaptionPlace::Top ? picture.top()
                                                     : picture.top() + picture.height() - height));
    placed.text.setSize(QSize(ClampExtent(picture.width()), ClampExtent(height)));
    placed.text.setHorizontalAlignment(1);
}

void FlushEdgeCaption(PlacedCaption& placed, const QRect& picture, CaptionPlace place) {
    if (!placed.text.text().isEmpty() && placed.text.wrappedTextFits())
        MakeFlush(placed, picture, place);
}

bool FitEdgeCaption(PlacedCaption& placed, const QRect& picture, CaptionPlace place) {
    CaptionText& caption = placed.text;
    if (caption.text().isEmpty()) return true;
    const int fifth = FifthOf(picture);
    SetPixelSize(caption, kLegiblePixels);
    if (!caption.wrappedTextFits()) {
        caption.setText(caption.textOfWholeLines());
        MakeFlush(placed, picture, place);
        return false;
    }
    // Lines never get fewer as the text grows, so its height grows at least in proportion to
    // its size: that bounds the search, and a long text that barely fits costs few layouts.
    const double block = std::max(1.0, caption.textBlockHeight());
    const double room = fifth - Room(caption);
    int low = kLegiblePixels;
    int high = std::max(low, int(std::floor(kLegiblePixels * room / block)));
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        SetPixelSize(caption, middle);
        if (caption.wrappedTextFits())
            low = middle;
        else
            high = middle - 1;
    }
    SetPixelSize(caption, low);
    MakeFlush(placed, picture, place);
    return true;
}

}  // namespace qc
