#include "caption/trans_label.h"

#include <QColor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "base/control_geometry.h"
#include "caption/emoji_fallback.h"

namespace qc {
namespace {

// "\r\n", "\n" and "\r" each start a new line; the caption editor gives "\n".
QStringList Paragraphs(const QString& text) {
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QChar('\r'), QChar('\n'));
    normal.replace(QChar::ParagraphSeparator, QChar('\n'));
    normal.replace(QChar::LineSeparator, QChar('\n'));
    return normal.split(QChar('\n'));
}

}  // namespace

int ModifierKeys(Qt::KeyboardModifiers modifiers) {
    int keys = 0;
    if (modifiers & Qt::ControlModifier) keys |= 1;
    if (modifiers & Qt::ShiftModifier) keys |= 2;
    if (modifiers & Qt::AltModifier) keys |= 4;
    return keys;
}

TransLabel::TransLabel(QWidget* parent) : QWidget(parent) {
    // No background: Qt paints the parent and the siblings beneath before the label.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Pointer messages over a control are not the main window's (only the drag grab routes
    // them there).
    setAttribute(Qt::WA_NoMousePropagation);
}

TransLabel::~TransLabel() = default;

void TransLabel::changed() {
    m_layoutValid = false;
    update();
}

void TransLabel::setCaptionText(const QString& text) {
    m_text = text;
    changed();
}

void TransLabel::setStyle(CaptionStyle style) {
    style.horizontalAlignment = std::clamp(style.horizontalAlignment, 0, 2);
    style.verticalAlignment = std::clamp(style.verticalAlignment, 0, 2);
    m_style = std::move(style);
    changed();
}

void TransLabel::setFontDescription(std::optional<FontDescription> description) {
    m_style.font = std::move(description);
    changed();
}

void TransLabel::setTextColour(const QColor& colour) {
    m_style.colour = colour;
    update();
}

void TransLabel::setHorizontalAlignment(int alignment) {
    m_style.horizontalAlignment = std::clamp(alignment, 0, 2);
    changed();
}

void TransLabel::setVerticalAlignment(int alignment) {
    m_style.verticalAlignment = std::clamp(alignment, 0, 2);
    update();
}

void TransLabel::setWordWrap(bool on) {
    m_style.wordWrap = on;
    changed();
}

// Moving a non-opaque child makes Qt repaint the parent beneath both the old and the new box.
void TransLabel::setCaptionLeft(int left) {
    move(ClampPlace(left), y());
}

void TransLabel::setCaptionTop(int top) {
    move(x(), ClampPlace(top));
}

void TransLabel::setCaptionWidth(int width) {
    resize(ClampExtent(width), height());
}

void TransLabel::setCaptionHeight(int height) {
    resize(width(), ClampExtent(height));
}

QStringList TransLabel::laidOutParagraphs() const {
    return m_style.wordWrap ? Paragraphs(m_text) : QStringList{Paragraphs(m_text).join(QChar(' '))};
}

void TransLabel::ensureLayout() const {
    if (m_layoutValid) return;
    m_layoutValid = true;
    m_layouts.clear();
    m_blockHeight = 0;
    m_madeFont = WithEmojiFallback(MakeFont(m_style.font));
    if (m_text.isEmpty()) return;

    QTextOption option;
    option.setWrapMode(m_style.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                        : QTextOption::NoWrap);
    const QMargins room = DecorationMargins(m_style);
    const double boxWidth = std::max(0, width() - room.left() - room.right());
    const QStringList paragraphs = laidOutParagraphs();

    double y = 0;
    for (const QString& paragraph : paragraphs) {
        const EmojiText drawn = EmojiLayoutText(paragraph);
        auto layout = std::make_unique<QTextLayout>(drawn.text, m_madeFont);
        layout->setTextOption(option);
        layout->setFormats(drawn.ranges);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(boxWidth);
            // Alignment is placed by hand so a line wider than the box overhangs both sides
            // when centred, as the box's clip expects.
            const double free = boxWidth - line.naturalTextWidth();
            const double x = m_style.horizontalAlignment == 0
                                 ? 0
                                 : (m_style.horizontalAlignment == 1 ? free / 2 : free);
            line.setPosition(QPointF(room.left() + x, y));
            y += line.height();
        }
        layout->endLayout();
        m_layouts.push_back(std::move(layout));
    }
    m_blockHeight = y;
}

double TransLabel::blockTop() const {
    const QMargins room = DecorationMargins(m_style);
    if (m_style.wordWrap || m_style.verticalAlignment == 0) return room.top();
    const double free = height() - room.top() - room.bottom() - m_blockHeight;
    return room.top() + (m_style.verticalAlignment == 1 ? free / 2 : free);
}

QTransform TransLabel::textTransform() const {
    QTransform transform;
    const auto& font = m_style.font;
    if (font && font->escapement != 0) transform.rotate(-font->escapement / 10.0);
    return transform;
}

QRect TransLabel::drawnPlace(const QRectF& text) const {
    return textTransform()
        .mapRect(text)
        .toAlignedRect()
        .marginsAdded(DecorationMargins(m_style))
        .intersected(rect());
}

