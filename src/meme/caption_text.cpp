/*
 * Lays out a caption's text and draws it, plainly or with an outline and shadow. The text is
 * normalised into paragraphs, each laid out lazily into its own QTextLayout inside the box less
 * the decoration margins, with alignment placed by hand. Geometry queries (text rectangle, line
 * rectangles, character size, what fits) share that layout, and so does painting. Decorated
 * drawing is cached twice: once per caption in m_decorated, and once in a bounded, locked cache
 * shared by the whole program and keyed by everything the pixels depend on.
 */
#include "meme/caption_text.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>
#include <optional>

#include "meme/emoji_fallback.h"

namespace qc {
namespace {

// "\r\n", "\n" and "\r" each start a new line; the caption editor gives "\n".
QStringList Paragraphs(const QString& text) {
    // "\r\n" is replaced first: "a\r\nb" becomes "a\nb" and two paragraphs, whereas replacing "\r"
    // first would give "a\n\nb" and an empty paragraph between them.
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QChar('\r'), QChar('\n'));
    normal.replace(QChar::ParagraphSeparator, QChar('\n'));
    normal.replace(QChar::LineSeparator, QChar('\n'));
    return normal.split(QChar('\n'));
}

// Decorated captions drawn lately, shared by every caption text in the program: the window's
// label and each copy, save or frame of the same caption blit one image, so they agree to the
// pixel (an outline stroked again from glyph paths Qt has since cached can differ from the first
// by a rounding), and exporting a caption again costs no new stroking.
class SharedDecorations {
  public:
    // A linear scan under the lock over at most kMaxKept entries; it returns a copy of the first
    // match, which is the most recently kept.
    std::optional<DecoratedCaption> find(const DecoratedKey& key) {
        const std::lock_guard<std::mutex> hold(m_lock);
        for (const DecoratedCaption& kept : m_kept)
            if (kept.key == key) return kept;
        return std::nullopt;
    }
    void keep(const DecoratedCaption& drawn) {
        // An image larger than the whole budget is refused before the lock is taken, so it can
        // never evict everything else.
        const qint64 bytes = drawn.image.sizeInBytes();
        if (bytes > kMaxBytes) return;
        const std::lock_guard<std::mutex> hold(m_lock);
        // Newest at the front, oldest dropped from the back until both the count and the byte
        // bounds hold again.
        m_kept.push_front(drawn);
        m_bytes += bytes;
        while (m_kept.size() > kMaxKept || m_bytes > kMaxBytes) {
            m_bytes -= m_kept.back().image.sizeInBytes();
            m_kept.pop_back();
        }
    }

  private:
    // A few captions at a time are on screen and in exports; a bound keeps huge ones from piling
    // up.
    static constexpr std::size_t kMaxKept = 16;
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
    std::mutex m_lock;
    std::deque<DecoratedCaption> m_kept;
    qint64 m_bytes = 0;
};

// Read with relaxed ordering: it only chooses whether to use the cache, and no other data is
// published through it.
std::atomic<bool> g_shareDecorations{true};

SharedDecorations& Decorations() {
    // Allocated and never deleted, so it stays usable while other static objects are torn down at
    // exit.
    static SharedDecorations* shared = new SharedDecorations;
    return *shared;
}

CaptionStyle Clamped(CaptionStyle style) {
    // Out-of-range alignments are pulled to the nearest valid one, e.g. 5 becomes 2 (right) and -1
    // becomes 0.
    style.horizontalAlignment = std::clamp(style.horizontalAlignment, 0, 2);
    style.verticalAlignment = std::clamp(style.verticalAlignment, 0, 2);
    return style;
}

}  // namespace

void ShareDecoratedCaptions(bool share) {
    g_shareDecorations.store(share, std::memory_order_relaxed);
}

CaptionText::CaptionText() = default;

CaptionText::CaptionText(QString text, CaptionStyle style, QSize size)
    : m_text(std::move(text)), m_style(Clamped(std::move(style))), m_size(size) {}

CaptionText::CaptionText(const CaptionText& other)
    : m_text(other.m_text), m_style(other.m_style), m_size(other.m_size) {}

CaptionText& CaptionText::operator=(const CaptionText& other) {
    if (this == &other) return *this;
    m_text = other.m_text;
    m_style = other.m_style;
    m_size = other.m_size;
    // The copy's layouts and decorated image belong to the old content, so they are dropped and
    // rebuilt on first use.
    m_layoutValid = false;
    m_decorated = {};
    return *this;
}

CaptionText::~CaptionText() = default;

void CaptionText::setText(const QString& text) {
    m_text = text;
    changed();
}

