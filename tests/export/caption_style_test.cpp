/*
 * Checks that a caption draws the same through the command-line renderer, the window's snapshot,
 * the clipboard copy and the window on screen, with and without outline and shadow, and that
 * outlines and colour emoji show as they should. ReadPicture and Snapshot turn a decoded file or
 * the meme's captured pixels into RGB32 images so pixels compare directly. ApplyCaption and
 * Decorate set up a TestWindow through the same handlers and style setter its controls use. Each
 * test renders with RunCli into a temporary directory, builds the window the same way, then
 * compares whole images, file hashes, or counts of pixels near chosen colours.
 */
#include <gtest/gtest.h>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "base/qimage_view.h"
#include "caption/caption_handlers.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "export/export_handlers.h"
#include "export/render_cli.h"
#include "export/snapshot.h"
#include "export/test_window.h"
#include "meme/caption_style.h"
#include "meme/emoji_fallback.h"
#include "meme/font_description.h"
#include "picture/file_drop.h"
#include "picture/formats/picture_decoder.h"
#include "test_app.h"

namespace qc {
namespace {

using test::TestWindow;

using test::ReadFile;
using test::RunCli;

// Uses the program's own decoder rather than Qt's loaders, so render's output is read as the
// program reads it. A file that fails to decode gives a null image, which ExpectSameImage then
// rejects.
QImage ReadPicture(const QString& path) {
    auto decoded = DecodePicture(test::Bytes(ReadFile(path)));
    if (!decoded) return {};
    const Bitmap& b = decoded->image;
    QImage image(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) image.setPixel(x, y, b.row(y)[x] | 0xFF000000);
    return image;
}

// Captures the meme through the same call a save uses. When capture fails the result is a null
// image, which every caller checks.
QImage Snapshot(TestWindow& w) {
    auto pixels = CaptureMemePixels(w.meme());
    return pixels ? ImageView(*pixels).convertToFormat(QImage::Format_RGB32) : QImage();
}

// A one-colour picture file, shown as a user drops it.
QString SolidPicture(const QTemporaryDir& dir, QColor colour) {
    // The name is fixed, so a second call with the same directory overwrites the first picture.
    const QString path = dir.filePath(QStringLiteral("solid.png"));
    QImage image(420, 300, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

// What render's options do, through the handlers the window's controls run.
void ApplyCaption(TestWindow& w, const QString& text, int points, const QColor& colour) {
    CaptionControls& ui = w.ui().caption;
    ui.editor->writeText(text);
    // The slider runs opposite to the point size, so 30 points puts it at position 70. The handler
    // is then called directly, as the control's signal would call it.
    ui.sizeSlider->setPosition(100 - points);
    OnFontSizeSliderMoved(ui);
    ui.colorPicker->setColour(colour);
    // The colour handler is likewise run after the picker changes, so the caption takes the new
    // colour.
    OnCaptionColourChanged(ui);
}

// Stops at the first pixel that differs and reports which comparison it was and where. Alpha is
// masked off, so only RGB must match.
void ExpectSameImage(const QImage& got, const QImage& want, const char* what) {
    ASSERT_FALSE(got.isNull()) << what;
    ASSERT_EQ(got.size(), want.size()) << what;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            ASSERT_EQ(got.pixel(x, y) & 0xFFFFFF, want.pixel(x, y) & 0xFFFFFF)
                << what << " at " << x << "," << y;
}

// A caption without outline or shadow must draw exactly as it did before they existed: these
// are the SHA-256 sums of render's BMP taken with that program (Debian 12's fonts-noto-cjk).
TEST(CaptionStyle, PlainCaptionDrawsAsBeforeOutlinesExisted) {
    struct Case {
        QStringList arguments;
        const char* sha256;
    };
    // Each case pairs render's arguments with the hex SHA-256 expected for the BMP they write.
    const Case cases[] = {
        {{"--template", "27", "--caption", QStringLiteral("测试")},
         "35b2f19df7dbaadab626381ca00e286240daed873bf29677e496195e6d690865"},
        {{"--template", "3", "--caption", QStringLiteral("这里显示文字,可拖动 hello"), "--color",
          "#FF0000", "--size", "40", "--box", "300x120", "--at", "20,40"},
         "bea59e9591e1f910cca7d5202f09e3b6c9a05ca6189a1e44a887781543e91763"},
        {{"--template", "10", "--caption", QStringLiteral("第一行\n第二行 long text that wraps"),
          "--no-bold", "--size", "20"},
         "f8a16faded02c6ae2d21deedfddcfe7f5839888058e0e054e672422ff82c1016"},
    };
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("plain.bmp"));
    for (const Case& c : cases) {
        // Every case writes to the same path, overwriting the previous case's file.
        ASSERT_EQ(RunCli(c.arguments + QStringList{"-o", out}), 0) << c.sha256;
        // The hash covers the whole file, header included, so any byte of difference fails the
        // case.
        EXPECT_EQ(QCryptographicHash::hash(ReadFile(out), QCryptographicHash::Sha256).toHex(),
                  QByteArray(c.sha256))
            << c.arguments.join(' ').toStdString();
    }
}

// The outline and shadow fields of a caption's style; the rest stays as the controls set it.
struct Decoration {
    bool outline = false;
    QColor outlineColour = Qt::black;
    int outlineWidth = 3;
    bool shadow = false;
};

// Starts from the label's current style, so the font, size and colour that ApplyCaption set
// survive. Only the four decoration fields are replaced, and the style is written back in one
// call.
void Decorate(TransLabel& caption, const Decoration& decoration) {
    CaptionStyle style = caption.style();
    style.outline = decoration.outline;
    style.outlineColour = decoration.outlineColour;
    style.outlineWidth = decoration.outlineWidth;
    style.shadow = decoration.shadow;
    caption.setStyle(style);
}

// why names the case in the failure trace, style is what the window gets, and options are the
// matching render flags.
struct StyledCase {
    const char* why;
    QString caption;
    Decoration style;
    QStringList options;
};

// The copy and the snapshot a save writes come from the same drawing as render's file.
TEST(CaptionStyle, WindowCopyAndRenderAgreeWithOutlineAndShadow) {
    // In the fourth case the window is given an outline in black while render gets only a width,
    // so render must treat a width on its own as a black outline.
    const StyledCase cases[] = {
        {"thin outline",
         QStringLiteral("测试 outline"),
         {true, QColor(0, 0, 255), 1, false},
         {"--outline", "#0000ff", "--outline-width", "1"}},
        {"widest outline and shadow",
         QStringLiteral("测试 shadow"),
         {true, QColor(255, 255, 0), 12, true},
         {"--outline", "#ffff00", "--outline-width", "12", "--shadow"}},
        {"shadow alone", QStringLiteral("这里显示文字"), {false, Qt::black, 3, true}, {"--shadow"}},
        {"width alone gives a black outline",
         QStringLiteral("粗"),
         {true, Qt::black, 5, false},
         {"--outline-width", "5"}},
        {"emoji with outline",
         QStringLiteral("测试😂👍🏽"),
         {true, QColor(0, 0, 0), 4, true},
         {"--outline", "#000000", "--outline-width", "4", "--shadow"}},
    };
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("styled.png"));
    for (const StyledCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Template 27 with a white 30-point caption, plus the case's decoration flags, written as
        // a PNG.
        ASSERT_EQ(RunCli(QStringList{"--template", "27", "--caption", c.caption, "--color",
                                     "#ffffff", "--size", "30"} +
                         c.options + QStringList{"-o", png}),
                  0);
        // The window is built to match render's arguments: same template, text, size, colour and
        // decoration.
        TestWindow w;
        w.selectTemplate(27);
        ApplyCaption(w, c.caption, 30, Qt::white);
        Decorate(*w.ui().caption.label, c.style);

        const QImage drawn = ReadPicture(png);
        ExpectSameImage(Snapshot(w), drawn, "snapshot");
        // The copy handler puts the image on the clipboard, and it is read back from there.
        OnCopyClicked(w.ui().exports);
        ExpectSameImage(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                        drawn, "copy");
        // The window on screen draws the same caption as the copy, where the window shows it.
        QWidget* area = w.box()->parentWidget();
        // Only the part of the caption label inside its parent area is grabbed, because the label
        // may reach past what the area shows.
        const QRect shown = w.ui().caption.label->geometry().intersected(area->rect());
        // shown is in the area's coordinates, while render's image starts at the box. Subtracting
        // the box's position moves the rectangle into image coordinates.
        ExpectSameImage(area->grab(shown).toImage().convertToFormat(QImage::Format_RGB32),
                        drawn.copy(shown.translated(-w.box()->pos())), "window");
    }
}

// points is the caption size, width the outline width, and outline whether one is drawn.
struct RingCase {
    const char* why;
    int points;
    int width;
    bool outline;
    QString text;
};

// Red text with a blue outline over a green picture: no pixel that is mostly text may sit next
// to a pixel of bare picture, at any size, at the thinnest width, and where the box cuts the text.
TEST(CaptionStyle, OutlineSurroundsEveryGlyph) {
    // The last case is the control: with no outline, the red text must touch the green picture.
    const RingCase cases[] = {
        {"smallest size, thinnest outline", 6, 1, true, QStringLiteral("测试 Outline 描边")},
        {"large size, thinnest outline", 60, 1, true, QStringLiteral("测试 Wg")},
        {"widest outline", 30, 12, true, QStringLiteral("测试 Wg")},
        {"text cut off by the box", 40, 2, true,
         QStringLiteral("一行又一行一行又一行一行又一行一行又一行一行又一行一行又一行")},
        {"without an outline text meets the picture", 30, 3, false, QStringLiteral("测试")},
    };
    const QRgb green = qRgb(0, 255, 0);
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.why);
        TestWindow w;
        w.showPicture(test::Solid(420, 300, 0xFF00FF00));
        ApplyCaption(w, c.text, c.points, QColor(255, 0, 0));
        TransLabel& caption = *w.ui().caption.label;
        // Box at 10,10, 300×120. The long line in the fourth case is wider than this, so the box
        // cuts it off.
        caption.setCaptionLeft(10);
        caption.setCaptionTop(10);
        caption.setCaptionWidth(300);
        caption.setCaptionHeight(120);
        Decorate(caption, {c.outline, QColor(0, 0, 255), c.width, false});
        const QImage image = Snapshot(w);
        ASSERT_FALSE(image.isNull());

