/*
 * Tests the picture area of a shown MainWindow through real clicks on its template list and zoom
 * buttons, and through the zoom handlers. Selecting a template sizes the box and updates the
 * readouts, and selecting again restores the export captions. Zoom steps scale from the size
 * before the first step, geometry writes are clamped, and stretched greyscale pictures stay grey.
 * The fixture builds a window for each test and waits until it is exposed, so clicks and grabs
 * reach it.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "picture/list_box.h"
#include "picture/picture_box.h"
#include "picture/picture_handlers.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "test_app.h"

namespace qc {
namespace {

class PictureArea : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application must exist before any widget is created.
        TestApp();
        window = std::make_unique<MainWindow>(state);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    WindowParts& ui() { return window->parts(); }
    void select(int row) {
        QListWidget* list = ui().picture.templateList;
        // Scrolling first gives the row a visible rectangle to click.
        list->scrollToItem(list->item(row));
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    QString readouts() {
        return ui().picture.widthReadout->text() + "|" + ui().picture.heightReadout->text();
    }

    // Declared before window, which is built from it, so the window is destroyed first.
    ProgramState state;
    std::unique_ptr<MainWindow> window;
};

TEST_F(PictureArea, SelectingARowSizesTheBoxAndTheReadoutsFollow) {
    struct Row {
        int index, width, height;
    };
    // The box always sits at (5, 16); only its size follows the row.
    for (const Row r : {Row{11, 347, 231}, Row{15, 265, 265}, Row{16, 265, 265}, Row{25, 171, 163},
                        Row{26, 258, 253}, Row{27, 400, 400}}) {
        SCOPED_TRACE(r.index);
        select(r.index);
        EXPECT_EQ(ui().picture.box->geometry(), QRect(5, 16, r.width, r.height));
        EXPECT_TRUE(ui().picture.box->hasPicture());
        EXPECT_EQ(readouts(),
                  QStringLiteral("图片宽度：%1|图片高度：%2").arg(r.width).arg(r.height));
    }
}

TEST_F(PictureArea, SelectionRestoresButtonCaptionsAndReselectingRunsAgain) {
    select(11);
    ui().exports.copyButton->setText(QStringLiteral("复制成功!!"));
    ui().exports.saveButton->setText(QStringLiteral("保存成功!!"));
    OnZoomIn(ui().picture);
    EXPECT_EQ(ui().exports.copyButton->text(), QStringLiteral("复制成功!!"));  // zoom keeps them
    // Selecting the same row again still runs: the size returns from the zoomed one to 347x231 and
    // the captions are reset.
    select(11);  // the row already selected
    EXPECT_EQ(ui().picture.box->size(), QSize(347, 231));
    EXPECT_EQ(ui().exports.copyButton->text(), QStringLiteral("复制图片"));
    EXPECT_EQ(ui().exports.saveButton->text(), QStringLiteral("保存到桌面"));
}

TEST_F(PictureArea, ZoomResetsThePlaceAndScalesFromTheSizeBeforeTheFirstStep) {
    // The zoom must move the left edge back to 5.
    ui().picture.box->setBoxLeft(40);
    QTest::mouseClick(ui().picture.zoomInButton, Qt::LeftButton);
    EXPECT_EQ(ui().picture.box->geometry(), QRect(5, 16, 417, 422));  // 379 × 1.1, 384 × 1.1
    EXPECT_EQ(readouts(), QStringLiteral("图片宽度：417|图片高度：422"));
    QTest::mouseClick(ui().picture.zoomOutButton, Qt::LeftButton);
    // 379 × 0.99 = 375.21 and 384 × 0.99 = 380.16. Zooming 417x422 out by a tenth would give about
    // 375x380 too, so the width readouts above pin the 416.9 → 417 step.
    EXPECT_EQ(ui().picture.box->size(), QSize(375, 380));  // × 0.99, not from 417 × 422
}

TEST_F(PictureArea, BoxGeometryWritesAreClamped) {
    PictureBox* box = ui().picture.box;
    box->setBoxWidth(40000);
    box->setBoxHeight(-3);
    box->setBoxLeft(-40000);
    box->setBoxTop(40000);
    // Width 40000 becomes 32627, height -3 becomes 0, left -40000 becomes -32627 and top 40000
    // becomes 32627.
    EXPECT_EQ(box->geometry(), QRect(-32627, 32627, 32627, 0));
}

TEST_F(PictureArea, StretchedPictureFillsTheBoxAndGreyTemplatesStayGrey) {
    select(6);  // a greyscale template
    const QImage shot = ui().picture.box->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(160, 131));
    int coloured = 0;
    // Samples every seventh pixel in both directions; any unequal channels count as colour.
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) ++coloured;
        }
    EXPECT_EQ(coloured, 0);
}

// Six steps out and six in must give exactly the image that setting the final size directly gives,
// so zooming never resamples an already scaled picture.
TEST_F(PictureArea, RepeatedZoomsScaleFromTheOriginal) {
    select(27);
    for (int i = 0; i < 6; ++i) OnZoomOut(ui().picture);
    for (int i = 0; i < 6; ++i) OnZoomIn(ui().picture);
    const QImage afterZooms = ui().picture.box->grab().toImage();
    const QSize size = ui().picture.box->size();
    select(27);
    ui().picture.box->setBoxWidth(size.width());
    ui().picture.box->setBoxHeight(size.height());
    EXPECT_EQ(ui().picture.box->grab().toImage(), afterZooms);
}

}  // namespace
}  // namespace qc