void CaptionText::setStyle(CaptionStyle style) {
    m_style = Clamped(std::move(style));
    changed();
}

void CaptionText::setFont(std::optional<FontDescription> description) {
    m_style.font = std::move(description);
    changed();
}

void CaptionText::setColour(const QColor& colour) {
    // Calls no changed(): colour does not reshape lines, and decorated drawing still notices it
    // because the style is part of DecoratedKey.
    m_style.colour = colour;
}

void CaptionText::setHorizontalAlignment(int alignment) {
    m_style.horizontalAlignment = std::clamp(alignment, 0, 2);
    changed();
}

void CaptionText::setVerticalAlignment(int alignment) {
    // Calls no changed(): vertical placement is computed at draw time by blockTop, not stored in
    // the layout.
    m_style.verticalAlignment = std::clamp(alignment, 0, 2);
}

void CaptionText::setWordWrap(bool on) {
    m_style.wordWrap = on;
    changed();
}

void CaptionText::setSize(QSize size) {
    // Only the width shapes the lines; height enters through blockTop and the fit checks, which
    // read m_size on each call.
    if (size.width() != m_size.width()) changed();
    m_size = size;
}

QStringList CaptionText::laidOutParagraphs() const {
    // Without word wrap every paragraph joins into one line: "a\nb" lays out as "a b".
    return m_style.wordWrap ? Paragraphs(m_text) : QStringList{Paragraphs(m_text).join(QChar(' '))};
}

void CaptionText::ensureLayout() const {
    if (m_layoutValid) return;
    // Marked valid before the work, and the font is made even for empty text, so characterSize and
    // madeFont still have a font.
    m_layoutValid = true;
    m_layouts.clear();
    m_blockHeight = 0;
    m_madeFont = WithEmojiFallback(MakeFont(m_style.font));
    if (m_text.isEmpty()) return;

    QTextOption option;
    option.setWrapMode(m_style.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                        : QTextOption::NoWrap);
    const QMargins room = DecorationMargins(m_style);
    // Clamped at zero so a box narrower than its decoration margins still lays out (every line
    // then overhangs).
    const double boxWidth = std::max(0, m_size.width() - room.left() - room.right());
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
            // free can be negative. With a box width of 100 and a line of 140, centring gives x =
            // -20, so the line overhangs 20 on each side.
            const double x = m_style.horizontalAlignment == 0
                                 ? 0
                                 : (m_style.horizontalAlignment == 1 ? free / 2 : free);
            // y is relative to the block. blockTop's offset is added when drawing and measuring,
            // not stored here.
            line.setPosition(QPointF(room.left() + x, y));
            y += line.height();
        }
        layout->endLayout();
        m_layouts.push_back(std::move(layout));
    }
    m_blockHeight = y;
}

double CaptionText::blockTop() const {
    const QMargins room = DecorationMargins(m_style);
    // Wrapped text always starts at the top. Otherwise, with height 100, margins 3 and 3, and a
    // block of 40, centring gives 3 + 54/2 = 30.
    if (m_style.wordWrap || m_style.verticalAlignment == 0) return room.top();
    const double free = m_size.height() - room.top() - room.bottom() - m_blockHeight;
    return room.top() + (m_style.verticalAlignment == 1 ? free / 2 : free);
}

QTransform CaptionText::textTransform() const {
    QTransform transform;
    const auto& font = m_style.font;
    // Escapement is in tenths of a degree: 900 rotates by -90 degrees.
    if (font && font->escapement != 0) transform.rotate(-font->escapement / 10.0);
    return transform;
}

QRect CaptionText::drawnPlace(const QRectF& text) const {
    // The rectangle is turned, rounded outward to whole pixels, grown by the decoration's reach
    // and cut to the box.
    return textTransform()
        .mapRect(text)
        .toAlignedRect()
        .marginsAdded(DecorationMargins(m_style))
        .intersected(box());
}

template <typename EachLine>
void CaptionText::forEachLine(EachLine each) const {
    if (m_text.isEmpty()) return;
    ensureLayout();
    const double top = blockTop();
    for (const auto& layout : m_layouts) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // Lines with no width (empty paragraphs) are skipped, so they add no rectangle and
            // cannot count as text a drag keeps over the picture.
            if (line.naturalTextWidth() > 0) each(line.naturalTextRect().translated(0, top));
        }
    }
}

QRect CaptionText::textRect() const {
    QRectF text;
    forEachLine([&text](const QRectF& line) { text |= line; });
    // An empty result means no visible text. TextInCaption and ClampCaptionPlace then fall back to
    // the whole box.
    return text.isEmpty() ? QRect() : drawnPlace(text);
}

