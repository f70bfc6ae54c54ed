/*
 * Drives the caption editor through a real test window and checks where captions land and how they
 * look. Each row's lambda acts through the same handlers, menu actions and key clicks a user
 * would, then asserts on the caption's geometry, font, style or the pixels shown on screen. The
 * parameterised suite builds a fresh Window for every row, so no row sees another's captions,
 * focus or history, and it names each instance after its row. A separate test calls FreeTextPlace
 * directly on a 300 × 300 picture, with no window.
 */
#include "caption/caption_placement.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "caption/caption_handlers.h"
#include "caption/caption_menu.h"
#include "caption/color_palette_popup.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/font_chooser.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "export/snapshot.h"
#include "export/test_window.h"
#include "shell/meme_history.h"
#include "shell/picture_area.h"

namespace qc {
namespace {

using test::TestWindow;

// Template rows: 熊猫1 (160 × 155), 熊猫头1 (400 × 400), 蘑菇头10 (125 × 174).
constexpr int kPanda1 = 2;
constexpr int kPandaHead1 = 27;
constexpr int kMushroom10 = 33;

// Member order matters here: `w` is declared before `c`, so the TestWindow exists before `c` binds
// to its caption controls.
struct Window {
    TestWindow w;
    CaptionControls& c = w.ui().caption;
    TransLabel& caption() { return *c.label; }
    QRect area() { return PictureArea(w.ui()); }
    // Intersecting with the picture area counts only the part of the meme box that is actually
    // visible.
    QRect pictureShown() { return w.box()->geometry() & area(); }
    void colour(QColor colour) {
        c.colorPicker->setColour(colour);
        // The signal is emitted explicitly after storing the value, so the connected handlers run
        // as they would after a user's pick.
        emit c.colorPicker->colourChanged();
    }
    // Pixels of the window's picture area in `colour`, as the screen shows them.
    int shownPixels(QColor colour) {
        // Converting to RGB32 makes the exact `==` comparison below work on opaque colours.
        // Antialiased edge pixels in blended shades are not counted.
        const QImage shown = w.window.grab(area()).toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) n += shown.pixelColor(x, y) == colour;
        return n;
    }
};

struct Row {
    const char* name;
    std::function<void(Window&)> run;  // acts through the real handlers and checks
};

// Googletest calls this to print a failing parameter, so the row's name appears instead of raw
// bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const Row kRows[] = {
    {"FontChooserOpensOnTheCaptionAndOkKeepsIt",
     [](Window& t) {
         SetCaptionPoints(t.c, 40);
         // Bold is already on at the start, so the chooser's opening weight of 700 can be checked
         // against it.
         ASSERT_TRUE(t.c.boldCheck->isChecked());
         const FontDescription before = *t.caption().fontDescription();
         std::optional<FontPick> answer;  // none: OK on what the chooser opened on
         FontPick openedOn;
         // Records what the chooser opened on. While `answer` is empty it returns that same pick,
         // which acts as OK with nothing changed.
         t.c.fontChooser->setDialogHook([&](const FontPick& initial, QWidget*) {
             openedOn = initial;
             return answer ? answer : std::optional<FontPick>(initial);
         });
         t.c.fontButton->click();
         EXPECT_EQ(openedOn.description.faceName, before.faceName);
         EXPECT_EQ(openedOn.description.height, before.height);
         EXPECT_EQ(openedOn.description.weight, 700);
         EXPECT_EQ(CaptionPoints(t.caption()), 40);
         // Only "at least 700" is required, because the caption may hold a heavier weight than the
         // chooser reports.
         EXPECT_GE(t.caption().fontDescription()->weight, 700);
         EXPECT_EQ(t.c.sizeSlider->position(), FontSizeSliderPosition(40));

         // A lighter, smaller pick reaches the caption, the check box and the slider alike.
         answer = openedOn;
         // PointsToHeight returns a negative, character-height value. In font_description_test, 12
         // pt at 96 dpi gives −16.
         answer->description.height = PointsToHeight(20, ScreenDotsPerInch());
         answer->description.weight = 400;
         t.c.fontButton->click();
         EXPECT_EQ(CaptionPoints(t.caption()), 20);
         EXPECT_LT(t.caption().fontDescription()->weight, 700);
         // A weight of 400 is below bold, so the check box must clear itself to follow the pick.
         EXPECT_FALSE(t.c.boldCheck->isChecked());
         EXPECT_EQ(t.c.sizeSlider->position(), FontSizeSliderPosition(20));
     }},
    {"HomeOnASmallPictureCentresTheCaptionOnIt",
     [](Window& t) {
         t.w.selectTemplate(kPanda1);
         t.c.menu->homeAction()->trigger();
         const QRect picture = t.pictureShown();
         const QRect box = t.caption().geometry();
         EXPECT_TRUE(picture.contains(box)) << box.x() << "," << box.y();
         // The box is at most 336 × 168 and shrinks to a smaller picture. For example, on the
         // 160-wide panda it becomes 160 wide.
         EXPECT_EQ(box.width(), std::min(336, picture.width()));
         EXPECT_EQ(box.height(), std::min(168, picture.height()));
         // A two-pixel Manhattan tolerance absorbs rounding when an odd spare width or height is
         // halved.
         EXPECT_LE((box.center() - picture.center()).manhattanLength(), 2);
         // And the copy holds it.
         const Result<Bitmap> with = CaptureMemePixels(t.w.meme());
         t.c.editor->writeText(QString());
         const Result<Bitmap> without = CaptureMemePixels(t.w.meme());
         ASSERT_TRUE(with.ok() && without.ok());
         int changed = 0;
         for (int y = 0; y < with->height(); ++y)
             for (int x = 0; x < with->width(); ++x)
                 changed += with->row(y)[x] != without->row(y)[x];
         EXPECT_GT(changed, 50) << "the copy has no caption";
     }},
    {"RecentredTextWiderAndTallerThanThePictureStartsOnIt",
     [](Window& t) {
         SetCaptionPoints(t.c, 60);  // three lines, each wider than the picture
         t.c.heightSlider->setPosition(400);
         // Calls the handler that a slider move would run, after placing the slider at 400.
         OnCaptionHeightSliderMoved(t.c);
         // The template is chosen after the text is sized, so the recentring sees text larger than
         // the 125 × 174 picture.
         t.w.selectTemplate(kMushroom10);
         const QRect picture = t.pictureShown();
         const QRect text = CaptionTextPlace(t.caption());
         ASSERT_GT(text.width(), picture.width());
         ASSERT_GT(text.height(), picture.height());
         // When text overflows in both directions, it is pinned to the picture's top-left corner
         // rather than centred partly off it.
         EXPECT_EQ(text.topLeft(), picture.topLeft());
     }},
    {"NewCaptionsGoWhereTheTopOfThePictureIsFreeAndNeverStack",
     [](Window& t) {
         t.w.selectTemplate(kPandaHead1);
         SetCaptionPoints(t.c, 28);
         // Each Ctrl+Return adds a caption, so three presses plus the original make the four
         // checked below.
         for (int i = 0; i < 3; ++i)
             QTest::keyClick(t.c.editor, Qt::Key_Return, Qt::ControlModifier);
         ASSERT_EQ(t.c.captions.size(), 4u);
         const QRect picture = t.pictureShown();
         const auto text = [&](std::size_t i) { return CaptionTextPlace(*t.c.captions[i]); };
         EXPECT_TRUE(picture.contains(text(1)));
         EXPECT_FALSE(text(1).intersects(text(0)));
         // Every new caption at least touches the picture. For every pair, the larger of the x and
         // y gaps between top-left corners must be at least 10, so no caption sits exactly on
         // another.
         for (std::size_t i = 1; i < 4; ++i) {
             EXPECT_TRUE(picture.intersects(text(i))) << i;
             for (std::size_t j = 0; j < i; ++j) {
                 const QPoint apart = text(i).topLeft() - text(j).topLeft();
                 EXPECT_GE(std::max(std::abs(apart.x()), std::abs(apart.y())), 10)
                     << i << " lies on " << j;
             }
         }
     }},
    {"DraggedPastTheCornerACharacterOfTextStaysInSight",
     [](Window& t) {
         t.caption().setGeometry(40, 40, 150, 60);
         SetCaptionPoints(t.c, 72);
         // Red text lets the glyphs be counted on screen, both before and after the drag.
         t.colour(Qt::red);
         ASSERT_GT(t.shownPixels(Qt::red), 0);
         // The caption is pressed at (5, 5), then the mouse moves and releases at (50000, 50000),
         // far beyond every edge of the window.
         OnCaptionPressed(t.c, &t.caption(), 5, 5, 0);
         OnWindowMouseMoved(t.c, 50000, 50000, 0);
         OnWindowLeftReleased(t.c, 50000, 50000, 0);
         const QSize character = t.caption().characterSize();
         bool held = false;
         // A line counts as held when its window-space rectangle overlaps the area by at least one
         // character, or by the whole line where the line is smaller than one character.
         for (const QRect& line : t.caption().textLineRects()) {
             const QRect over = line.translated(t.caption().pos()) & t.area();
             held |= over.width() >= std::min(character.width(), line.width()) &&
                     over.height() >= std::min(character.height(), line.height());
         }
         EXPECT_TRUE(held);
         EXPECT_GT(t.shownPixels(Qt::red), 100) << "no glyph in sight";
     }},
    {"FirstOutlineContrastsWithTheText",
     [](Window& t) {
         // Expected contrasting outlines: black text gets white, yellow gets black, and navy gets
         // white.
         const std::pair<QColor, QColor> cases[] = {
             {Qt::black, Qt::white},
             {QColor(255, 255, 0), Qt::black},
             {QColor(0, 0, 128), Qt::white},
         };
         for (const auto& [text, outline] : cases) {
             t.colour(text);
             // The outline action toggles: the first trigger turns the outline on and the second
             // turns it off again, so each case starts from no outline.
             t.c.menu->outlineAction()->trigger();
             EXPECT_TRUE(t.caption().style().outline);
             EXPECT_EQ(t.caption().style().outlineColour, outline) << text.name().toStdString();
             t.c.menu->outlineAction()->trigger();
             EXPECT_FALSE(t.caption().style().outline);
         }
         // A colour the user picked stays the outline's, whatever the text's colour.
         t.c.menu->outlineColourAction()->trigger();
         auto* palette = t.caption().findChild<ColorPalettePopup*>();
         ASSERT_NE(palette, nullptr);
         // Return confirms the highlighted entry, which the popup opened on white, so white
         // becomes a user-picked outline colour.
         QTest::keyClick(palette, Qt::Key_Return);  // the white it opened on
         t.c.menu->outlineAction()->trigger();
         t.colour(Qt::white);
         t.c.menu->outlineAction()->trigger();
         // A contrast rule would not pick the text's own colour, so a white outline on white text
         // proves the picked colour is kept.
         EXPECT_EQ(t.caption().style().outlineColour, QColor(Qt::white));
     }},
    {"ArrowKeysNudgeTheCaptionOverThePictureAreaAsOneUndoStep",
     [](Window& t) {
         t.caption().setGeometry(40, 40, 150, 60);
         // Recording starts here, so the undo below has this position to return to.
         t.w.ui().history->start();
         // Focus is cleared so the arrow keys reach the window's handler and not an edit box.
         if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
         const QPoint start = t.caption().pos();
         QTest::keyClick(&t.w.window, Qt::Key_Right);
         EXPECT_EQ(t.caption().pos(), start + QPoint(1, 0));
         QTest::keyClick(&t.w.window, Qt::Key_Down, Qt::ShiftModifier);
         QTest::keyClick(&t.w.window, Qt::Key_Left);
         QTest::keyClick(&t.w.window, Qt::Key_Up);
         // A plain arrow moves 1 px and Shift moves 10. The trace is +1 right, +10 down, −1 left
         // and −1 up, which gives (0, 9).
         EXPECT_EQ(t.caption().pos(), start + QPoint(0, 9));
         // One undo restores the start, so all four nudges form a single step.
         t.w.ui().history->undo();
         EXPECT_EQ(t.caption().pos(), start);

         // In an edit box the keys stay its own.
         t.c.editor->setFocus();
         QTest::keyClick(t.c.editor, Qt::Key_Right);
         EXPECT_EQ(t.caption().pos(), start);

         // Held down far beyond the area, a character of the text stays over it.
         t.c.editor->clearFocus();
         // Sixty Shift+Right presses would move 600 px unclamped. The bound below shows the move
         // stopped while a character still overlapped the area.
         for (int i = 0; i < 60; ++i)
             QTest::keyClick(&t.w.window, Qt::Key_Right, Qt::ShiftModifier);
         const QRect over = CaptionTextPlace(t.caption()) & t.area();
         EXPECT_GE(over.width(), t.caption().characterSize().width());
         EXPECT_LT(t.caption().x(), start.x() + 600);
     }},
};

