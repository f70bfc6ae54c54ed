/*
 * Renders a TransLabel over a flat-coloured widget without showing it, then checks the pixels.
 * Only the caption's glyphs may differ from the picture, they must stay inside the label's box,
 * and they may only blend the text colour with the picture. Word wrap and the alignment settings
 * must place the text as expected. Scene builds the shared fixture: a window, a picture filling it
 * and a red caption above it. Ink reduces a grab to the bounding box of non-picture pixels, and
 * most tests compare those boxes. Further tests cover clamped geometry setters, restoring a kept
 * CaptionStyle, the left-button press signal and on-screen repainting after a move.
 */
#include "caption/trans_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace qc {
namespace {

// The picture colour differs from red in every channel, so the blend test can recover the mix from
// green alone.
const QColor kPicture(40, 160, 220);
const QColor kRed(255, 0, 0);

// Stands in for the picture box: one flat colour, so every other pixel is the caption's.
class FlatPicture : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // One flat fill is what lets Ink treat any other pixel as caption ink.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kPicture); }
};

// Picture and caption are created with new and owned by window through Qt parenting. window is
// declared first, so it already exists when their initialisers run.
struct Scene {
    QWidget window;
    FlatPicture* picture = new FlatPicture(&window);
    TransLabel* caption = new TransLabel(&window);

    Scene() {
        window.resize(400, 300);
        picture->setGeometry(0, 0, 400, 300);
        // The caption box sits inside the window with picture on all sides, so drawing outside it
        // can be detected.
        caption->setGeometry(40, 30, 300, 200);
        caption->raise();
        FontDescription font;
        font.height = -40;
        font.weight = 700;
        font.faceName = "DejaVu Sans";
        caption->setFontDescription(font);
        caption->setTextColour(kRed);
    }

    // The bounding box of every pixel that is not the picture, in window coordinates.
    static QRect Ink(const QImage& image) {
        // A null QRect united with a 1×1 rect gives that rect. So ink stays null only when every
        // pixel is the picture colour, which the empty-text check relies on.
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != kPicture) ink |= QRect(x, y, 1, 1);
            }
        }
        return ink;
    }
    // grab renders the window and its children offscreen, so these tests need no visible window.
    QImage render() { return window.grab().toImage(); }
};

TEST(TransLabel, DrawsOnlyItsGlyphsInItsColourOverThePicture) {
    Scene scene;
    // Mixes Latin, CJK, an emoji, '&' and enough words that the 300-pixel-wide box has to wrap
    // them.
    scene.caption->setCaptionText(QString::fromUtf8("Hi 你好 😀 & more words to wrap around"));
    const QImage image = scene.render();

    const QRect box = scene.caption->geometry();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Every pixel outside the caption's geometry must still be the picture colour, so the
            // label paints no background or frame of its own.
            if (!box.contains(x, y)) {
                ASSERT_EQ(c, kPicture) << "outside the box at " << x << "," << y;
                continue;
            }
            if (c == QColor(255, 0, 0)) ++red;
        }
    }
    // More than 200 exactly-red pixels show that glyph interiors use the set text colour, not only
    // antialiased edges.
    EXPECT_GT(red, 200);
    const QRect ink = Scene::Ink(image);
    EXPECT_TRUE(box.contains(ink)) << "clipped to the box";
    // Wrapping is on by default and a wrapped block sits at the top, so ink must begin within 20
    // pixels of the box's top.
    EXPECT_LT(ink.top(), box.top() + 20) << "a wrapped block starts at the top";

    scene.caption->setCaptionText(QString());
    EXPECT_TRUE(Scene::Ink(scene.render()).isNull()) << "empty text draws nothing";
}