std::vector<QRect> CaptionText::textLineRects() const {
    std::vector<QRect> lines;
    forEachLine([&](const QRectF& line) {
        const QRect place = drawnPlace(line);
        if (!place.isEmpty()) lines.push_back(place);
    });
    return lines;
}

QSize CaptionText::characterSize() const {
    ensureLayout();
    const QFontMetricsF metrics(m_madeFont);
    // Width is the font's pixel size and height its line height rounded up; ClampCaptionPlace
    // keeps this much of a line over the area.
    return {QFontInfo(m_madeFont).pixelSize(), int(std::ceil(metrics.height()))};
}

QFont CaptionText::madeFont() const {
    ensureLayout();
    return m_madeFont;
}

double CaptionText::textBlockHeight() const {
    ensureLayout();
    return m_blockHeight;
}

bool CaptionText::wrappedTextFits() const {
    ensureLayout();
    const QMargins room = DecorationMargins(m_style);
    // Unlike ensureLayout this width is not clamped at zero, so a box narrower than its margins
    // reports that nothing fits.
    const double boxWidth = m_size.width() - room.left() - room.right();
    for (const auto& layout : m_layouts)
        for (int i = 0; i < layout->lineCount(); ++i)
            if (layout->lineAt(i).naturalTextWidth() > boxWidth) return false;
    return m_blockHeight <= m_size.height() - room.top() - room.bottom();
}

QString CaptionText::textOfWholeLines() const {
    ensureLayout();
    const QMargins room = DecorationMargins(m_style);
    const double bottom = m_size.height() - room.top() - room.bottom();
    // Cut from the caption's own text: the laid-out one lacks what the emoji face does without.
    const QStringList paragraphs = laidOutParagraphs();
    QStringList kept;
    for (std::size_t p = 0; p < m_layouts.size() && p < std::size_t(paragraphs.size()); ++p) {
        const QTextLayout& layout = *m_layouts[p];
        const QString& paragraph = paragraphs[qsizetype(p)];
        // end is where the last line that fit stops, in the laid-out text's positions;
        // SourceLength maps it back to the paragraph's own length.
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
bool CaptionText::paintDecorated(QPainter& painter) const {
    // The key includes the ratio, so the same caption on a high-density screen and in a 1:1 export
    // keeps two images.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QColor colour = m_style.colour;
    const QTransform turn = textTransform();
    // m_madeFont is read without ensureLayout: paint has already laid the text out before it calls
    // here.
    const DecoratedKey key{m_text, m_madeFont, turn, m_size, m_style, ratio};
    if (!m_decorated.valid || !(m_decorated.key == key)) {
        const bool share = g_shareDecorations.load(std::memory_order_relaxed);
        if (auto kept = share ? Decorations().find(key) : std::nullopt) {
            m_decorated = *kept;
            // A shared entry with a null image is still valid: nothing shows, and nothing is drawn
            // in its place.
            if (!m_decorated.image.isNull()) painter.drawImage(m_decorated.at, m_decorated.image);
            return true;
        }
        // Some glyphs reach past their line's box (italics, tall emoji); half a line more
        // on each side keeps them whole.
        const int slack = int(std::ceil(QFontMetricsF(m_madeFont).height() / 2));
        const QRect area = textRect().adjusted(-slack, -slack, slack, slack).intersected(box());
        const CaptionInk ink{m_layouts, QPointF(0, blockTop()), turn, box(), m_madeFont, colour,
                             m_style};
        m_decorated = {true, key, PaintDecoratedCaption(ink, area, ratio), area.topLeft()};
        // A null image over a non-empty area means the area was too large or could not be
        // allocated. The caption then falls back to plain text and is not shared; it tries again
        // on the next paint.
        if (m_decorated.image.isNull() && !area.isEmpty()) m_decorated.valid = false;
        if (m_decorated.valid && share) Decorations().keep(m_decorated);
    }
    if (!m_decorated.valid) return false;
    if (!m_decorated.image.isNull()) painter.drawImage(m_decorated.at, m_decorated.image);
    return true;
}

void CaptionText::paint(QPainter& painter) const {
    if (m_text.isEmpty()) return;
    ensureLayout();
    if (IsDecorated(m_style) && paintDecorated(painter)) return;
    painter.save();
    // The plain path clips to the box and composes the turn with the painter's own transform, as
    // the decorated path does.
    painter.setClipRect(box(), Qt::IntersectClip);
    painter.setPen(m_style.colour);
    painter.setFont(m_madeFont);
    painter.setTransform(textTransform(), true);
    for (const auto& layout : m_layouts) layout->draw(&painter, QPointF(0, blockTop()));
    painter.restore();
}

}  // namespace qc
