#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "meme/caption_painter.h"
#include "meme/caption_style.h"
#include "meme/font_description.h"

class QPainter;
class QTextLayout;
class QTransform;

namespace qc {

// Whether decorated captions are kept and shared across the program (they are unless turned
// off). The HTTP service turns it off, with each render on a fresh thread: Qt caches glyph
// outlines per thread, and a caption drawn under another request's cache can differ by a
// rounding from the one a fresh `quipcanvas-cli render` draws.
void ShareDecoratedCaptions(bool share);

// A caption's text laid out in its box and drawn: wrap, alignment, emoji, outline and shadow.
// The window's caption label and every export draw captions through this one class, so they
// cannot disagree. Coordinates are the box's own, its top-left corner at 0,0.
class CaptionText {
  public:
    CaptionText();
    CaptionText(QString text, CaptionStyle style, QSize size);
    // A copy lays itself out again when asked: the layouts are a cache, not state.
    CaptionText(const CaptionText& other);
    CaptionText& operator=(const CaptionText& other);
    ~CaptionText();

    const QString& text() const { return m_text; }
    void setText(const QString& text);

    // Alignments out of 0..2 are clamped.
    const CaptionStyle& style() const { return m_style; }
    void setStyle(CaptionStyle style);
    void setFont(std::optional<FontDescription> description);
    void setColour(const QColor& colour);
    void setHorizontalAlignment(int alignment);
    void setVerticalAlignment(int alignment);
    void setWordWrap(bool on);

    QSize size() const { return m_size; }
    // Only a change of width lays the text out again; a height change moves it at most.
    void setSize(QSize size);

    // The application font changed: a caption without a font of its own follows it.
    void forgetLayout() { m_layoutValid = false; }

    // Where the text is drawn, with its outline and shadow, cut to the box; empty when nothing
    // of the text shows.
    QRect textRect() const;
    // Each drawn line as textRect() measures the whole; lines the box cuts away are left out.
    std::vector<QRect> textLineRects() const;
    // The room one character takes as drawn: the font's em across, one line down.
    QSize characterSize() const;
    // The font the text is laid out in, emoji fallback included.
    QFont madeFont() const;
    // The height of the laid-out lines, without the outline and shadow's room.
    double textBlockHeight() const;
    // Whether the whole text, wrapped onto as many lines as it needs, lies inside the box with
    // its outline and shadow.
    bool wrappedTextFits() const;
    // The beginning of the text that fills the box's height with whole lines, paragraphs joined
    // by line breaks: what shows of a text too long for its box. Never less than the first line.
    QString textOfWholeLines() const;

    // Draws into a painter whose origin is the box's top-left corner.
    void paint(QPainter& painter) const;

  private:
    void changed() { m_layoutValid = false; }
    void ensureLayout() const;
    QStringList laidOutParagraphs() const;
    double blockTop() const;
    QTransform textTransform() const;
    template <typename EachLine>
    void forEachLine(EachLine each) const;
    QRect drawnPlace(const QRectF& text) const;
    bool paintDecorated(QPainter& painter) const;
    QRect box() const { return QRect(QPoint(0, 0), m_size); }

    QString m_text;
    CaptionStyle m_style;
    QSize m_size;

    // Laid out once per change of text, font, width or alignment, so that a move only repaints.
    mutable bool m_layoutValid = false;
    mutable QFont m_madeFont;
    mutable std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    mutable double m_blockHeight = 0;
    mutable DecoratedCaption m_decorated;
};

}  // namespace qc