TEST(TransLabel, GlyphPixelsMixOnlyTextColourAndPicture) {
    Scene scene;
    scene.caption->setCaptionText("WAVE");
    const QImage image = scene.render();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Between the picture (40,160,220) and red (255,0,0): green and blue fall together.
            const double t = (160.0 - c.green()) / 160.0;
            // Example: green 80 gives t = 0.5, so red must be near 147.5 and blue near 110. A
            // pixel whose channels do not move together fails within the tolerance of 4.
            ASSERT_NEAR(c.red(), 40 + t * 215, 4) << x << "," << y;
            ASSERT_NEAR(c.blue(), 220 - t * 220, 4) << x << "," << y;
        }
    }
}

// hAlign and vAlign go unchanged to the setters. The expectations read 0, 1 and 2 as left, centre
// and right, or top, centre and bottom. Out-of-range values clamp: 9 acts as right and -3 as top.
struct Placement {
    bool wrap;
    int hAlign;
    int vAlign;
    double expectX;  // 0 left, 0.5 centre, 1 right: where the ink sits in the box
    double expectY;
};

// gtest uses this overload to name each parameter in failure output instead of dumping raw bytes.
void PrintTo(const Placement& p, std::ostream* out) {
    *out << (p.wrap ? "wrap" : "one line") << " h" << p.hAlign << " v" << p.vAlign;
}

class TransLabelAlignment : public ::testing::TestWithParam<Placement> {};

// freeX and freeY are the room left around the ink, and expectX scales it. For example, centred
// ink 40 wide in the 300-wide box should start 130 pixels in. The tolerances absorb side bearings
// and line spacing.
TEST_P(TransLabelAlignment, PlacesTheTextInTheBox) {
    const Placement p = GetParam();
    Scene scene;
    scene.caption->setWordWrap(p.wrap);
    scene.caption->setHorizontalAlignment(p.hAlign);
    scene.caption->setVerticalAlignment(p.vAlign);
    scene.caption->setCaptionText("Ab");
    const QRect box = scene.caption->geometry();
    const QRect ink = Scene::Ink(scene.render());
    ASSERT_FALSE(ink.isNull());
    const double freeX = box.width() - ink.width();
    const double freeY = box.height() - ink.height();
    EXPECT_NEAR(ink.left() - box.left(), p.expectX * freeX, 12);
    EXPECT_NEAR(ink.top() - box.top(), p.expectY * freeY, 16);
}

// Wrapped cases expect the top whatever vAlign says, while one-line cases follow both settings.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TransLabelAlignment,
    ::testing::Values(Placement{true, 1, 1, 0.5, 0.0},  // wrapping ignores the vertical setting
                      Placement{true, 0, 2, 0.0, 0.0}, Placement{true, 2, 0, 1.0, 0.0},
                      Placement{false, 1, 1, 0.5, 0.5}, Placement{false, 0, 2, 0.0, 1.0},
                      Placement{false, 2, 0, 1.0, 0.0}, Placement{false, 9, -3, 1.0, 0.0}));

// "\r\n" breaks the line only while wrapping. Wrapped, the two Ws stack, giving taller and
// narrower ink. Unwrapped, they share one line.
TEST(TransLabel, LineBreaksWrapOnlyWithWordWrapAndAmpersandIsPlain) {
    Scene scene;
    scene.caption->setCaptionText("W\r\nW");
    const QRect twoLines = Scene::Ink(scene.render());
    scene.caption->setWordWrap(false);
    const QRect oneLine = Scene::Ink(scene.render());
    // Two stacked lines add a second glyph height plus the line gap; 1.6 leaves margin for how
    // tightly lines are packed.
    EXPECT_GT(twoLines.height(), 1.6 * oneLine.height());
    EXPECT_LT(twoLines.width(), oneLine.width());

    scene.caption->setCaptionText("W");
    const int w = Scene::Ink(scene.render()).width();
    scene.caption->setCaptionText("&W");
    // The ink grows by more than 10 pixels only if '&' itself is painted as a glyph.
    EXPECT_GT(Scene::Ink(scene.render()).width(), w + 10) << "'&' is drawn, not a mnemonic";
}

