#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace qc {

// The colour emoji face (Debian package fonts-noto-color-emoji).
inline constexpr QLatin1String kColourEmojiFamily("Noto Color Emoji");

// `font` with the colour emoji face as the first place to look for a character its own face
// lacks. fontconfig alone offers DejaVu Sans before it, whose black-and-white smileys would then
// take the caption's colour instead of their own.
QFont WithEmojiFallback(QFont font);

// The emoji of `text` (whole sequences: skin tones, ZWJ families, flags, keycaps), formatted to
// draw in the colour emoji face even where the caption's own face has a black-and-white glyph of
// its own (DejaVu Sans has many).
QList<QTextLayout::FormatRange> EmojiRanges(const QString& text);

}  // namespace qc
