#include <gtest/gtest.h>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "caption/caption_controls.h"
#include "caption/caption_menu.h"
#include "caption/color_palette_popup.h"
#include "caption/edit_box.h"
#include "caption/trans_label.h"
#include "export/test_window.h"
#include "picture/picture_menu.h"

namespace qc {
namespace {

using test::TestWindow;

void RightClick(QWidget* widget, QPoint at) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
}

void CloseMenus(TestWindow& w) {
    w.ui().caption.menu->menu()->hide();
    w.ui().picture.menu->menu()->hide();
}

// Over the caption's text its own menu opens; over the rest of its box, which shows the picture,
// the picture area's menu does.
TEST(CaptionMenu, OpensOverTheTextAndLeavesTheRestToThePictureMenu) {
    TestWindow w;
    CaptionControls& c = w.ui().caption;
    c.editor->writeText(QStringLiteral("短"));
    const QRect text = c.label->textRect();
    ASSERT_FALSE(text.isEmpty());
    ASSERT_GT(c.label->width(), text.right() + 10);

    RightClick(c.label, text.center());
    EXPECT_TRUE(c.menu->menu()->isVisible());
    EXPECT_FALSE(w.ui().picture.menu->menu()->isVisible());
    CloseMenus(w);

    RightClick(c.label, QPoint(c.label->width() - 3, c.label->height() - 3));
    EXPECT_FALSE(c.menu->menu()->isVisible());
    EXPECT_TRUE(w.ui().picture.menu->menu()->isVisible());
    CloseMenus(w);
}

TEST(CaptionMenu, OpensFromTheKeyboardInTheCaptionEditor) {
    TestWindow w;
    CaptionControls& c = w.ui().caption;
    c.editor->setFocus();
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        QTest::keyClick(c.editor, key, modifiers);
        EXPECT_TRUE(c.menu->menu()->isVisible()) << key;
        CloseMenus(w);
    }
    const QString text = c.editor->captionText();
    QTest::keyClick(c.editor, Qt::Key_F10);
    EXPECT_FALSE(c.menu->menu()->isVisible());
    EXPECT_EQ(c.editor->captionText(), text);
}

// The items say what the caption has: checks follow the style, the width in use is ticked, and
// a colour picked in the palette becomes the outline's.
TEST(CaptionMenu, ItemsFollowTheCaptionsStyle) {
    TestWindow w;
    CaptionControls& c = w.ui().caption;
    CaptionMenu& menu = *c.menu;
    emit menu.aboutToShow();
    EXPECT_FALSE(menu.outlineAction()->isChecked());
    EXPECT_TRUE(menu.widthAction(3)->isChecked());

    menu.outlineAction()->trigger();
    EXPECT_EQ(c.label->style().outlineColour, QColor(Qt::white)) << "seen around black text";
    menu.widthAction(6)->trigger();
    menu.shadowAction()->trigger();
    EXPECT_TRUE(c.label->style().outline);
    EXPECT_EQ(c.label->style().outlineWidth, 6);
    EXPECT_TRUE(c.label->style().shadow);
    menu.outlineAction()->trigger();
    EXPECT_FALSE(c.label->style().outline);

    menu.outlineColourAction()->trigger();
    auto* popup = c.label->findChild<ColorPalettePopup*>();
    ASSERT_NE(popup, nullptr);
    // The palette opens on the outline's white (the 16th colour); 15 steps on lies 芙红.
    for (int i = 0; i < 15; ++i) QTest::keyClick(popup, Qt::Key_Right);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(c.label->style().outlineColour, QColor(255, 128, 192));
    EXPECT_TRUE(c.label->style().outline) << "a colour picked for the outline shows it";

    emit menu.aboutToShow();
    EXPECT_TRUE(menu.outlineAction()->isChecked());
    EXPECT_TRUE(menu.shadowAction()->isChecked());
    EXPECT_TRUE(menu.widthAction(6)->isChecked());
    EXPECT_FALSE(menu.widthAction(3)->isChecked());
}

}  // namespace
}  // namespace qc