        // text counts red-dominant pixels. touching counts those with a pure-green pixel among
        // their eight neighbours. The loops skip a one-pixel border so every neighbour is inside
        // the image.
        int text = 0, touching = 0;
        for (int y = 1; y + 1 < image.height(); ++y) {
            for (int x = 1; x + 1 < image.width(); ++x) {
                // The blue outline and the green picture both have red 0, so a red of at least 128
                // picks out pixels that are mostly caption. A half red, half blue edge pixel such
                // as (128, 0, 127) still counts.
                if (qRed(image.pixel(x, y)) < 128) continue;
                ++text;
                bool meets = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        meets |= (image.pixel(x + dx, y + dy) & 0xFFFFFF) == (green & 0xFFFFFF);
                touching += meets;
            }
        }
        // More than 20 text pixels shows the caption really drew, so a zero touching count means
        // something.
        EXPECT_GT(text, 20);
        if (c.outline)
            EXPECT_EQ(touching, 0);
        else
            EXPECT_GT(touching, 20);
    }
}

// How far a colour is from every blend of the picture's green (0, 160, 0) and the caption's red.
double DistanceFromGreenRedBlend(QColor p) {
    // The blends are the points (255t, 160(1−t), 0). t is where the colour projects onto that
    // segment, clamped to 0..1, and the result is the distance to that point. For (128, 80, 0): t
    // = (32640 + 12800) / 90625 ≈ 0.50, giving about 0.3, so a half blend is not the emoji's own
    // colour.
    const double t = std::clamp(
        (p.red() * 255.0 - (p.green() - 160) * 160.0) / (255.0 * 255 + 160.0 * 160), 0.0, 1.0);
    const double r = p.red() - 255 * t, g = p.green() - 160 * (1 - t), b = p.blue();
    return std::sqrt(r * r + g * g + b * b);
}

