#include "meme/emoji_fallback.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include "caption/trans_label.h"
#include "meme/font_description.h"

namespace qc {
namespace {

bool HasColourFace() {
    return QFontDatabase::hasFamily(QString(kColourEmojiFamily));
}

#define REQUIRE_COLOUR_FACE()                                                 \
    if (!HasColourFace())                                                     \
    GTEST_SKIP() << "the colour emoji font is not installed (Debian package " \
                    "fonts-noto-color-emoji, see scripts/install-deps.sh)"

// The glyph runs of `text` laid out on one line as a caption lays it out.
QList<QGlyphRun> CaptionRuns(const QString& text, const char* face) {
    FontDescription description;
    description.height = -40;
    description.faceName = face;
    const EmojiText drawn = EmojiLayoutText(text);
    QTextLayout layout(drawn.text, WithEmojiFallback(MakeFont(description)));
    layout.setFormats(drawn.ranges);
    layout.beginLayout();
    layout.createLine().setLineWidth(10000);
    layout.endLayout();
    return layout.glyphRuns();
}

struct ShapedCase {
    const char* face;  // the caption's face; DejaVu Sans has black-and-white smileys of its own
    QString text;
    int emojiGlyphs;
    int otherGlyphs;  // the letters and spaces around the emoji
};

// Each emoji sequence, inside Chinese text too, is one glyph of the colour face; nothing is a box,
// and no part of a sequence falls to another face.
TEST(EmojiFallback, EachEmojiSequenceIsOneGlyphOfTheColourFace) {
    REQUIRE_COLOUR_FACE();
    const ShapedCase cases[] = {
        {"Noto Sans CJK SC", QStringLiteral("测试😂👍🏽👨‍👩‍👧"), 3, 2},
        {"DejaVu Sans", QStringLiteral("测试😂👍🏽👨‍👩‍👧"), 3, 2},
        {"Noto Serif CJK SC", QStringLiteral("你😂好 🇨🇳 ❤️"), 3, 4},
        {"Noto Sans CJK SC", QStringLiteral("没有表情"), 0, 4},
        // A variation selector inside a ZWJ sequence, and sequences of four and more.
        {"Noto Sans CJK SC", QStringLiteral("🏳️‍🌈"), 1, 0},
        {"DejaVu Sans", QStringLiteral("🏳️‍🌈"), 1, 0},
        {"Noto Sans CJK SC", QStringLiteral("👨‍👩‍👧‍👦"), 1, 0},
        {"DejaVu Sans", QStringLiteral("a👨‍👩‍👧‍👦b"), 1, 2},
        {"Noto Sans CJK SC", QStringLiteral("🧑🏽‍💻"), 1, 0},
        {"Noto Sans CJK SC", QStringLiteral("🏳️‍⚧️"), 1, 0},
        {"Noto Sans CJK SC", QStringLiteral("❤️‍🔥"), 1, 0},
        {"Noto Sans CJK SC", QStringLiteral("1️⃣"), 1, 0},
        {"Noto Sans CJK SC", QStringLiteral("测🏳️‍🌈试👨‍👩‍👧‍👦"), 2, 2},
    };
    for (const ShapedCase& c : cases) {
        SCOPED_TRACE(c.face);
        int emoji = 0, others = 0;
        for (const QGlyphRun& run : CaptionRuns(c.text, c.face)) {
            for (quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << "a box glyph";
            (run.rawFont().familyName() == kColourEmojiFamily ? emoji : others) +=
                int(run.glyphIndexes().size());
        }
        EXPECT_EQ(emoji, c.emojiGlyphs) << c.text.toStdString();
        EXPECT_EQ(others, c.otherGlyphs) << c.text.toStdString();
    }
}

// Only the emoji lose their selectors; a text cut after its emoji is cut in the caption's own
// text, selectors kept.
TEST(EmojiFallback, LaidOutTextMapsBackToTheCaptionsText) {
    const QString text = QStringLiteral("a❤️b🏳️‍🌈c");
    const EmojiText drawn = EmojiLayoutText(text);
    EXPECT_EQ(drawn.text, QStringLiteral("a❤b🏳‍🌈c"));
    const std::pair<qsizetype, qsizetype> lengths[] = {
        {0, 0}, {1, 1}, {2, 3}, {3, 4}, {drawn.text.size() - 1, text.size() - 1}};
    for (const auto& [drawnLength, sourceLength] : lengths)
        EXPECT_EQ(SourceLength(text, drawnLength), sourceLength) << drawnLength;
}

// The opaque pixels of `image`, cut to their bounding box.
QImage Ink(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
    return image.copy(ink);
}

// The sequences a caption once split draw as the picture the colour face holds for them: the
// caption's drawing matches the face's glyph drawn alone.
TEST(EmojiFallback, ZwjSequencesDrawAsTheColourFacesOwnGlyph) {
    REQUIRE_COLOUR_FACE();
    for (const QString& sequence :
         {QStringLiteral("🏳️‍🌈"), QStringLiteral("👨‍👩‍👧‍👦"),
          QStringLiteral("🧑🏽‍💻")}) {
        SCOPED_TRACE(sequence.toStdString());
        TransLabel caption;
        caption.resize(200, 100);
        FontDescription description;
        description.height = -40;
        description.faceName = "Noto Sans CJK SC";
        caption.setFontDescription(description);
        caption.setCaptionText(sequence);
        QImage drawn(caption.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            caption.paintCaption(painter);
        }

        // The face's own glyph: the sequence shaped by the colour face alone, as it lists it.
        QFont face{QString(kColourEmojiFamily)};
        face.setPixelSize(40);
        QString own = sequence;
        own.remove(QChar(0xFE0F));
        QTextLayout alone(own, face);
        alone.beginLayout();
        alone.createLine().setLineWidth(10000);
        alone.endLayout();
        const QList<QGlyphRun> runs = alone.glyphRuns();
        ASSERT_EQ(runs.size(), 1);
        ASSERT_EQ(runs[0].glyphIndexes().size(), 1);
        QImage want(caption.size(), QImage::Format_ARGB32_Premultiplied);
        want.fill(Qt::transparent);
        {
            QPainter painter(&want);
            alone.draw(&painter, QPointF(20, 20));
        }

        const QImage got = Ink(drawn), expected = Ink(want);
        ASSERT_FALSE(expected.isNull());
        ASSERT_LE(std::abs(got.width() - expected.width()), 1);
        ASSERT_LE(std::abs(got.height() - expected.height()), 1);
        double difference = 0;
        const int w = std::min(got.width(), expected.width());
        const int h = std::min(got.height(), expected.height());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b));
            }
        EXPECT_LT(difference / (3.0 * w * h), 12.0) << "the caption's emoji is another picture";
    }
}

}  // namespace
}  // namespace qc