class CaptionPlacement : public ::testing::TestWithParam<Row> {};

TEST_P(CaptionPlacement, Behaves) {
    // A fresh window per row keeps captions, focus and undo history from leaking between rows.
    Window t;
    GetParam().run(t);
}

INSTANTIATE_TEST_SUITE_P(Rows, CaptionPlacement, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The search for a free place looks over the whole picture and is complete: a place is found
// whenever one exists, however far from the centre.
TEST(FreeTextPlace, FindsTheOnlyGapAndNothingWhereNoneIs) {
    // Every expected place below is stated against this 300 × 300 picture.
    const QRect picture(0, 0, 300, 300);
    struct Case {
        const char* name;
        QSize size;
        std::vector<QRect> taken;
        std::optional<QRect> expected;
    };
    // Worked cases. Centring gives ((300−100)/2, (300−50)/2) = (100, 125). In the second case the
    // two taken rectangles leave exactly 60 × 40 at the origin. In the roomy case the gap is 70 ×
    // 50, which leaves 10 px spare each way, and the text sits at (6, 6). With no gap, only 20
    // rows stay free for 40-tall text. The last text is 400 wide against 300.
    const Case cases[] = {
        {"empty picture: centred", {100, 50}, {}, QRect(100, 125, 100, 50)},
        // Everything taken but a gap in the corner just the text's size: found, tight.
        {"the one gap, far from the centre",
         {60, 40},
         {QRect(60, 0, 240, 300), QRect(0, 40, 60, 260)},
         QRect(0, 0, 60, 40)},
        // Room to spare: the text keeps a little clear of the others, as near the centre as it
        // can.
        {"a roomy gap",
         {60, 40},
         {QRect(70, 0, 230, 300), QRect(0, 50, 70, 250)},
         QRect(6, 6, 60, 40)},
        {"no gap", {60, 40}, {QRect(0, 0, 300, 280)}, std::nullopt},
        {"larger than the picture", {400, 40}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto place = FreeTextPlace(c.size, picture, c.taken);
        EXPECT_EQ(place.has_value(), c.expected.has_value()) << c.name;
        // Places are compared only when both exist. The has_value check above already covers a
        // wrong yes or no.
        if (place && c.expected) {
            EXPECT_EQ(*place, *c.expected) << c.name;
        }
    }
}

}  // namespace
}  // namespace qc