template <typename EachLine>
void TransLabel::forEachLine(EachLine each) const {
    if (m_text.isEmpty()) return;
    ensureLayout();
    const double top = blockTop();
    for (const auto& layout : m_layouts) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.naturalTextWidth() > 0) each(line.naturalTextRect().translated(0, top));
        }
    }
}

QRect TransLabel::textRect() const {
    QRectF text;
    forEachLine([&text](const QRectF& line) { text |= line; });
    return text.isEmpty() ? QRect() : drawnPlace(text);
}

std::vector<QRect> TransLabel::textLineRects() const {
    std::vector<QRect> lines;
    forEachLine([&](const QRectF& line) {
        const QRect place = drawnPlace(line);
        if (!place.isEmpty()) lines.push_back(place);
    });
    return lines;
}

QSize TransLabel::characterSize() const {
    ensureLayout();
    const QFontMetricsF metrics(m_madeFont);
    return {QFontInfo(m_madeFont).pixelSize(), int(std::ceil(metrics.height()))};
}

double TransLabel::textBlockHeight() const {
    ensureLayout();
    return m_blockHeight;
}

bool TransLabel::wrappedTextFits() const {
    ensureLayout();
    const QMargins room = DecorationMargins(m_style);
    const double boxWidth = width() - room.left() - room.right();
    for (const auto& layout : m_layouts)
        for (int i = 0; i < layout->lineCount(); ++i)
            if (layout->lineAt(i).naturalTextWidth() > boxWidth) return false;
    return m_blockHeight <= height() - room.top() - room.bottom();
}

QString TransLabel::textOfWholeLines() const {
    ensureLayout();
    const QMargins room = DecorationMargins(m_style);
    const double bottom = height() - room.top() - room.bottom();
    // Cut from the caption's own text: the laid-out one lacks what the emoji face does without.
    const QStringList paragraphs = laidOutParagraphs();
    QStringList kept;
    for (std::size_t p = 0; p < m_layouts.size() && p < std::size_t(paragraphs.size()); ++p) {
        const QTextLayout& layout = *m_layouts[p];
        const QString& paragraph = paragraphs[qsizetype(p)];
        int end = 0;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // The first line shows even in a box lower than it.
            if (line.y() + line.height() > bottom && (i > 0 || !kept.isEmpty())) {
                if (end > 0) kept.append(paragraph.left(SourceLength(paragraph, end)));
                return kept.join(QChar('\n'));
            }
            end = line.textStart() + line.textLength();
        }
        kept.append(paragraph);
    }
    return kept.join(QChar('\n'));
}

// Drawn once into an image and kept, so that a drag blits it instead of stroking every glyph
// again. False when no image could be kept (a huge box full of text): the plain text is drawn.
bool TransLabel::paintDecorated(QPainter& painter) const {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QColor colour = m_style.colour;
    const QTransform turn = textTransform();
    const DecoratedKey key{m_text, m_madeFont, turn, size(), m_style, ratio};
    if (!m_decorated.valid || !(m_decorated.key == key)) {
        // Some glyphs reach past their line's box (italics, tall emoji); half a line more
        // on each side keeps them whole.
        const int slack = int(std::ceil(QFontMetricsF(m_madeFont).height() / 2));
        const QRect area = textRect().adjusted(-slack, -slack, slack, slack).intersected(rect());
        const CaptionInk ink{m_layouts, QPointF(0, blockTop()), turn, rect(), m_madeFont, colour,
                             m_style};
        m_decorated = {true, key, PaintDecoratedCaption(ink, area, ratio), area.topLeft()};
        if (m_decorated.image.isNull() && !area.isEmpty()) m_decorated.valid = false;
    }
    if (!m_decorated.valid) return false;
    if (!m_decorated.image.isNull()) painter.drawImage(m_decorated.at, m_decorated.image);
    return true;
}

void TransLabel::paintCaption(QPainter& painter) const {
    if (m_text.isEmpty()) return;
    ensureLayout();
    if (IsDecorated(m_style) && paintDecorated(painter)) return;
    painter.save();
    painter.setClipRect(QRect(0, 0, width(), height()), Qt::IntersectClip);
    painter.setPen(m_style.colour);
    painter.setFont(m_madeFont);
    painter.setTransform(textTransform(), true);
    for (const auto& layout : m_layouts) layout->draw(&painter, QPointF(0, blockTop()));
    painter.restore();
}

void TransLabel::setMarked(bool marked) {
    if (m_marked == marked) return;
    m_marked = marked;
    update();
}

bool TransLabel::event(QEvent* event) {
    // A label without a description draws in the application font.
    if (event->type() == QEvent::ApplicationFontChange) changed();
    // The frame shows only while the window is active.
    if (m_marked &&
        (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
        update();
    return QWidget::event(event);
}

void TransLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCaption(painter);
    if (!m_marked || !isActiveWindow() || width() < 2 || height() < 2) return;
    // White beneath black dashes, so the frame shows on dark and light pictures alike.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(frame);
}

void TransLabel::resizeEvent(QResizeEvent* event) {
    if (event->oldSize().width() != width()) m_layoutValid = false;
    QWidget::resizeEvent(event);
}

void TransLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        emit leftButtonPressed(at.x(), at.y(), ModifierKeys(event->modifiers()));
    }
    event->accept();
}

// The second press of a double-click is not a press: it must not pick the caption up again.
void TransLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

}  // namespace qc