// Where each emoji of "测试😂👍🏽👨‍👩‍👧" is drawn, a good part of its pixels
// are its own colours: neither the picture, nor the caption's colour, nor a blend of the two.
void ExpectEmojiInColour(const QImage& image, const QRect& line, const QFont& font,
                         const char* what) {
    // Each emoji's horizontal span is the difference in advance between two successive prefixes.
    // Measuring whole prefixes keeps the skin-tone and joined sequences as they lay out, and i
    // runs over the three emoji.
    const QStringList prefixes = {QStringLiteral("测试"), QStringLiteral("测试😂"),
                                  QStringLiteral("测试😂👍🏽"),
                                  QStringLiteral("测试😂👍🏽👨‍👩‍👧")};
    const QFontMetricsF metrics(font);
    for (int i = 0; i + 1 < prefixes.size(); ++i) {
        const double left = line.left() + metrics.horizontalAdvance(prefixes[i]);
        const double right = line.left() + metrics.horizontalAdvance(prefixes[i + 1]);
        // Trimming 20% off each side, and a fifth of the line height off top and bottom, samples
        // only the core of each emoji. A 50-pixel span samples its middle 30.
        const double inset = (right - left) * 0.2;
        int own = 0, all = 0;
        for (int y = line.top() + line.height() / 5; y < line.bottom() - line.height() / 5; ++y) {
            for (int x = int(left + inset); x < int(right - inset); ++x) {
                ++all;
                // A pixel more than 80 from every green–red blend counts as the emoji's own
                // colour.
                own += DistanceFromGreenRedBlend(image.pixelColor(x, y)) > 80;
            }
        }
        EXPECT_GT(all, 0) << what;
        // More than a tenth of the sampled pixels must be in the emoji's own colours.
        EXPECT_GT(own, all / 10) << what << ": emoji " << i << " is not in colour";
    }
}

