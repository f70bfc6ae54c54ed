#include "meme/caption_painter.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>
#include <cstdint>

namespace qc {
namespace {

// 64 MB of pixels: more than any caption over a picture needs, and a bound on what a pasted
// novel in a huge box can make the program allocate.
constexpr qint64 kMaxDecoratedPixels = 16 * 1024 * 1024;

// A decoration bar as Qt draws it, a pixel taller on each side so its outline has no seam even
// where Qt rounds the bar's place.
void AddBar(QPainterPath& path, double left, double right, double centreY, double thickness) {
    const double half = std::max(thickness, 1.0) / 2 + 1;
    path.addRect(QRectF(QPointF(left, centreY - half), QPointF(right, centreY + half)));
}

// Colour emoji are pictures, not outlines. Asking such a font for a glyph's path also spoils the
// glyph Qt keeps for drawing it: the emoji would then not draw at all. The location tables are
// small, unlike the outline tables a test of what the font lacks would have to read.
bool IsColourFont(const QRawFont& font) {
    return !font.fontTable("CBLC").isEmpty() || !font.fontTable("sbix").isEmpty() ||
           !font.fontTable("COLR").isEmpty();
}

void AddRun(QPainterPath& path, const QGlyphRun& run, QPointF at) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const bool outlined = !IsColourFont(font);
    for (qsizetype i = 0; outlined && i < glyphs.size() && i < positions.size(); ++i) {
        const QPainterPath glyph = font.pathForGlyph(glyphs[i]);
        if (!glyph.isEmpty()) path.addPath(glyph.translated(positions[i] + at));
    }
    if (glyphs.isEmpty() || !(run.underline() || run.strikeOut() || run.overline())) return;

    const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>{glyphs.last()});
    const double left = positions.first().x() + at.x();
    const double right = positions.last().x() + at.x() + (advances.isEmpty() ? 0 : advances[0].x());
    const double baseline = positions.first().y() + at.y();
    const double thickness = font.lineThickness();
    if (run.underline())
        AddBar(path, left, right, baseline + std::ceil(font.underlinePosition()) + 0.5, thickness);
    if (run.strikeOut()) AddBar(path, left, right, baseline - font.ascent() / 3, thickness);
    if (run.overline()) AddBar(path, left, right, baseline - font.ascent(), thickness);
}

// One pass of a box blur of `radius` along `count` values `stride` apart; beyond the ends is clear.
void BoxPass(std::uint8_t* values, int count, qsizetype stride, int radius,
             std::vector<int>& line) {
    line.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) line[std::size_t(i)] = values[i * stride];
    const int width = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= radius && i < count; ++i) sum += line[std::size_t(i)];
    for (int i = 0; i < count; ++i) {
        values[i * stride] = std::uint8_t((sum + width / 2) / width);
        const int enters = i + radius + 1, leaves = i - radius;
        if (enters < count) sum += line[std::size_t(enters)];
        if (leaves >= 0) sum -= line[std::size_t(leaves)];
    }
}

// Outline, then the glyphs over it, into a painter whose origin is the box's top-left corner.
// With an outline the glyphs are filled from the same outlines the ring is stroked from: text
// drawn as text lands on whole pixels where the outlines do not, and the fill would then poke
// out of a thin ring.
void PaintForeground(QPainter& painter, const CaptionInk& ink) {
    const int ring = DrawnOutlineWidth(ink.style);
    QPainterPath glyphs;
    if (ring > 0) {
        glyphs = GlyphOutlines(ink.layouts, ink.at);
        painter.save();
        painter.setClipRect(ink.box, Qt::IntersectClip);
        painter.setTransform(ink.turn, true);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen twice the width centred on the glyphs' edges: the fill covers its inner half, so
        // the ring shows outside the glyphs only. Round joins keep sharp corners from spiking.
        painter.strokePath(glyphs, QPen(ink.style.outlineColour, 2.0 * ring, Qt::SolidLine,
                                        Qt::RoundCap, Qt::RoundJoin));
        // Filled as well, so that where the box cuts the fill short below, the glyph still ends
        // in outline rather than against the picture.
        painter.fillPath(glyphs, ink.style.outlineColour);
        painter.restore();
    }
    painter.save();
    painter.setClipRect(ink.box.marginsRemoved(QMargins(ring, ring, ring, ring)),
                        Qt::IntersectClip);
    painter.setTransform(ink.turn, true);
    if (ring > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(glyphs, ink.colour);
        // Only the colour emoji are left to draw; they ignore the pen, the outlined text is done.
        painter.setPen(Qt::transparent);
    } else {
        painter.setPen(ink.colour);
    }
    painter.setFont(ink.font);
    for (const auto& layout : ink.layouts) layout->draw(&painter, ink.at);
    painter.restore();
}

}  // namespace

QPainterPath GlyphOutlines(const std::vector<std::unique_ptr<QTextLayout>>& layouts, QPointF at) {
    QPainterPath path;
    // Overlapping glyphs of fonts that wind their contours differently must not cancel out.
    path.setFillRule(Qt::WindingFill);
    for (const auto& layout : layouts)
        for (int i = 0; i < layout->lineCount(); ++i)
            for (const QGlyphRun& run : layout->lineAt(i).glyphRuns()) AddRun(path, run, at);
    return path;
}

void BlurAlpha(QImage& alpha, int reach) {
    if (alpha.format() != QImage::Format_Alpha8 || reach <= 0 || alpha.isNull()) return;
    const int first = reach / 2, second = reach - first;
    std::vector<int> line;
    const int w = alpha.width(), h = alpha.height();
    for (int radius : {first, second}) {
        if (radius == 0) continue;
        for (int y = 0; y < h; ++y) BoxPass(alpha.scanLine(y), w, 1, radius, line);
        for (int x = 0; x < w; ++x)
            BoxPass(alpha.bits() + x, h, alpha.bytesPerLine(), radius, line);
    }
}

QImage PaintDecoratedCaption(const CaptionInk& ink, QRect area, qreal ratio) {
    area = area.intersected(ink.box);
    if (area.isEmpty() || !(ratio > 0)) return {};
    const QSize pixels(int(std::ceil(area.width() * ratio)), int(std::ceil(area.height() * ratio)));
    if (qint64(pixels.width()) * pixels.height() > kMaxDecoratedPixels) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);

    QImage foreground;
    if (ink.style.shadow) {
        foreground = image.copy();
        if (foreground.isNull()) return {};
    }
    {
        QPainter painter(ink.style.shadow ? &foreground : &image);
        painter.translate(-area.topLeft());
        PaintForeground(painter, ink);
    }
    if (ink.style.shadow) {
        // The shadow is the shape of everything drawn, emoji included, darkened and softened.
        QImage shade = foreground.convertToFormat(QImage::Format_Alpha8);
        BlurAlpha(shade, int(std::lround(kShadowBlurRadius * ratio)));
        QPainter painter(&image);
        painter.setOpacity(kShadowAlpha / 255.0);
        painter.drawImage(QPointF(kShadowOffset), shade);
        painter.setOpacity(1);
        painter.drawImage(QPointF(0, 0), foreground);
    }
    return image;
}

}  // namespace qc
