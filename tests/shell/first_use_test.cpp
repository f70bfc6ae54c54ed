// What a new user hits first, through the real widgets and handlers on the offscreen window:
// the export holds only the meme, the caption cannot get lost, every control agrees with what
// it shows, drops land anywhere over the picture area and the right-hand panel stays usable.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <functional>

#include "caption/caption_handlers.h"
#include "caption/caption_placement.h"
#include "caption/edit_box.h"
#include "caption/font_chooser.h"
#include "caption/slider_bar.h"
#include "caption/trans_label.h"
#include "export/bmp_snapshot.h"
#include "export/snapshot.h"
#include "export/test_window.h"
#include "meme/font_description.h"
#include "picture/formats/picture_decoder.h"
#include "picture/list_box.h"
#include "picture/template_catalog.h"
#include "shell/picture_area.h"

namespace qc {
namespace {

using test::TestWindow;

// Pointer messages as the window system hands them to the main window, so Qt decides which
// control gets them (masks, the child under the pointer).
void Pointer(QWidget* window, QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button,
             QEvent::Type type) {
    // Enters through Qt's window-level mouse entry point rather than a widget, so Qt's routing
    // picks the receiver. Each call takes the next timestamp, and processEvents runs whatever the
    // event posted before the caller looks.
    QWindow* handle = window->windowHandle();
    qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), buttons, button, type, {},
                        ++QTest::lastMouseTimestamp);
    QApplication::processEvents();
}

// Bypasses window routing: the event goes straight to the viewport at the row's centre, which
// visualItemRect gives in viewport coordinates.
void ListMouse(ListBox* list, QEvent::Type type, int row, Qt::KeyboardModifiers keys = {}) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // A press names and holds the left button, a move names none but holds it, and a release names
    // it but holds none, so a MouseMove reads as a drag.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), button, held, keys);
    QApplication::sendEvent(list->viewport(), &event);
}

// The row the list highlights must be the template the box shows.
void ExpectShows(TestWindow& w, int row) {
    auto* list = static_cast<ListBox*>(w.ui().picture.templateList);
    EXPECT_EQ(list->selectedRow(), row);
    // Rows index the catalogue directly, so a highlight that drifts from the loaded template shows
    // up as a wrong box size.
    const TemplateEntry& entry = TemplateCatalog()[std::size_t(row)];
    EXPECT_EQ(w.box()->size(), QSize(entry.boxWidth, entry.boxHeight));
}

