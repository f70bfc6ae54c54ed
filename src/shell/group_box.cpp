/*
 * Paints a group frame with its title set into the top line, and a label whose lines are evenly
 * spaced. Both fill their own background and place text on the baseline GroupTitleBaseline gives
 * for their font.
 */
#include "shell/group_box.h"

#include <QPainter>
#include <QStyle>

#include "shell/window_start.h"

namespace qc {
GroupBox::GroupBox(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {
    setAutoFillBackground(true);
}

QRect GroupBox::innerRect() const {
    return GroupInnerRect(font(), size());
}

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics metrics(font());
    const int baseline = GroupTitleBaseline(font());
    const int frameTop = GroupFrameTop(font());
    const QRect frame = rect().adjusted(0, frameTop, -1, -1);
    // An etched frame: a dark line with a light one inside it.
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    // The light rectangle is the dark one moved one pixel right and down, which gives the etched
    // look.
    p.drawRect(frame.adjusted(1, 1, 0, 0));
    if (m_title.isEmpty()) return;
    const int textWidth = metrics.horizontalAdvance(m_title);
    // Blanks the frame line behind the title, two pixels either side of the text drawn at x 8.
    p.fillRect(QRect(6, 0, textWidth + 4, baseline + 3), palette().color(QPalette::Window));
    p.setPen(Qt::black);
    p.drawText(QPoint(8, baseline), m_title);
}

LegendLabel::LegendLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setAutoFillBackground(true);
}

void LegendLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    // pixelSize is -1 for a font set in points, which then steps by the line height instead; at 12
    // pixels the third line lies 24 below the first baseline.
    const int step = font().pixelSize() > 0 ? font().pixelSize() : QFontMetrics(font()).height();
    const int baseline = GroupTitleBaseline(font());
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) p.drawText(QPoint(0, baseline + i * step), lines[i]);
}

}  // namespace qc
