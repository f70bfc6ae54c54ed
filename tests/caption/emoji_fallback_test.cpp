#include "caption/emoji_fallback.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include "caption/font_description.h"

namespace qc {
namespace {

struct ShapedCase {
    const char* face;  // the caption's face; DejaVu Sans has black-and-white smileys of its own
    QString text;
    int emojiGlyphs;
};

// Each emoji sequence, inside Chinese text too, is one glyph of the colour face; nothing is a box.
TEST(EmojiFallback, EachEmojiSequenceIsOneGlyphOfTheColourFace) {
    if (!QFontDatabase::hasFamily(QString(kColourEmojiFamily)))
        GTEST_SKIP() << "the colour emoji font is not installed (Debian package "
                        "fonts-noto-color-emoji, see scripts/install-deps.sh)";
    const ShapedCase cases[] = {
        {"Noto Sans CJK SC", QStringLiteral("测试😂👍🏽👨‍👩‍👧"), 3},
        {"DejaVu Sans", QStringLiteral("测试😂👍🏽👨‍👩‍👧"), 3},
        {"Noto Serif CJK SC", QStringLiteral("你😂好 🇨🇳 ❤️"), 3},
        {"Noto Sans CJK SC", QStringLiteral("没有表情"), 0},
    };
    for (const ShapedCase& c : cases) {
        SCOPED_TRACE(c.face);
        FontDescription description;
        description.height = -40;
        description.faceName = c.face;
        QTextLayout layout(c.text, WithEmojiFallback(MakeFont(description)));
        layout.setFormats(EmojiRanges(c.text));
        layout.beginLayout();
        layout.createLine().setLineWidth(10000);
        layout.endLayout();

        int emoji = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            for (quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << "a box glyph";
            if (run.rawFont().familyName() == kColourEmojiFamily)
                emoji += int(run.glyphIndexes().size());
        }
        EXPECT_EQ(emoji, c.emojiGlyphs) << c.text.toStdString();
    }
}

}  // namespace
}  // namespace qc
