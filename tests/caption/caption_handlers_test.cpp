/*
 * Drives the caption controls of a real MainWindow built over a fresh ProgramState for each test.
 * The tests check that the editor, bold check, size sliders, colour picker and font chooser reach
 * the TransLabel, and that size editors apply clamped numbers on Enter or on losing focus. They
 * also check that a drag follows the pointer while the text stays over the picture area. Most
 * tests call the handlers directly; the CaptionDragOnScreen tests show the window and inject
 * window-system mouse events so that Qt's grab and double-click handling take part. The last test
 * compares captured meme pixels with and without caption text.
 */
#include "caption/caption_handlers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <tuple>

#include "caption/caption_placement.h"
#include "caption/color_picker.h"
#include "caption/edit_box.h"
#include "caption/font_chooser.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "export/snapshot.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_handlers.h"
#include "shell/main_window.h"
#include "shell/meme_of_window.h"
#include "shell/picture_area.h"
#include "shell/program_state.h"

namespace qc {
namespace {

// Members are initialised in declaration order: the state exists before the window that takes it,
// and the ui and caption references point into that window.
class CaptionHandlers : public ::testing::Test {
  protected:
    ProgramState state;
    MainWindow window{state};
    WindowParts& ui = window.parts();
    TransLabel& caption = *ui.caption.label;
};

TEST_F(CaptionHandlers, CaptionFollowsTheEditorInUnicode) {
    // Mixes CJK, an ampersand, an emoji outside the BMP and a newline, so any escaping or
    // truncation in the path from the editor to the caption would show.
    const QString text = QString::fromUtf8("第一行 & 😀\n第二行");
    ui.caption.editor->writeText(text);
    EXPECT_EQ(caption.captionText(), text);
    // Empty text must clear the caption, not keep the old text.
    ui.caption.editor->writeText(QString());
    EXPECT_EQ(caption.captionText(), QString());
}

TEST_F(CaptionHandlers, BoldCheckChangesOnlyTheWeight) {
    const FontDescription before = *caption.fontDescription();
    // The default state is bold. The first click must drop the weight to 0 and the second must
    // restore 700, with every other field of the description unchanged.
    ASSERT_TRUE(ui.caption.boldCheck->isChecked());
    ui.caption.boldCheck->click();
    FontDescription expected = before;
    expected.weight = 0;
    EXPECT_EQ(caption.fontDescription(), expected);
    ui.caption.boldCheck->click();
    expected.weight = 700;
    EXPECT_EQ(caption.fontDescription(), expected);
}

TEST_F(CaptionHandlers, SizeSliderSetsHundredMinusItsPosition) {
    const FontDescription before = *caption.fontDescription();
    for (const int position : {5, 100, 40}) {
        ui.caption.sizeSlider->setPosition(position);
        // The handler is called directly after each position is set. For example, position 5
        // expects 95 points and position 100 expects 0.
        OnFontSizeSliderMoved(ui.caption);
        FontDescription expected = before;
        expected.height = PointsToHeight(100 - position, ScreenDotsPerInch());
        EXPECT_EQ(caption.fontDescription(), expected) << position;
    }
}

TEST_F(CaptionHandlers, PickedColourBecomesTheTextColour) {
    ui.caption.colorPicker->setColour(QColor(0xFF, 0x80, 0x30));
    // The signal is emitted here so the handler under test runs.
    emit ui.caption.colorPicker->colourChanged();
    EXPECT_EQ(caption.textColour(), QColor(0xFF, 0x80, 0x30));
}

TEST_F(CaptionHandlers, FontButtonAppliesTheChooserResultsAsAWholeFont) {
    FontPick pick;
    pick.description.faceName = "DejaVu Serif";
    pick.description.height = PointsToHeight(12, ScreenDotsPerInch());
    pick.description.weight = 700;
    pick.description.underline = 1;
    pick.description.strikeout = 1;
    pick.colour = QColor(255, 0, 0);  // the chooser's colour never reaches the caption
    ui.caption.fontChooser->setDialogHook([&](const FontPick&, QWidget*) { return pick; });
    state.captionFont.angle = 0;

    ui.caption.fontButton->click();
    const CaptionFont& f = state.captionFont;
    // A height made from 12 points must map back to size 12, and a weight of 700 must map to bold
    // 1.
    EXPECT_EQ(f.size, 12);
    EXPECT_EQ(f.bold, 1);
    EXPECT_EQ(f.underline, 1);
    EXPECT_EQ(f.strikeout, 1);
    EXPECT_EQ(f.italic, 0);
    EXPECT_EQ(f.name, std::optional<QString>(QStringLiteral("DejaVu Serif")));
    // The label's description must equal the one rebuilt from the stored CaptionFont, so the two
    // views agree.
    EXPECT_EQ(caption.fontDescription(), DescriptionFromCaptionFont(f, ScreenDotsPerInch()));
    EXPECT_EQ(caption.textColour(), QColor(0, 0, 0));
}

TEST_F(CaptionHandlers, CancelAfterAConfirmedChoiceLeavesTheCaptionAsItIs) {
    FontDescription bold;
    bold.weight = 700;
    bold.height = -32;
    bold.faceName = "Sans";
    bool confirm = true;
    ui.caption.fontChooser->setDialogHook(
        [&](const FontPick&, QWidget*) -> std::optional<FontPick> {
            // Returning nullopt stands for the user cancelling the dialog.
            if (!confirm) return std::nullopt;
            return FontPick{bold, QColor(0, 0, 0)};
        });
    // The first click confirms a bold pick with a weight of 700.
    ui.caption.fontButton->click();
    ui.caption.boldCheck->click();  // the caption loses its bold through the check box
    const auto before = caption.fontDescription();
    const CaptionFont fontBefore = state.captionFont;
    // The check box has taken the bold off after the confirmed choice.
    ASSERT_EQ(before->weight, 0);

    confirm = false;
    // Cancelling must not reapply the earlier pick's weight of 700 or change the stored font.
    ui.caption.fontButton->click();
    EXPECT_EQ(caption.fontDescription(), before);  // no old bold comes back
    EXPECT_EQ(state.captionFont.bold, fontBefore.bold);
    EXPECT_EQ(state.captionFont.size, fontBefore.size);
    EXPECT_FALSE(ui.caption.boldCheck->isChecked());
}

TEST_F(CaptionHandlers, MovingASizeSliderResizesTheCaptionAndWritesTheNumber) {
    ui.caption.widthSlider->setPosition(250);
    OnCaptionWidthSliderMoved(ui.caption);
    // A single handler call must update the caption's side, the editor's text and the slider's
    // position together.
    EXPECT_EQ(caption.width(), 250);
    EXPECT_EQ(ui.caption.widthEdit->text(), "250");
    EXPECT_EQ(ui.caption.widthSlider->position(), 250);

    // A height of 1 is the smallest side that the typing cases below accept.
    ui.caption.heightSlider->setPosition(1);
    OnCaptionHeightSliderMoved(ui.caption);
    EXPECT_EQ(caption.size(), QSize(250, 1));
    EXPECT_EQ(ui.caption.heightEdit->text(), "1");
}

struct Typed {
    const char* text;
    // Expected side after Enter.
    int applied;  // -1: the side the caption had
};

// Lets gtest print a parameter as its quoted text in failure messages.
void PrintTo(const Typed& t, std::ostream* out) {
    *out << '"' << t.text << '"';
}

class CaptionSizeTyping : public CaptionHandlers, public ::testing::WithParamInterface<Typed> {};

// Typing alone changes nothing; Enter applies the number, clamped to the slider's range, to the
// caption, the slider and the editor alike.
TEST_P(CaptionSizeTyping, EnterAppliesTheClampedNumberEverywhere) {
    const Typed t = GetParam();
    // The window is shown so that focus and key events reach the editors.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Runs the same checks for width and height; side is a member-function pointer called on the
    // caption.
    for (auto [edit, slider, side] :
         {std::tuple{ui.caption.widthEdit, ui.caption.widthSlider, &QWidget::width},
          std::tuple{ui.caption.heightEdit, ui.caption.heightSlider, &QWidget::height}}) {
        const int before = (caption.*side)();
        edit->setFocus();
        // Selecting all makes the typed text replace the current number instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(t.text));
        // Keystrokes alone must not touch the caption.
        EXPECT_EQ((caption.*side)(), before) << t.text;
        QTest::keyClick(edit, Qt::Key_Return);
        const int expected = t.applied < 0 ? before : t.applied;
        EXPECT_EQ((caption.*side)(), expected) << t.text;
        EXPECT_EQ(slider->position(), expected) << t.text;
        EXPECT_EQ(slider->value(), expected) << t.text;
        EXPECT_EQ(edit->text(), QString::number(expected)) << t.text;
    }
}

// By these cases the range is 1 to 500. "1000" clamps to 500, "12.9" truncates to 12, and
// "4294967496", beyond 32 bits, still clamps to 500. "-5" and "0" rise to 1, while text that is
// not a number, or empty text, keeps the caption's side.
INSTANTIATE_TEST_SUITE_P(Texts, CaptionSizeTyping,
                         ::testing::Values(Typed{"250", 250}, Typed{"1000", 500}, Typed{"12.9", 12},
                                           Typed{"4294967496", 500}, Typed{"-5", 1}, Typed{"0", 1},
                                           Typed{"abc", -1}, Typed{"abc5", -1}, Typed{"", -1}));

TEST_F(CaptionHandlers, LeavingASizeEditorAppliesItToo) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ui.caption.widthEdit->setFocus();
    ui.caption.widthEdit->selectAll();
    QTest::keyClicks(ui.caption.widthEdit, QStringLiteral("120"));
    // Moving focus to another widget is what applies the typed width.
    ui.picture.templateList->setFocus();
    EXPECT_EQ(caption.width(), 120);
    EXPECT_EQ(ui.caption.widthSlider->value(), 120);
}

// The caption's text still overlaps the picture area by a character, and a clamp held it at
// exactly that across or down.
void ExpectTextHeldOver(const TransLabel& caption, const QRect& area) {
    // The part of the caption's text rectangle that lies inside the picture area.
    const QRect over = CaptionTextPlace(caption) & area;
    const QSize character = caption.characterSize();
    EXPECT_GE(over.width(), character.width());
    EXPECT_GE(over.height(), character.height());
    // At least one side must equal exactly one character, which shows that the clamp stopped the
    // caption there.
    EXPECT_TRUE(over.width() == character.width() || over.height() == character.height());
}

TEST_F(CaptionHandlers, DragFollowsThePointerFromThePressOffsetAndKeepsTheTextOnScreen) {
    caption.setGeometry(32, 216, 336, 168);
    // Presses at offset (10, 8) inside the caption; dragging then places the caption at the
    // pointer minus that offset.
    OnCaptionPressed(ui.caption, &caption, 10, 8, 2);
    EXPECT_TRUE(state.dragState.dragging);
    EXPECT_EQ(QWidget::mouseGrabber(), &window);

    OnWindowMouseMoved(ui.caption, 120, 30, 0);  // one fast jump
    // Pointer (120, 30) minus the offset (10, 8) gives (110, 22).
    EXPECT_EQ(caption.pos(), QPoint(110, 22));
    // Beyond the window's top-left corner, then far beyond the right: held, part of the text
    // still over the picture area.
    const QRect area = PictureArea(ui);
    OnWindowMouseMoved(ui.caption, -1000, -50, 0);
    ExpectTextHeldOver(caption, area);
    OnWindowMouseMoved(ui.caption, 50000, 50000, 0);
    ExpectTextHeldOver(caption, area);
    const QPoint held = caption.pos();
    OnWindowMouseMoved(ui.caption, 120, 30, 0);  // and straight back, without a jump
    // After being held at the edge, the caption follows the pointer again with no drift left over
    // from the clamp.
    EXPECT_EQ(caption.pos(), QPoint(110, 22));
    EXPECT_EQ(caption.size(), QSize(336, 168));

    // A release far outside the window must still end the drag and release the mouse grab.
    OnWindowLeftReleased(ui.caption, -300, -300, 0);
    EXPECT_FALSE(state.dragState.dragging);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    OnWindowMouseMoved(ui.caption, 5, 5, 0);
    // Later moves must leave the dropped caption where it is.
    EXPECT_EQ(caption.pos(), QPoint(110, 22));
    // The held position differs from the final one, which shows the clamp actually moved the
    // caption.
    EXPECT_NE(held, caption.pos());
}

// Pointer messages as the window system delivers them to the main window, so Qt's own routing
// (the child under the pointer, the mouse grab, double-click detection) decides who gets them.
class WindowPointer {
  public:
    explicit WindowPointer(QWidget* window) : m_window(window) {}
    void press(QPoint at) { send(at, Qt::LeftButton, QEvent::MouseButtonPress); }
    void move(QPoint at) { send(at, m_buttons, QEvent::MouseMove); }
    void release(QPoint at) { send(at, Qt::NoButton, QEvent::MouseButtonRelease); }

