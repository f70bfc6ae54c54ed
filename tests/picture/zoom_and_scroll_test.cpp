/*
 * Tests how the picture box zooms and scrolls in a TestWindow: zoom buttons, the fit menu, undo,
 * plain and Shift wheel turns, Ctrl+wheel and Ctrl+0. Each check looks at the box's size and
 * position, the width and height read-outs, the caption's offset on the picture and the history
 * stack's count. DropPicture loads a picture the way a user would, ExpectProportions checks the
 * box after each step, and Wheel delivers synthetic wheel turns. Each test, and each run inside a
 * table, builds its own TestWindow, so no zoom or scroll state passes from one case to the next.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "caption/trans_label.h"
#include "export/snapshot.h"
#include "export/test_window.h"
#include "picture/drop_target.h"
#include "picture/picture_menu.h"
#include "shell/meme_history.h"
#include "shell/picture_area.h"

namespace qc {
namespace {

using test::TestWindow;

// The picture as the user would drop it: a PNG file through the drop target's own signal.
void DropPicture(TestWindow& w, const QTemporaryDir& dir, int width, int height) {
    // The size goes into the file name, as in "800x600.png", so each picture gets its own path
    // inside the temporary directory.
    const QString path = dir.filePath(QStringLiteral("%1x%2.png").arg(width).arg(height));
    QImage image(width, height, QImage::Format_RGB32);
    // A solid colour is enough, because these tests look at sizes and positions, not at what the
    // picture shows.
    image.fill(QColor(40, 120, 200));
    ASSERT_TRUE(image.save(path));
    // The path is emitted as a one-element list, the same form the drop target sends for a real
    // drop.
    emit w.ui().picture.dropTarget->fileReceived({path});
    // Before any zoom the box shows the picture at its own size, which is the baseline that later
    // undo and Ctrl+0 checks return to.
    ASSERT_EQ(w.box()->size(), QSize(width, height));
}

// Both labels are joined with "|" so that one comparison with ReadoutsOf checks them together.
QString Readouts(TestWindow& w) {
    return w.ui().picture.widthReadout->text() + "|" + w.ui().picture.heightReadout->text();
}

QString ReadoutsOf(QSize size) {
    // This builds the text the read-outs should show, for example 384×288 gives
    // "图片宽度：384|图片高度：288".
    return QStringLiteral("图片宽度：%1|图片高度：%2").arg(size.width()).arg(size.height());
}

// The box keeps the picture's proportions within a pixel, and the read-outs say its size.
void ExpectProportions(TestWindow& w, QSize picture) {
    const QSize box = w.box()->size();
    // The expected height is worked out from the box's width, for example 422 × 600 / 800 = 316.5,
    // so a height of 316 or 317 passes the one-pixel check.
    const double height = double(box.width()) * picture.height() / picture.width();
    EXPECT_LE(std::abs(box.height() - height), 1.0) << box.width() << "x" << box.height();
    EXPECT_GE(std::min(box.width(), box.height()), 1);
    // No side may drop below 1 or go past the cap of 32627.
    EXPECT_LE(std::max(box.width(), box.height()), 32627);
    EXPECT_EQ(Readouts(w), ReadoutsOf(box));
}

// Only the first width elements of each row are compared, so anything stored past a row's width is
// ignored.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) return false;
    return true;
}

// The position is in over's own coordinates, and the global position is derived from it. The pixel
// delta is left empty, so only the angle delta counts (120 is one notch). sendEvent delivers the
// event at once, so its effect can be checked on the next line.
void Wheel(QWidget* over, QPoint at, QPoint angle, Qt::KeyboardModifiers keys = {}) {
    QWheelEvent event(at, over->mapToGlobal(at), QPoint(), angle, Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &event);
}

TEST(ZoomAndScroll, TheIssuesSequenceKeepsFourToThreeAtEveryStep) {
    TestWindow w;
    QTemporaryDir dir;
    // An 800×600 picture gives a 4:3 proportion that every step is checked against.
    DropPicture(w, dir, 800, 600);
    emit w.ui().picture.menu->fitRequested();
    // Fitting 800×600 gives 384×288, which keeps the 4:3 proportion.
    ASSERT_EQ(w.box()->size(), QSize(384, 288));
    QSize last = w.box()->size();
    // Only clicks that changed the size are counted, so the clicks that hit the cap can be told
    // apart from the ones that grew the box.
    int grown = 0;
    for (int i = 0; i < 50; ++i) {
        w.ui().picture.zoomInButton->click();
        ExpectProportions(w, {800, 600});
        if (w.box()->size() != last) ++grown;
        last = w.box()->size();
    }
    // 384 × 1.1^46 is the last width under 32627; the steps after it change nothing.
    EXPECT_EQ(grown, 46);
    // This shows that one more tenth would pass the cap, so the growth stopped at the cap and not
    // for some other reason.
    EXPECT_GT(std::lround(last.width() * 1.1), 32627);
    for (int i = 0; i < 40; ++i) {
        w.ui().picture.zoomOutButton->click();
        ExpectProportions(w, {800, 600});
    }
    // The expected size is taken from the fitted size times both factors and rounded once at the
    // end, so the zoom-out steps must not let error build up from rounding each step.
    EXPECT_EQ(w.box()->size(), QSize(std::lround(384 * std::pow(1.1, 46) * std::pow(0.9, 40)),
                                     std::lround(288 * std::pow(1.1, 46) * std::pow(0.9, 40))));
}

TEST(ZoomAndScroll, ZoomStopsAtTheCapAndAtOnePixel) {
    struct Run {
        QSize picture;
        bool in;
        int clicks;
        QSize last;
    };
    // Each run gives the picture, the direction, the number of clicks and the size expected after
    // the last click.
    for (const Run r : {Run{{1000, 10}, true, 60, {30913, 309}},  // 1000 × 1.1^36
                        Run{{30, 3}, false, 30, {10, 1}},         // 3 × 0.9^10 ≥ 1 > 3 × 0.9^11
                        Run{{1, 1}, true, 1, {2, 2}},             // a step always shows
                        Run{{1, 1}, false, 5, {1, 1}}}) {
        // The trace tags each failure with the picture size, because every run happens inside one
        // test.
        SCOPED_TRACE(testing::Message() << r.picture.width() << "x" << r.picture.height());
        TestWindow w;
        QTemporaryDir dir;
        DropPicture(w, dir, r.picture.width(), r.picture.height());
        // A run presses only one button, so the expected last size depends on the direction alone.
        QPushButton* button = r.in ? w.ui().picture.zoomInButton : w.ui().picture.zoomOutButton;
        for (int i = 0; i < r.clicks; ++i) {
            button->click();
            ExpectProportions(w, r.picture);
        }
        EXPECT_EQ(w.box()->size(), r.last);
    }
}

TEST(ZoomAndScroll, UndoPutsBackTheSizeAndWhatTheNextStepWorksFrom) {
    TestWindow w;
    QTemporaryDir dir;
    // 801 wide cannot fit as an exact 4:3 size, so the fitted box is already rounded away from the
    // picture's proportions.
    DropPicture(w, dir, 801, 600);  // its fit is a pixel off its proportions
    emit w.ui().picture.menu->fitRequested();
    const QSize fitted = w.box()->size();
    // sizes[0] is the fitted size and sizes[i] is the size after i zoom-in clicks, so each undo
    // should step back one entry.
    std::vector<QSize> sizes{fitted};
    for (int i = 0; i < 25; ++i) {
        w.ui().picture.zoomInButton->click();
        sizes.push_back(w.box()->size());
    }
    for (int i = 0; i < 5; ++i) w.ui().history->undo();
    // Five undos from 25 clicks should land on sizes[20], which shows that each click is exactly
    // one history step.
    EXPECT_EQ(w.box()->size(), sizes[20]);
    EXPECT_EQ(Readouts(w), ReadoutsOf(sizes[20]));
    // Zooming on from the undone step goes the same way again, not from the rounded size.
    for (int i = 21; i <= 25; ++i) {
        w.ui().picture.zoomInButton->click();
        EXPECT_EQ(w.box()->size(), sizes[std::size_t(i)]) << i;
    }
    ExpectProportions(w, {801, 600});
    // 25 undos return to the fitted box, and one more takes back the fit itself, which shows that
    // the fit is its own history step.
    for (int i = 0; i < 25; ++i) w.ui().history->undo();
    EXPECT_EQ(w.box()->size(), fitted);
    w.ui().history->undo();
    EXPECT_EQ(w.box()->size(), QSize(801, 600));
}

// 熊猫头1 is 400 × 400, larger than the picture area: the wheel shows its bottom, Shift+wheel its
// right side; the captions go along and nothing exported changes; no scroll is an undo step.
TEST(ZoomAndScroll, WheelAndShiftWheelScrollThePictureWithItsCaptions) {
    TestWindow w;
    // Template 27 is at least 400×400 and larger than the picture area, so it can scroll both down
    // and right.
    w.selectTemplate(27);
    // The scene is recorded here, so the count of history steps taken afterwards is the base that
    // scrolling must not change.
    w.ui().history->record();
    TransLabel* caption = w.ui().caption.label;
    caption->setCaptionText(QStringLiteral("字"));
    const QRect area = PictureArea(w.ui());
    const QPoint home = w.box()->pos();
    // The caption's offset from the box must stay the same through every scroll, which shows that
    // the caption moves with the picture.
    const QPoint captionOnPicture = caption->pos() - w.box()->pos();
    // These are the meme's exported pixels before any scroll; the fully scrolled capture must
    // match them exactly.
    auto before = CaptureMemePixels(w.meme());
    ASSERT_TRUE(before);
    const int steps = w.ui().history->stack().count();
    // One notch moves the picture by this many pixels, as the first and fourth turns expect.
    const int notch = QApplication::wheelScrollLines() * 20;
    // These checks are preconditions: the box must stick out past the area's bottom and right
    // edges, or there is nothing to scroll.
    ASSERT_GT(w.box()->geometry().bottom(), area.bottom());
    ASSERT_GT(w.box()->geometry().right(), area.right());
    struct Turn {
        QPoint angle;
        Qt::KeyboardModifiers keys;
        QPoint corner;  // the box's place after the turn
    };
    // most is how far the box can move up and left before its bottom-right corner meets the
    // area's, taking 400 as the picture's side.
    const QPoint most(home.x() + 400 - (area.x() + area.width()),
                      home.y() + 400 - (area.y() + area.height()));
    // Trace: a notch down moves up by one notch, capped at most.y(). A large turn holds at the
    // bottom. With Shift the vertical turn scrolls to the right end. A notch up moves back by one
    // notch while x stays. A horizontal turn brings x back home. A large turn up returns the box
    // to home.
    for (const Turn t : {Turn{{0, -120}, {}, home - QPoint(0, std::min(notch, most.y()))},
                         Turn{{0, -1200}, {}, home - QPoint(0, most.y())},  // held at the bottom
                         Turn{{0, -1200}, Qt::ShiftModifier, home - most},
                         Turn{{0, 120}, {}, home - QPoint(most.x(), std::max(0, most.y() - notch))},
                         Turn{{1200, 0}, {}, home - QPoint(0, std::max(0, most.y() - notch))},
                         Turn{{0, 1200}, {}, home}}) {
        // The turn is sent at (50,50) inside the box, a point the box covers in every position.
        Wheel(w.box(), {50, 50}, t.angle, t.keys);
        EXPECT_EQ(w.box()->pos(), t.corner) << t.angle.x() << "," << t.angle.y();
        EXPECT_EQ(caption->pos() - w.box()->pos(), captionOnPicture);
        EXPECT_EQ(w.box()->size(), QSize(400, 400));
        // Only at the corner reached by full scrolling do the bottom-right corners meet, and there
        // the export is checked to be unchanged.
        if (t.corner == home - most) {
            EXPECT_EQ(w.box()->geometry().bottomRight(), area.bottomRight());
            auto scrolled = CaptureMemePixels(w.meme());
            ASSERT_TRUE(scrolled);
            EXPECT_TRUE(SamePixels(*scrolled, *before));
        }
    }
    // The history count must not change, so no scroll creates an undo step.
    EXPECT_EQ(w.ui().history->stack().count(), steps);
}

TEST(ZoomAndScroll, CtrlWheelZoomsAroundThePointerAndCtrlZeroShowsTheOwnSize) {
    TestWindow w;
    w.window.activateWindow();
    // The test waits until the window is active before sending it wheel and key input.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.selectTemplate(27);
    w.ui().history->record();
    const int steps = w.ui().history->stack().count();
    TransLabel* caption = w.ui().caption.label;
    const QPoint captionOnPicture = caption->pos() - w.box()->pos();
    // Near the bottom right of what shows, a point the zoom has room to keep in place.
    const QRect area = PictureArea(w.ui());
    // The pointer is kept in window coordinates, so it stays fixed while the box moves under it.
    const QPoint pointer = area.bottomRight() - QPoint(40, 60);
    // The notches are one in, then two in, then one out, so the box goes 400 → 440 → 532 → 479 by
    // the end.
    for (int notches : {1, 2, -1}) {
        SCOPED_TRACE(notches);
        // This is the pointer's offset inside the box before the step; after zooming, the same
        // picture point should sit at this offset times the ratio.
        const QPoint inside = pointer - w.box()->pos();
        const QSize size = w.box()->size();
        Wheel(w.box(), w.box()->mapFrom(&w.window, pointer), {0, 120 * notches},
              Qt::ControlModifier);
        // ratio is the new width divided by the old one, and it scales the expected pointer
        // offset.
        const double ratio = double(w.box()->width()) / size.width();
        EXPECT_EQ(w.box()->height(), w.box()->width());
        EXPECT_NE(w.box()->size(), size);
        // Within the rounding of each step.
        EXPECT_NEAR((pointer - w.box()->pos()).x(), inside.x() * ratio, 1.5);
        EXPECT_NEAR((pointer - w.box()->pos()).y(), inside.y() * ratio, 1.5);
        EXPECT_EQ(caption->pos() - w.box()->pos(), captionOnPicture);
    }
    EXPECT_EQ(w.box()->size(), QSize(479, 479));            // 400 × 1.1³ × 0.9
    // Four history steps for 1 + 2 + 1 notches shows that a two-notch turn records two steps.
    EXPECT_EQ(w.ui().history->stack().count(), steps + 4);  // a step per notch
    // A partial notch waits for the rest of it.
    Wheel(w.box(), {10, 10}, {0, 60}, Qt::ControlModifier);
    EXPECT_EQ(w.box()->size(), QSize(479, 479));
    Wheel(w.box(), {10, 10}, {0, 60}, Qt::ControlModifier);
    // The two halves together make one notch: 479 × 1.1 = 526.9, which gives 527.
    EXPECT_EQ(w.box()->size(), QSize(527, 527));

    // Ctrl+0 shows the picture at its own size, 400×400, as one undoable step.
    QTest::keyClick(&w.window, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(w.box()->size(), QSize(400, 400));
    EXPECT_EQ(Readouts(w), ReadoutsOf({400, 400}));
    // Undoing Ctrl+0 brings back the zoomed size of 527.
    w.ui().history->undo();
    EXPECT_EQ(w.box()->size(), QSize(527, 527));
}

}  // namespace
}  // namespace qc