// Drags a file list to a point of the window as the platform would: to the control under the
// pointer, from where Qt hands it to whoever takes drops.
bool DropAt(TestWindow& w, QPoint at, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // childAt gives the deepest visible child at the point, or null over bare window, where the
    // window itself receives; the point is mapped into the receiver's coordinates.
    QWidget* under = w.window.childAt(at);
    if (!under) under = &w.window;
    const QPoint local = under->mapFrom(&w.window, at);
    QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(under, &enter);
    QDragMoveEvent move(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(under, &move);
    // True only when the enter and the move both come back accepted; the drop's own acceptance is
    // not checked.
    if (!enter.isAccepted() || !move.isAccepted()) return false;
    QDropEvent drop(QPointF(local), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(under, &drop);
    return true;
}

// If the file cannot be opened, nothing is written, yet the path is still returned.
QString WriteBmp(const QTemporaryDir& dir, const char* name, const Bitmap& picture) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    const auto bytes = EncodePictureSnapshot(picture);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

// Compares every exported pixel of the 400 × 400 template with its decoded bytes, with alpha
// masked off, so any control painted into the capture fails at its x,y.
void SnapshotOfA400BoxHoldsOnlyThePicture(TestWindow& w) {
    w.selectTemplate(27);  // 熊猫头1, 400 × 400: reaches under the read-outs, buttons and list
    // An empty caption draws nothing, so the capture should equal the bare template.
    w.ui().caption.editor->writeText(QString());
    ASSERT_EQ(w.box()->size(), QSize(400, 400));
    auto shot = CaptureMemePixels(w.meme());
    ASSERT_TRUE(shot) << shot.error();
    const QByteArray& jpeg = w.box()->pictureBytes();
    auto picture = DecodePicture(test::Bytes(jpeg));
    ASSERT_TRUE(picture);
    // Both images are indexed up to 399 on each axis, which the size assertion above guards; the
    // first mismatch stops the case.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(shot->row(y)[x] & 0xFFFFFF, picture->image.row(y)[x] & 0xFFFFFF)
                << x << "," << y;
}

void CaptionComesOntoASmallTemplateAndADragKeepsItThere(TestWindow& w) {
    w.selectTemplate(6);  // 160 × 131: the caption's text at (32, 216) lies below it
    // The caption must have been moved onto the picture: its text overlaps the box and both
    // centres agree within 1 px, which leaves room for integer rounding of the centres.
    const QRect picture = w.box()->geometry();
    const QRect text = CaptionTextPlace(*w.ui().caption.label);
    ASSERT_TRUE(text.intersects(picture));
    EXPECT_LE(std::abs(text.center().x() - picture.center().x()), 1);
    EXPECT_LE(std::abs(text.center().y() - picture.center().y()), 1);

    // A caption the user placed on the picture stays where it is on the next template.
    w.ui().caption.label->setCaptionLeft(w.ui().caption.label->x() + 10);
    const QPoint placed = w.ui().caption.label->pos();
    w.selectTemplate(7);
    EXPECT_EQ(w.ui().caption.label->pos(), placed);

    const QPoint grip = CaptionTextPlace(*w.ui().caption.label).center();
    // Pressed through the window on its text, the caption enters its drag. The drag then runs off
    // the window to 3000, 3000, and the text must still overlap the picture area.
    Pointer(&w.window, grip, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    ASSERT_TRUE(w.state.dragState.dragging);
    Pointer(&w.window, {3000, 3000}, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    Pointer(&w.window, {3000, 3000}, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    EXPECT_TRUE(CaptionTextPlace(*w.ui().caption.label).intersects(PictureArea(w.ui())));
}

// Once the caption's box covers row 2, which the assertion checks so the case cannot pass
// vacuously, a click there must reach the list and start no caption drag.
void CaptionBoxOverTheListLetsItsClicksThrough(TestWindow& w) {
    TransLabel* caption = w.ui().caption.label;
    caption->setCaptionLeft(300);  // its box now reaches over the list and the sliders
    caption->setCaptionTop(150);
    auto* list = static_cast<ListBox*>(w.ui().picture.templateList);
    const QPoint row =
        list->viewport()->mapTo(&w.window, list->visualItemRect(list->item(2)).center());
    ASSERT_TRUE(caption->geometry().contains(row));
    Pointer(&w.window, row, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    Pointer(&w.window, row, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    EXPECT_FALSE(w.state.dragState.dragging);
    ExpectShows(w, 2);
}

void FontChooserCancelChangesNothing(TestWindow& w) {
    WindowParts& ui = w.ui();
    // The hook returns nothing, as a cancelled dialog does. The caption, the stored font record
    // and the controls must all stay as they were, and the bold box stays checked because the
    // window opens bold.
    ui.caption.fontChooser->setDialogHook([](const FontPick&, QWidget*) { return std::nullopt; });
    const auto font = ui.caption.label->fontDescription();
    const CaptionFont record = w.state.captionFont;
    const int slider = ui.caption.sizeSlider->position();
    ui.caption.fontButton->click();
    EXPECT_EQ(ui.caption.label->fontDescription(), font);
    EXPECT_EQ(w.state.captionFont.size, record.size);
    EXPECT_EQ(w.state.captionFont.bold, record.bold);
    EXPECT_EQ(w.state.captionFont.name, record.name);
    EXPECT_TRUE(ui.caption.boldCheck->isChecked());
    EXPECT_EQ(ui.caption.sizeSlider->position(), slider);
}

// Asks the style for the handle rectangle from the slider's current state, so the click lands on
// the thumb wherever this style draws it.
QRect ThumbOf(const SliderBar* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    // QSlider sets upsideDown this way only for vertical sliders.
    option.upsideDown = !slider->invertedAppearance();  // vertical
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                           slider);
}

// The slider runs opposite to the size: Up lowers its position from 88 to 87, and the caption
// grows to 13 points at the screen's dots per inch.
void SizeSliderStartsOnTheCaptionsSize(TestWindow& w) {
    WindowParts& ui = w.ui();
    EXPECT_EQ(ui.caption.sizeSlider->position(), 88);
    const auto before = ui.caption.label->fontDescription();
    const QPoint thumb = ThumbOf(ui.caption.sizeSlider).center();
    QTest::mouseClick(ui.caption.sizeSlider, Qt::LeftButton, {}, thumb);
    EXPECT_EQ(ui.caption.sizeSlider->position(), 88);
    EXPECT_EQ(ui.caption.label->fontDescription(), before);  // a click on the thumb changes nothing

    QTest::keyClick(ui.caption.sizeSlider, Qt::Key_Up);  // ↑ means bigger
    EXPECT_EQ(ui.caption.sizeSlider->position(), 87);
    EXPECT_EQ(ui.caption.label->fontDescription()->height, PointsToHeight(13, ScreenDotsPerInch()));
}

void SizeEditorsApplyOnEnter(TestWindow& w) {
    WindowParts& ui = w.ui();
    EXPECT_EQ(ui.caption.widthEdit->text(), QString::number(ui.caption.label->width()));
    EXPECT_EQ(ui.caption.heightSlider->position(), ui.caption.label->height());
    ui.caption.heightEdit->setFocus();
    // Selecting all makes the typed 90 replace the old value rather than join it; Enter applies it
    // to both the label and the slider.
    ui.caption.heightEdit->selectAll();
    QTest::keyClicks(ui.caption.heightEdit, QStringLiteral("90"));
    QTest::keyClick(ui.caption.heightEdit, Qt::Key_Enter);
    EXPECT_EQ(ui.caption.label->height(), 90);
    EXPECT_EQ(ui.caption.heightSlider->value(), 90);
}

void ListHighlightIsAlwaysTheShownRow(TestWindow& w) {
    auto* list = static_cast<ListBox*>(w.ui().picture.templateList);
    // Press on row 0, drag over rows 3 to 5 and release: whatever the list highlights on the way,
    // the template shown at the end must be row 5.
    ListMouse(list, QEvent::MouseButtonPress, 0);
    ListMouse(list, QEvent::MouseMove, 3);
    ListMouse(list, QEvent::MouseMove, 5);
    ListMouse(list, QEvent::MouseButtonRelease, 5);
    ExpectShows(w, 5);

    // Ctrl+click and Ctrl+Space can deselect a row in Qt's item views; on the shown row, neither
    // may clear its highlight.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(5)).center());
    ExpectShows(w, 5);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    ExpectShows(w, 5);
}

void ZoomNeverStops(TestWindow& w) {
    struct Case {
        int side;
        QPushButton* button;
        int expected;
    };
    // Each case sets a square side and clicks once: zooming in takes 9 to 10 and 1 to 2, while
    // zooming out takes 2 to 1 and holds at 1.
    for (const Case c :
         {Case{9, w.ui().picture.zoomInButton, 10}, Case{1, w.ui().picture.zoomInButton, 2},
          Case{1, w.ui().picture.zoomOutButton, 1}, Case{2, w.ui().picture.zoomOutButton, 1}}) {
        w.box()->setBoxWidth(c.side);
        w.box()->setBoxHeight(c.side);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(w.box()->size(), QSize(c.expected, c.expected)) << c.side;
    }
}

void DropsLandAnywhereOverThePictureArea(TestWindow& w) {
    QTemporaryDir dir;
    w.selectTemplate(6);
    // Eight zoom-outs shrink template 6 so that the grey point at 300, 300 lies outside the box.
    for (int i = 0; i < 8; ++i) QTest::mouseClick(w.ui().picture.zoomOutButton, Qt::LeftButton);
    const QPoint overCaption = CaptionTextPlace(*w.ui().caption.label).center();
    const QPoint grey(300, 300);
    const QPoint list = w.ui().picture.templateList->geometry().center();
    // The first drop must land on the caption label, a child over the picture area, and not on the
    // box.
    ASSERT_EQ(w.window.childAt(overCaption), w.ui().caption.label);
    ASSERT_FALSE(w.box()->geometry().contains(grey));

    EXPECT_TRUE(DropAt(w, overCaption, WriteBmp(dir, "a.bmp", test::Solid(70, 50, 0xFF102030))));
    EXPECT_EQ(w.box()->size(), QSize(70, 50));
    EXPECT_TRUE(DropAt(w, grey, WriteBmp(dir, "b.bmp", test::Solid(90, 60, 0xFF405060))));
    EXPECT_EQ(w.box()->size(), QSize(90, 60));
    // Beside the picture area nothing is taken, and nor is a file that is no picture.
    EXPECT_FALSE(DropAt(w, list, WriteBmp(dir, "c.bmp", test::Solid(30, 30, 0xFF000000))));
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // DropAt returns false only when the enter or the move is refused, so both files are turned
    // away before any drop, and the box keeps 90 × 60.
    EXPECT_FALSE(DropAt(w, grey, text.fileName()));
    EXPECT_EQ(w.box()->size(), QSize(90, 60));
}

void RightPanelStaysVisibleOverAHugePicture(TestWindow& w) {
    // A 2000 × 2000 red picture dwarfs the picture area: the grab must be red at the area's centre
    // and nowhere outside it.
    w.showPicture(test::Solid(2000, 2000, 0xFFFF0000));
    const QImage shown = w.window.grab().toImage();
    const QRect area = PictureArea(w.ui());
    EXPECT_EQ(shown.pixel(area.center()) & 0xFFFFFF, 0xFF0000u);
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!area.contains(x, y) && (shown.pixel(x, y) & 0xFFFFFF) == 0xFF0000u) ++red;
    EXPECT_EQ(red, 0);
    // Each right-hand control must be, or contain, what the window finds under its centre, so no
    // part of the picture covers it.
    for (QWidget* control :
         std::initializer_list<QWidget*>{w.ui().caption.boldCheck, w.ui().caption.sizeSlider,
                                         w.ui().picture.templateList, w.ui().exports.copyButton}) {
        QWidget* hit = w.window.childAt(control->mapTo(&w.window, control->rect().center()));
        EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
            << control->objectName().toStdString();
    }
    // The export still holds the picture at its full size.
    auto shot = CaptureMemePixels(w.meme());
    ASSERT_TRUE(shot);
    // Clipping on screen must not shrink the export: it stays 2000 wide and is red at 1999, 1999.
    EXPECT_EQ(shot->width(), 2000);
    EXPECT_EQ(shot->row(1999)[1999] & 0xFFFFFF, 0xFF0000u);
}

struct Mend {
    const char* name;
    std::function<void(TestWindow&)> check;
};

// Lets Google Test print a parameter as its name rather than as raw bytes.
void PrintTo(const Mend& m, std::ostream* out) {
    *out << m.name;
}

class FirstUse : public testing::TestWithParam<Mend> {};

TEST_P(FirstUse, Holds) {
    // Each case gets a fresh window, so no case sees an earlier one's changes.
    TestWindow w;
    QTest::lastMouseTimestamp += 10000;  // no double-click with an earlier case's clicks
    GetParam().check(w);
}

// Each name becomes a case name, so all names must be distinct and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(
    Mends, FirstUse,
    testing::Values(Mend{"SnapshotHoldsNoControl", SnapshotOfA400BoxHoldsOnlyThePicture},
                    Mend{"CaptionRecentredAndKept",
                         CaptionComesOntoASmallTemplateAndADragKeepsItThere},
                    Mend{"CaptionLetsListClicksThrough", CaptionBoxOverTheListLetsItsClicksThrough},
                    Mend{"FontCancel", FontChooserCancelChangesNothing},
                    Mend{"SizeSliderStart", SizeSliderStartsOnTheCaptionsSize},
                    Mend{"SizeEditorsEnter", SizeEditorsApplyOnEnter},
                    Mend{"ListHighlight", ListHighlightIsAlwaysTheShownRow},
                    Mend{"ZoomEnds", ZoomNeverStops},
                    Mend{"Drops", DropsLandAnywhereOverThePictureArea},
                    Mend{"RightPanel", RightPanelStaysVisibleOverAHugePicture}),
    [](const testing::TestParamInfo<Mend>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qc
