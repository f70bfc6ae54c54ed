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

// A caption's text as it is laid out, with the ranges of its emoji.
struct EmojiText {
    QString text;
    QList<QTextLayout::FormatRange> ranges;
};

// `text` ready to lay out: its emoji (whole sequences: skin tones, ZWJ families, flags, keycaps)
// formatted to draw in the colour emoji face even where the caption's own face has a
// black-and-white glyph of its own (DejaVu Sans has many). The colour face holds no variation
// selector U+FE0F, so Qt would hand the selector to another face and split the sequence around
// it; as the face's own sequences leave the selector out, it is left out of its emoji.
EmojiText EmojiLayoutText(const QString& text);

// How many characters of `text` the first `drawnLength` characters of its laid-out text stand
// for.
qsizetype SourceLength(const QString& text, qsizetype drawnLength);

}  // namespace qc
