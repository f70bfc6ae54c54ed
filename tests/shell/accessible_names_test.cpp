/*
 * Checks the main window's accessibility as Qt's QAccessible interfaces expose it: control names,
 * the slider's value text, the picture's description, the list's cells, visible keyboard focus and
 * a menu opened from the keyboard. Each test builds a TestWindow, finds controls by the object
 * names that WindowDefinition gives, and queries their accessible interface. Several checks
 * compare with the window's Chinese strings; HasChinese tells whether a name holds any Chinese
 * character at all. Focus tests call test::MakeActive first and wait with QTest::qWaitFor, because
 * focus changes arrive through the event loop.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include "caption/caption_handlers.h"
#include "caption/caption_set.h"
#include "caption/slider_bar.h"
#include "export/test_window.h"
#include "picture/list_box.h"
#include "picture/paste_fixtures.h"
#include "picture/picture_box.h"
#include "picture/picture_menu.h"
#include "shell/group_box.h"
#include "shell/window_definition.h"

namespace qc {
namespace {

using test::TestWindow;

// True when any UTF-16 unit lies in the CJK Unified Ideographs block. Chinese punctuation lies
// outside that block, so a name made only of punctuation fails.
bool HasChinese(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    return false;
}

// May return null when no interface exists for the object, which is why the tests assert on it.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Every control of the window definition, found through the window's accessible tree as a
// screen reader walks it, has a Chinese name.
TEST(AccessibleNames, EveryControlHasAChineseNameInTheWindowsTree) {
    TestWindow w;
    QAccessibleInterface* window = Accessible(&w.window);
    ASSERT_TRUE(window);
    // The controls inside a group box are reached through it; a list's cells stand for no
    // object.
    QStringList reached;
    // Walks only two levels: the window's children and their children. A control nested any deeper
    // would be missing from `reached`, and its check below would fail.
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        // Every direct child must stand for an object, since its object name is collected.
        ASSERT_TRUE(child && child->object());
        reached.append(child->object()->objectName());
        // Inner children without an object, such as a list's cells, are skipped.
        for (int j = 0; j < child->childCount(); ++j)
            if (QAccessibleInterface* inner = child->child(j); inner && inner->object())
                reached.append(inner->object()->objectName());
    }
    const auto definition = WindowDefinition();
    // Pins the number of controls, so a control added to the definition also needs this count
    // changed.
    ASSERT_EQ(definition.size(), 26u);
    for (const ControlDefinition& d : definition) {
        SCOPED_TRACE(d.name);
        QObject* control = w.window.findChild<QObject*>(QString::fromUtf8(d.name));
        ASSERT_TRUE(control);
        QAccessibleInterface* iface = Accessible(control);
        ASSERT_TRUE(iface);
        const QString name = iface->text(QAccessible::Name);
        EXPECT_TRUE(HasChinese(name)) << name.toStdString();
        EXPECT_TRUE(reached.contains(QString::fromUtf8(d.name)));
        // The control's parent must list the control among its children, so the tree is consistent
        // both ways.
        ASSERT_TRUE(iface->parent());
        EXPECT_GE(iface->parent()->indexOfChild(iface), 0);
    }
}

TEST(AccessibleNames, TheSizeSliderSaysPointsAndThePictureAreaWhatItShows) {
    TestWindow w;
    CaptionControls& c = w.ui().caption;
    QAccessibleInterface* slider = Accessible(c.sizeSlider);
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("字体大小"));
    SetCaptionPoints(c, 24);
    ASSERT_TRUE(slider->valueInterface());
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 24);
    // SetCaptionPoints(c, 24) shows up as the number followed by the unit 磅.
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("24 磅"));
    EXPECT_LT(slider->valueInterface()->minimumValue().toInt(),
              slider->valueInterface()->maximumValue().toInt());

    QAccessibleInterface* picture = Accessible(w.box());
    QAccessibleInterface* area = Accessible(w.ui().pictureGroup);
    // A fresh window has no picture and one caption. Adding a caption to a 400 × 400 picture
    // changes the counts below.
    EXPECT_EQ(picture->text(QAccessible::Description), QStringLiteral("没有图片，1 个文字"));
    w.showPicture(test::Gradient(400, 400));
    AddCaption(c);
    EXPECT_EQ(picture->text(QAccessible::Description), QStringLiteral("图片，400 × 400，2 个文字"));
    // The picture group's description begins with the picture's description and a full stop, and
    // may go on after it.
    EXPECT_TRUE(area->text(QAccessible::Description)
                    .startsWith(QStringLiteral("图片，400 × 400，2 个文字。")));
}

TEST(AccessibleNames, TheListsRowsAreTheirNames) {
    TestWindow w;
    QListWidget* list = w.ui().picture.templateList;
    QAccessibleInterface* iface = Accessible(list);
    ASSERT_TRUE(iface->tableInterface());
    // Sampling row 37 requires the template list to hold at least 38 items.
    for (int row : {0, 5, 37}) {
        QAccessibleInterface* cell = iface->tableInterface()->cellAt(row, 0);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text(QAccessible::Name), list->item(row)->text());
    }
}

// Every control that takes the keyboard focus looks different with it: the focus is never
// invisible.
TEST(AccessibleNames, FocusIsAlwaysVisible) {
    TestWindow w;
    test::MakeActive(w);
    for (const ControlDefinition& d : WindowDefinition()) {
        // Controls that Tab never reaches are not checked.
        if (!d.tabStop) continue;
        SCOPED_TRACE(d.name);
        auto* control = w.window.findChild<QWidget*>(QString::fromUtf8(d.name));
        ASSERT_TRUE(control);
        // As after the user moved the focus with Tab: the look shows it from then on.
        w.window.setAttribute(Qt::WA_KeyboardFocusChange);
        w.window.setFocus();
        // Waits until the focus has really left the control, so `without` shows the unfocused
        // look.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !control->hasFocus(); }));
        const QImage without = control->grab().toImage();
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
        // Any pixel difference passes, so the focused look must change the control's own grab.
        EXPECT_NE(control->grab().toImage(), without);
    }
}

// The picture area's menu opens from the keyboard where no control has a menu of its own.
TEST(AccessibleNames, ThePictureMenuOpensFromTheKeyboard) {
    TestWindow w;
    test::MakeActive(w);
    // "按钮4" is a button without a menu of its own. Shift+F10 on it must open the picture area's
    // menu.
    QWidget* button = w.window.findChild<QWidget*>(QStringLiteral("按钮4"));
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
    QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = w.ui().picture.menu->menu();
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    // Hides the menu so it is not left open when the window is destroyed.
    menu->hide();
}

}  // namespace
}  // namespace qc
