#include "meme/emoji_fallback.h"

#include <QRawFont>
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

// Whether an emoji's character is left out of the laid-out text: the selector U+FE0F, unless the
// colour face itself holds it.
bool Dropped(QChar c) {
    if (c != QChar(0xFE0F)) return false;
    static const bool faceLacksSelector =
        !QRawFont::fromFont(QFont(QString(kColourEmojiFamily))).supportsCharacter(0xFE0F);
    return faceLacksSelector;
}

// Calls `visit` with each grapheme cluster of `text` in order, and whether it is an emoji.
template <typename Visit>
void ForEachCluster(const QString& text, Visit visit) {
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = clusters.toNextBoundary();
        if (end < 0) end = text.size();
        const QStringView cluster = QStringView(text).mid(start, end - start);
        visit(cluster, IsEmojiCluster(cluster));
        start = end;
    }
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

EmojiText EmojiLayoutText(const QString& text) {
    EmojiText out;
    out.text.reserve(text.size());
    QTextCharFormat emoji;
    emoji.setFontFamilies(QStringList{QString(kColourEmojiFamily)});
    ForEachCluster(text, [&](QStringView cluster, bool isEmoji) {
        const int at = int(out.text.size());
        if (!isEmoji) {
            out.text += cluster;
            return;
        }
        for (QChar c : cluster)
            if (!Dropped(c)) out.text += c;
        const int length = int(out.text.size()) - at;
        // Neighbouring emoji share one range, so the colour face shapes them as one run.
        if (!out.ranges.isEmpty() && out.ranges.last().start + out.ranges.last().length == at)
            out.ranges.last().length += length;
        else
            out.ranges.append({at, length, emoji});
    });
    return out;
}

qsizetype SourceLength(const QString& text, qsizetype drawnLength) {
    qsizetype source = 0, drawn = 0;
    ForEachCluster(text, [&](QStringView cluster, bool isEmoji) {
        if (drawn >= drawnLength) return;
        source += cluster.size();
        for (QChar c : cluster) drawn += isEmoji && Dropped(c) ? 0 : 1;
    });
    return source;
}

}  // namespace qc