// The position clamps to ±32627. Width is held at 0 or more and height at 32627 or less. Moving
// keeps the size and resizing keeps the position, and an in-range value such as -5 passes through
// unchanged.
TEST(TransLabel, GeometryWritesAreClamped) {
    QWidget window;
    TransLabel caption(&window);
    caption.setGeometry(32, 216, 336, 168);
    caption.setCaptionLeft(-40000);
    caption.setCaptionTop(40000);
    EXPECT_EQ(caption.pos(), QPoint(-32627, 32627));
    EXPECT_EQ(caption.size(), QSize(336, 168));
    caption.setCaptionWidth(-1);
    caption.setCaptionHeight(99999);
    EXPECT_EQ(caption.size(), QSize(0, 32627));
    caption.setCaptionLeft(-5);
    EXPECT_EQ(caption.pos(), QPoint(-5, 32627));
}

// What undo will rely on: a style kept whole and put back draws the caption exactly as before.
TEST(TransLabel, AStyleKeptAndPutBackDrawsAsBefore) {
    Scene scene;
    scene.caption->setCaptionText(QStringLiteral("Style kept"));
    // style() returns a value, so kept still holds the original settings after the setters below.
    const CaptionStyle kept = scene.caption->style();
    const QImage before = scene.render();
    scene.caption->setTextColour(QColor(0, 0, 255));
    scene.caption->setHorizontalAlignment(0);
    // If these setters changed nothing visible, restoring the style would prove nothing, so the
    // test stops here.
    ASSERT_NE(scene.render(), before);

    scene.caption->setStyle(kept);
    EXPECT_EQ(scene.caption->style(), kept);
    // Pixel-identical output means every setting that affects drawing is carried in CaptionStyle.
    EXPECT_EQ(scene.render(), before);

    CaptionStyle odd = kept;
    odd.horizontalAlignment = 7;
    odd.verticalAlignment = -3;
    scene.caption->setStyle(odd);
    // setStyle clamps alignments the same way the individual setters do: 7 becomes 2 and -3
    // becomes 0.
    EXPECT_EQ(scene.caption->horizontalAlignment(), 2);
    EXPECT_EQ(scene.caption->verticalAlignment(), 0);
}

// The signal carries x, y and a key-state integer; the test expects 6 for Shift with Alt. A right
// press must not emit, and neither may a left double-click.
TEST(TransLabel, LeftPressReportsPlaceAndKeysButDoubleClickDoesNot) {
    QWidget window;
    TransLabel caption(&window);
    caption.setGeometry(10, 10, 100, 50);
    QSignalSpy pressed(&caption, &TransLabel::leftButtonPressed);

    QTest::mousePress(&caption, Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier, {7, 9});
    QTest::mouseRelease(&caption, Qt::LeftButton, {}, {7, 9});
    QTest::mousePress(&caption, Qt::RightButton, Qt::ControlModifier, {3, 3});
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0], (QList<QVariant>{7, 9, 6}));

    // Built by hand so only a MouseButtonDblClick with the left button reaches the label; the
    // count must stay at 1.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(5, 5),
                       caption.mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                       Qt::ControlModifier);
    QApplication::sendEvent(&caption, &second);
    EXPECT_EQ(pressed.count(), 1);
}

// Reads the real screen rather than grab(), because only the window system's image shows whether
// the area the caption left was repainted.
TEST(TransLabel, MovingRepaintsThePictureBeneathTheOldPlace) {
    Scene scene;
    scene.caption->setCaptionText("MOVE");
    scene.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.window));
    const auto onScreen = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(scene.window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // Waits until the caption has actually reached the screen before recording where it is.
    QTRY_VERIFY(!Scene::Ink(onScreen()).isNull());
    const QRect before = Scene::Ink(onScreen());

    scene.caption->setCaptionLeft(scene.caption->x() - 30);
    scene.caption->setCaptionTop(scene.caption->y() + 40);
    // Ink must equal the old box shifted by exactly the move. Caption pixels left at the old spot
    // would widen Ink and fail the comparison.
    QTRY_COMPARE(Scene::Ink(onScreen()), before.translated(-30, 40));
}

}  // namespace
}  // namespace qc
