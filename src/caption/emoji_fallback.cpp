#include "caption/emoji_fallback.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace qc {
namespace {

// Pictographs, emoticons, transport, flags and the later emoji blocks; older symbols are emoji
// when a variation selector asks for it, and a keycap is one when it has its enclosing mark.
bool MakesEmoji(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || c == 0xFE0F || c == 0x20E3;
}

bool IsEmojiCluster(QStringView cluster) {
    for (char32_t c : cluster.toUcs4())
        if (MakesEmoji(c)) return true;
    return false;
}

}  // namespace

QFont WithEmojiFallback(QFont font) {
    QStringList families = font.families();
    if (families.isEmpty()) families.append(font.family());
    if (families.contains(kColourEmojiFamily)) return font;
    families.append(QString(kColourEmojiFamily));
    font.setFamilies(families);
    return font;
}

QList<QTextLayout::FormatRange> EmojiRanges(const QString& text) {
    QList<QTextLayout::FormatRange> ranges;
    QTextCharFormat emoji;
    emoji.setFontFamilies(QStringList{QString(kColourEmojiFamily)});
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = clusters.toNextBoundary();
        if (end < 0) end = text.size();
        if (IsEmojiCluster(QStringView(text).mid(start, end - start))) {
            // Neighbouring emoji share one range, so the colour face shapes them as one run.
            if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == start)
                ranges.last().length += int(end - start);
            else
                ranges.append({int(start), int(end - start), emoji});
        }
        start = end;
    }
    return ranges;
}

}  // namespace qc
