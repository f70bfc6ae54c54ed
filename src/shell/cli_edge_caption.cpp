#include "shell/cli_edge_caption.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <algorithm>
#include <cmath>

#include "caption/caption_style.h"
#include "caption/emoji_fallback.h"
#include "caption/font_description.h"
#include "caption/trans_label.h"

namespace qc {
namespace {

int FifthOf(const QRect& picture) {
    return std::max(1, picture.height() / 5);
}

// The size is set in pixels, not through the size slider: on a large photo the fifth wants far
// more than the slider's 95 points.
void SetPixelSize(TransLabel& caption, int pixels) {
    FontDescription d = caption.fontDescription() ? *caption.fontDescription()
                                                  : DefaultGuiFontDescription(ScreenDotsPerInch());
    d.height = -pixels;
    caption.setFontDescription(d);
}

int Room(const TransLabel& caption) {
    const QMargins room = DecorationMargins(caption.style());
    return room.top() + room.bottom();
}

// The blank a line keeps above its glyphs and below them: the font's ascent over the text's
// tallest glyph and its descent under the deepest. A CJK face's is a fifth of the line.
QMarginsF BlankAroundGlyphs(const TransLabel& caption) {
    const QFontMetricsF metrics(WithEmojiFallback(MakeFont(caption.fontDescription())));
    QString text = caption.captionText();
    text.replace(QChar('\n'), QChar(' '));
    const QRectF ink = metrics.tightBoundingRect(text);
    if (ink.isEmpty()) return {};
    return {0, std::clamp(metrics.ascent() + ink.top(), 0.0, metrics.ascent()), 0,
            std::clamp(metrics.descent() - ink.bottom(), 0.0, metrics.descent())};
}

// The box shrinks to the lines it holds and moves against its edge, past the blank above or
// below the glyphs, so the text touches the picture's edge rather than floating in the fifth.
void MakeFlush(TransLabel& caption, const QRect& picture, CaptionPlace place) {
    const int height = int(std::ceil(caption.textBlockHeight())) + Room(caption);
    const QMarginsF blank = BlankAroundGlyphs(caption);
    caption.setCaptionHeight(height);
    caption.setCaptionTop(place == CaptionPlace::Top
                              ? picture.top() - int(blank.top())
                              : picture.top() + picture.height() - height + int(blank.bottom()));
}

}  // namespace

void PlaceOnEdge(TransLabel& caption, const QRect& picture, CaptionPlace place) {
    const int height = FifthOf(picture);
    caption.setCaptionLeft(picture.left());
    caption.setCaptionTop(place == CaptionPlace::Top ? picture.top()
                                                     : picture.top() + picture.height() - height);
    caption.setCaptionWidth(picture.width());
    caption.setCaptionHeight(height);
    caption.setHorizontalAlignment(1);
}

void FlushEdgeCaption(TransLabel& caption, const QRect& picture, CaptionPlace place) {
    if (!caption.captionText().isEmpty() && caption.wrappedTextFits())
        MakeFlush(caption, picture, place);
}

bool FitEdgeCaption(TransLabel& caption, const QRect& picture, CaptionPlace place) {
    if (caption.captionText().isEmpty()) return true;
    const int fifth = FifthOf(picture);
    SetPixelSize(caption, kLegiblePixels);
    if (!caption.wrappedTextFits()) {
        caption.setCaptionText(caption.textOfWholeLines());
        MakeFlush(caption, picture, place);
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
    MakeFlush(caption, picture, place);
    return true;
}

}  // namespace qc