TEST(CaptionEmoji, EachEmojiDrawsInColourInTheWindowAndInRender) {
    // The application object is made before the font database is asked about the emoji family.
    TestApp();
    if (!QFontDatabase::hasFamily(QString(kColourEmojiFamily)))
        GTEST_SKIP() << "the colour emoji font is not installed (Debian package "
                        "fonts-noto-color-emoji, see scripts/install-deps.sh)";
    const QString text = QStringLiteral("测试😂👍🏽👨‍👩‍👧");
    QTemporaryDir dir;
    // The picture's green is the (0, 160, 0) that DistanceFromGreenRedBlend assumes.
    const QString picture = SolidPicture(dir, QColor(0, 160, 0));
    const QString png = dir.filePath(QStringLiteral("emoji.png"));
    ASSERT_EQ(RunCli({"--picture", picture, "--caption", text, "--color", "#ff0000", "--size", "40",
                      "--box", "400x120", "--at", "10,10", "-o", png}),
              0);

    TestWindow w;
    // The picture reaches the window through the file-drop handler, as a user's drop would bring
    // it.
    OnFileReceived(w.ui().picture, QStringList{picture});
    ApplyCaption(w, text, 40, QColor(255, 0, 0));
    TransLabel& caption = *w.ui().caption.label;
    // Same box as render's --box 400x120 --at 10,10.
    caption.setCaptionWidth(400);
    caption.setCaptionHeight(120);
    caption.setCaptionLeft(10);
    caption.setCaptionTop(10);

    // textRect is in the label's coordinates. Adding the label's position and subtracting the
    // box's gives meme image coordinates, which both images share.
    const QRect line = caption.textRect().translated(caption.pos() - w.box()->pos());
    // The measuring font needs the same emoji fallback the caption draws with, or the advances
    // would not match the emoji as drawn.
    const QFont font = WithEmojiFallback(MakeFont(caption.fontDescription()));
    ExpectEmojiInColour(Snapshot(w), line, font, "window");
    ExpectEmojiInColour(ReadPicture(png), line, font, "render");
}

}  // namespace
}  // namespace qc