  private:
    void send(QPoint at, Qt::MouseButtons buttons, QEvent::Type type) {
        // Remembers the buttons held, so moves between a press and a release carry the left button
        // as a drag.
        m_buttons = buttons;
        // The event's own button is the one that changed: none for a move and the left button for
        // a press or release.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QWindow* handle = m_window->windowHandle();
        // Feeds the event in as if the platform had sent it, with an increasing timestamp so that
        // double-click timing works; processEvents then delivers it before returning.
        qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), buttons, button, type, {},
                            ++QTest::lastMouseTimestamp);
        QApplication::processEvents();
    }
    QWidget* m_window;
    Qt::MouseButtons m_buttons;
};

class CaptionDragOnScreen : public CaptionHandlers {
  protected:
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::lastMouseTimestamp += 10000;  // no double-click with an earlier test's clicks
    }
    // Maps a point in the caption's own coordinates to the window's.
    QPoint onCaption(QPoint at) const { return caption.mapTo(&window, at); }
    WindowPointer pointer{&window};
};

TEST_F(CaptionDragOnScreen, FollowsThePointerAnywhereAndEndsOnAReleaseOutside) {
    const QPoint start = caption.pos();
    pointer.press(onCaption({12, 6}));
    ASSERT_TRUE(state.dragState.dragging);
    // The press offset is recorded relative to the caption.
    EXPECT_EQ(state.dragState.pressX, 12);
    EXPECT_EQ(state.dragState.pressY, 6);

    // A fast jump, then beyond the window's top-left corner: held over the picture area.
    pointer.move(start + QPoint(112, 6 - 150));
    // The pointer goes to start + (112, -144); taking away the offset (12, 6) gives start + (100,
    // -150).
    EXPECT_EQ(caption.pos(), start + QPoint(100, -150));
    pointer.move({-300, -200});
    ExpectTextHeldOver(caption, PictureArea(ui));

    // The pointer reaches the release point first, so the caption goes there before it drops.
    const QPoint outside(-40, window.height() + 60);
    // The release arrives outside the window, below its left edge.
    pointer.release(outside);
    EXPECT_FALSE(state.dragState.dragging);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    ExpectTextHeldOver(caption, PictureArea(ui));
    const QPoint dropped = caption.pos();
    pointer.move({100, 100});
    EXPECT_EQ(caption.pos(), dropped);
}

