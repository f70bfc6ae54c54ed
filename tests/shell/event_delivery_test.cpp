/*
 * Checks when controls and the main window raise the program's own events. Program writes to the
 * edit box always fire, even when the text is unchanged. Program writes to the slider store a
 * position without firing, and user key presses on the slider fire even when the position does not
 * move. In a shown MainWindow, further tests cover four cases: program writes to the check box and
 * the template list, against keyboard selection; Esc with and without modifiers; and which
 * mouse-release points reach the window and end a drag.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "caption/edit_box.h"
#include "caption/slider_bar.h"
#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "test_app.h"

namespace qc {
namespace {

TEST(EditBoxDelivery, ProgramWriteFiresOnceEvenWhenUnchanged) {
    TestApp();
    EditBox box;
    QSignalSpy spy(&box, &EditBox::textChangedEvent);
    QString seenDuringEvent;
    QObject::connect(&box, &EditBox::textChangedEvent, [&] { seenDuringEvent = box.text(); });
    box.writeText(QStringLiteral("192"));
    // The second write repeats the same text yet still fires, so writeText does not compare
    // against the old text; typing a key afterwards fires once more.
    box.writeText(QStringLiteral("192"));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(seenDuringEvent, QStringLiteral("192"));  // stored before the event fires
    QTest::keyClicks(&box, QStringLiteral("7"));
    EXPECT_EQ(spy.count(), 3);
}

TEST(SliderDelivery, ProgramWritesStoreApartFromTheThumbAndFireNothing) {
    TestApp();
    SliderBar slider(Qt::Horizontal);
    slider.setRange(1, 500);
    QSignalSpy spy(&slider, &SliderBar::positionChangedEvent);
    struct Case {
        int written, stored, thumb;
    };
    for (const Case c :
         {Case{1000, 1000, 500}, Case{-5, 0, 1}, Case{40000, 32767, 500}, Case{12, 12, 12}}) {
        slider.setPosition(c.written);
        EXPECT_EQ(slider.position(), c.stored);
        EXPECT_EQ(slider.value(), c.thumb);
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST(SliderDelivery, UserMovementsFireEvenAtTheEnd) {
    TestApp();
    SliderBar slider(Qt::Horizontal);
    slider.setRange(1, 500);
    // Starting from 500, Left steps by one to 499. End fires both times, including the second
    // press when the slider is already at 500. PageDown then moves one page step of 5 down, to
    // 495.
    slider.setPageStep(5);
    slider.setPosition(500);
    QSignalSpy spy(&slider, &SliderBar::positionChangedEvent);
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(slider.position(), 499);
    QTest::keyClick(&slider, Qt::Key_End);
    QTest::keyClick(&slider, Qt::Key_End);  // already at the end: fires all the same
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(slider.position(), 500);
    QTest::keyClick(&slider, Qt::Key_PageDown);
    EXPECT_EQ(slider.position(), 495);
}

class WindowDelivery : public ::testing::Test {
  protected:
    // Each test gets a freshly shown, exposed window. state is declared before window, so it is
    // destroyed after the window.
    void SetUp() override {
        TestApp();
        window = std::make_unique<MainWindow>(state);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ProgramState state;
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowDelivery, ProgramWritesOfCheckBoxAndListFireNothing) {
    WindowParts& c = window->parts();
    // A marker text is put on the copy button. Afterwards the marker survives and the picture box
    // still has the size checked here, so neither setCurrentRow nor setChecked ran the window's
    // handlers.
    c.exports.copyButton->setText(QStringLiteral("复制成功!!"));
    c.picture.templateList->setCurrentRow(3);
    c.caption.boldCheck->setChecked(false);
    EXPECT_EQ(c.exports.copyButton->text(), QStringLiteral("复制成功!!"));
    EXPECT_EQ(c.picture.box->size(), QSize(379, 384));
}

TEST_F(WindowDelivery, KeyboardSelectionRunsTheTemplateHandler) {
    WindowParts& c = window->parts();
    c.picture.templateList->setFocus();
    c.exports.copyButton->setText(QStringLiteral("复制成功!!"));
    // With the list focused, Down changes the selection by keyboard. The template handler then
    // resets the copy button's text, replacing the marker.
    QTest::keyClick(c.picture.templateList, Qt::Key_Down);
    EXPECT_EQ(c.exports.copyButton->text(), QStringLiteral("复制图片"));
}

TEST_F(WindowDelivery, EscClosesFromAnyControlButShiftEscDoesNot) {
    WindowParts& c = window->parts();
    c.caption.editor->setFocus();
    // Shift+Esc and Ctrl+Esc must both leave the window open. Return then adds a newline, so the
    // caption counts as changed for the next Esc.
    QTest::keyClick(c.caption.editor, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(c.caption.editor, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(c.caption.editor, Qt::Key_Return);
    EXPECT_TRUE(c.caption.editor->captionText().contains(QLatin1Char('\n')));
    // The caption changed, so Esc asks first; 不保存 closes.
    QTest::keyClick(c.caption.editor, Qt::Key_Escape);
    // The question appears as a child of the window, and clicking its 不保存 button is what closes
    // the window.
    auto* question = window->findChild<QMessageBox*>();
    ASSERT_TRUE(question);
    for (QAbstractButton* button : question->buttons())
        if (button->text() == QStringLiteral("不保存")) button->click();
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace qc

namespace qc {
namespace {

TEST_F(WindowDelivery, WindowMouseEventsFireOverBareAreaAndGroupBoxesOnly) {
    struct Case {
        QPoint at;
        bool endsDrag;
    };
    // Over a read-out label nothing fires; over the window's bare strip and over a group box's
    // free area the release reaches the window and ends the drag.
    for (const Case c : {Case{{50, 415}, false}, Case{{390, 200}, true}, Case{{400, 100}, true}}) {
        // dragging is set before each release; only a release that reaches the window clears it.
        // The points are in window coordinates.
        state.dragState.dragging = true;
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, c.at);
        EXPECT_EQ(state.dragState.dragging, !c.endsDrag) << c.at.x() << "," << c.at.y();
    }
}

}  // namespace
}  // namespace qc
