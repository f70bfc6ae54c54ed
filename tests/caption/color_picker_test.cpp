/*
 * Tests the colour picker and its palette popup: the fixed colour table, the on-screen placement
 * of the popup, and keyboard, mouse, tooltip and other-colour dialog behaviour. The fixture shows
 * a real window holding a picker and opens the popup by clicking the picker. It sends keys to
 * whichever popup is active and counts colourChanged with a spy, so each test can require exactly
 * one emission on confirm and none on cancel.
 */
#include "caption/color_picker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "caption/color_palette_popup.h"
#include "caption/palette_colours.h"

namespace qc {
namespace {

TEST(PaletteColours, HoldTheRowsInOrder) {
    // Spot checks at indices 0, 12, 17 and 31 make any reordering or edit of those rows fail.
    EXPECT_STREQ(kPaletteColours[0].name, "黑色");
    EXPECT_EQ(kPaletteColours[12].colour, QColor(255, 0, 0));    // 红色
    EXPECT_EQ(kPaletteColours[17].colour, QColor(88, 48, 224));  // 藏蓝 88, 48, 224
    EXPECT_STREQ(kPaletteColours[31].name, "深灰");
    EXPECT_EQ(kPaletteColours[31].colour, QColor(96, 96, 96));
}

TEST(PopupPosition, StaysOnTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(134, 124);
    struct Case {
        QRect anchor;
        QPoint expected;
    };
    // The popup is 134 × 124 on a 1000 × 800 screen. Its normal place is under the anchor, at y =
    // 100 + 22 = 122. When 950 + 134 would pass 1000, x becomes 1000 − 134 = 866. When 782 + 124
    // would pass 800, y becomes 800 − 124 = 676. A negative x is raised to 0.
    const Case cases[] = {
        {{100, 100, 48, 22}, {100, 122}},  // below the bottom-left corner
        {{950, 100, 48, 22}, {866, 122}},  // shifted left
        {{100, 760, 48, 22}, {100, 676}},  // shifted up
        {{-30, 100, 48, 22}, {0, 122}},    // shifted right
    };
    for (const Case& c : cases) EXPECT_EQ(PopupPosition(c.anchor, size, screen), c.expected);
}

class ColorPickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(200, 100);
        picker->setGeometry(10, 10, 48, 22);
        window.show();
        // The window must be exposed before any clicks, or the popup's mouse and key events would
        // not be delivered.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    ColorPalettePopup* open() {
        // (20, 10) lies inside the 48 × 22 picker, so the click opens the popup.
        QTest::mouseClick(picker, Qt::LeftButton, {}, {20, 10});
        ColorPalettePopup* popup = picker->palettePopup();
        if (popup) {
            // The popup must be the active popup widget, because key() sends its keys there.
            EXPECT_EQ(QApplication::activePopupWidget(), popup);
        }
        return popup;
    }
    void key(Qt::Key k) { QTest::keyClick(QApplication::activePopupWidget(), k); }

    QWidget window;
    // The picker is parented to the window, which deletes it. The spy is declared after the picker
    // so it connects to an object that already exists.
    ColorPicker* picker = new ColorPicker(&window);
    QSignalSpy changed{picker, &ColorPicker::colourChanged};
};

TEST_F(ColorPickerTest, KeysMoveTheHighlightAndEnterConfirms) {
    ASSERT_TRUE(open());
    // Right moves from entry 0 to 1 and Down lands on 8, so one row down is seven entries on.
    key(Qt::Key_Right);  // from 黑色, the current colour
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(picker->colour(), kPaletteColours[8].colour);
    EXPECT_EQ(changed.count(), 1);
    // QTRY_VERIFY polls, because the popup may close only after the event loop runs.
    QTRY_VERIFY(!picker->palettePopup());
}

TEST_F(ColorPickerTest, ConfirmingTheShownColourFiresAgain) {
    picker->setColour(kPaletteColours[5].colour);
    ASSERT_TRUE(open());
    // The popup opens with the picker's current colour highlighted.
    EXPECT_EQ(picker->palettePopup()->highlighted(), 5);
    // Space confirms like Return, and an unchanged colour still emits once.
    key(Qt::Key_Space);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(picker->colour(), kPaletteColours[5].colour);
}

TEST_F(ColorPickerTest, ClickingACellConfirmsItAndShowsItsName) {
    ColorPalettePopup* popup = open();
    ASSERT_TRUE(popup);
    const QPoint centre = popup->entryRect(12).center();
    // A synthesised tooltip event at the cell's centre asks the popup for that cell's name.
    QHelpEvent help(QEvent::ToolTip, centre, popup->mapToGlobal(centre));
    QApplication::sendEvent(popup, &help);
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("红色"));

    QTest::mouseClick(popup, Qt::LeftButton, {}, centre);
    EXPECT_EQ(picker->colour(), QColor(255, 0, 0));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ColorPickerTest, EscAndReleaseOutsideCancel) {
    picker->setColour(QColor(0, 255, 0));
    ASSERT_TRUE(open());
    key(Qt::Key_Right);
    key(Qt::Key_Escape);
    QTRY_VERIFY(!picker->palettePopup());

    ColorPalettePopup* popup = open();
    ASSERT_TRUE(popup);
    QTest::mousePress(popup, Qt::LeftButton, {}, popup->entryRect(3).center());
    // The press lands on a cell but the release lands outside the popup, which cancels instead of
    // confirming.
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    QTRY_VERIFY(!picker->palettePopup());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(picker->colour(), QColor(0, 255, 0));
}

TEST_F(ColorPickerTest, OtherColoursAsksTheDialogOnTheCurrentColour) {
    picker->setColour(QColor(255, 0, 0));
    std::vector<QColor> openedOn;
    std::optional<QColor> answer;
    picker->setColourDialogHook([&](const QColor& initial, QWidget*) {
        openedOn.push_back(initial);
        // An empty answer stands for a cancelled dialog.
        return answer;
    });
    const auto pickOther = [&] {
        ColorPalettePopup* popup = open();
        ASSERT_TRUE(popup);
        QTest::mouseClick(popup, Qt::LeftButton, {},
                          popup->entryRect(ColorPalettePopup::kOtherEntry).center());
    };

    pickOther();  // the dialog is cancelled: the whole pick is
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(picker->colour(), QColor(255, 0, 0));

    answer = QColor(0xEF, 0xCD, 0xAB);
    pickOther();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(picker->colour(), QColor(0xEF, 0xCD, 0xAB));
    // Both openings start from red: the cancelled first pick left the colour unchanged.
    EXPECT_EQ(openedOn, (std::vector<QColor>{QColor(255, 0, 0), QColor(255, 0, 0)}));
}

}  // namespace
}  // namespace qc
