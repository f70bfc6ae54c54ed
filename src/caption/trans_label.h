#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "meme/caption_style.h"
#include "meme/caption_text.h"
#include "meme/font_description.h"

class QPainter;

namespace qc {

// The caption label: draws only its text; the picture beneath shows through everywhere else. Every
// change of text, font, colour, alignment or place repaints the window beneath the old and new
// boxes, since the label has no background of its own.
class TransLabel : public QWidget {
    Q_OBJECT
  public:
    explicit TransLabel(QWidget* parent = nullptr);
    ~TransLabel() override;

    QString captionText() const { return m_caption.text(); }
    void setCaptionText(const QString& text);

    // The whole style at once; the setters below change one field of it. With an outline or a
    // shadow on, the text keeps clear of the box's edges by as much as they reach.
    const CaptionStyle& style() const { return m_caption.style(); }
    void setStyle(CaptionStyle style);

    const std::optional<FontDescription>& fontDescription() const { return style().font; }
    void setFontDescription(std::optional<FontDescription> description);

    QColor textColour() const { return style().colour; }
    void setTextColour(const QColor& colour);

    // 0 left/top, 1 centre, 2 right/bottom; other values are clamped.
    int horizontalAlignment() const { return style().horizontalAlignment; }
    void setHorizontalAlignment(int alignment);
    int verticalAlignment() const { return style().verticalAlignment; }
    void setVerticalAlignment(int alignment);
    bool wordWrap() const { return style().wordWrap; }
    void setWordWrap(bool on);

    // Geometry writes, clamped: left/top to −32627..32627, width/height to 0..32627.
    void setCaptionLeft(int left);
    void setCaptionTop(int top);
    void setCaptionWidth(int width);
    void setCaptionHeight(int height);

    // Where the text is drawn, with its outline and shadow, in the label's coordinates, cut to the
    // box; empty when nothing of the text shows.
    QRect textRect() const;

    // Each drawn line of the text as textRect() measures the whole, in the label's coordinates;
    // lines the box cuts away are left out. A short line beside a long one leaves the long
    // one's corners bare, so whoever must keep text in sight looks at the lines.
    std::vector<QRect> textLineRects() const;

    // The room one character takes as drawn: the font's em across, one line down.
    QSize characterSize() const;

    // The height of the laid-out lines, without the outline and shadow's room.
    double textBlockHeight() const;
    // Whether the whole text, wrapped onto as many lines as it needs, lies inside the box with
    // its outline and shadow.
    bool wrappedTextFits() const;
    // The beginning of the text that fills the box's height with whole lines, paragraphs joined
    // by line breaks: what shows of a text too long for its box. Never less than the first line.
    QString textOfWholeLines() const;

    // Draws the caption into a painter whose origin is the caption's top-left corner, as every
    // export draws it too.
    void paintCaption(QPainter& painter) const;

    // The text at the label's present size: what measures and draws it.
    const CaptionText& text() const;

    // The current one of several captions: the screen frames its box with a thin dashed line
    // while the window is active. The frame is the widget's alone, so no export ever holds it.
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

  signals:
    // Left button pressed inside the box (not the second press of a double-click);
    // keys: 1 Ctrl, 2 Shift, 4 Alt.
    void leftButtonPressed(int x, int y, int keys);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void changed();

    // Mutable so that a const measure can first take the widget's present size, which a hidden
    // label may have been given without a resize event.
    mutable CaptionText m_caption;
    bool m_marked = false;
};

// The modifier keys of a mouse event as handlers take them: 1 Ctrl, 2 Shift, 4 Alt.
int ModifierKeys(Qt::KeyboardModifiers modifiers);

}  // namespace qc