TEST_F(CaptionDragOnScreen, TheSecondPressOfADoubleClickDoesNotPickTheCaptionUp) {
    const QPoint start = caption.pos();
    const QPoint at = onCaption({20, 20});
    pointer.press(at);
    pointer.release(at);
    pointer.press(at);  // within the double-click time: arrives as a double-click
    // The second press arrives as a double-click, which must not start a drag.
    EXPECT_FALSE(state.dragState.dragging);
    pointer.move(at + QPoint(50, 40));
    EXPECT_EQ(caption.pos(), start);
    pointer.release(at + QPoint(50, 40));
}

TEST_F(CaptionDragOnScreen, PictureAreaShowsThePictureExceptWhereGlyphsAreDrawn) {
    ui.picture.templateList->setCurrentRow(26);
    // Selecting a template row loads its picture into the box.
    OnTemplateSelected(ui.picture);
    ASSERT_TRUE(ui.picture.box->hasPicture());
    const QPoint boxAt = ui.picture.box->mapTo(&window, QPoint(0, 0));
    // The caption is placed at (20, 120) inside the box, converted to window coordinates for
    // setGeometry.
    caption.setGeometry(QRect(boxAt + QPoint(20, 120), QSize(300, 150)));
    const QRect captionInBox(QPoint(20, 120), QSize(300, 150));

    ui.caption.editor->writeText(QString());
    // A capture with empty text is the baseline that the captioned capture is compared against.
    const Result<Bitmap> bare = CaptureMemePixels(MemeOfWindow(ui));
    ui.caption.editor->writeText(QString::fromUtf8("熊猫头 WAVE"));
    ui.caption.colorPicker->setColour(QColor(255, 0, 0));
    emit ui.caption.colorPicker->colourChanged();
    const Result<Bitmap> captioned = CaptureMemePixels(MemeOfWindow(ui));
    ASSERT_TRUE(bare.ok() && captioned.ok());

    int changed = 0;
    int red = 0;
    for (int y = 0; y < bare->height(); ++y) {
        for (int x = 0; x < bare->width(); ++x) {
            const QColor under = QColor::fromRgb(bare->row(y)[x]);
            const QColor seen = QColor::fromRgb(captioned->row(y)[x]);
            if (under == seen) continue;
            ++changed;
            // Every changed pixel must lie inside the caption's rectangle.
            ASSERT_TRUE(captionInBox.contains(x, y)) << x << "," << y;
            if (seen == QColor(255, 0, 0)) ++red;
            // Glyph edges blend red over the picture (gamma-corrected, so only the range is
            // checked); no other colour appears.
            const int channels[3][3] = {{under.red(), seen.red(), 255},
                                        {under.green(), seen.green(), 0},
                                        {under.blue(), seen.blue(), 0}};
            for (const auto& [below, shown, text] : channels) {
                // Each channel must lie between the picture's value and the red text's value,
                // within 4 either way.
                ASSERT_GE(shown, std::min(below, text) - 4) << x << "," << y;
                ASSERT_LE(shown, std::max(below, text) + 4) << x << "," << y;
            }
        }
    }
    // These minimum counts show that glyphs were really drawn and that some of them are pure red.
    EXPECT_GT(changed, 300);
    EXPECT_GT(red, 100);
}

}  // namespace
}  // namespace qc
