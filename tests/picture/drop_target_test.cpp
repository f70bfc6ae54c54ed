#include "picture/drop_target.h"

#include <gtest/gtest.h>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "caption/edit_box.h"
#include "export/test_window.h"

namespace qc {
namespace {

constexpr Qt::DropActions kAll = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

struct EffectCase {
    Qt::DropActions allowed;
    Qt::KeyboardModifiers keys;
    bool files;
    Qt::DropAction expected;
};

class DropEffect : public testing::TestWithParam<EffectCase> {};

TEST_P(DropEffect, FollowsTheKeysAndWhatTheSourceAllows) {
    const EffectCase c = GetParam();
    EXPECT_EQ(ChooseDropAction(c.allowed, c.keys, c.files), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DropEffect,
    testing::Values(
        EffectCase{kAll, Qt::NoModifier, true, Qt::CopyAction},
        EffectCase{Qt::MoveAction | Qt::LinkAction, Qt::NoModifier, true, Qt::MoveAction},
        EffectCase{Qt::LinkAction, Qt::NoModifier, true, Qt::LinkAction},
        EffectCase{Qt::IgnoreAction, Qt::NoModifier, true, Qt::IgnoreAction},
        EffectCase{kAll, Qt::ShiftModifier, true, Qt::MoveAction},
        EffectCase{Qt::CopyAction, Qt::ShiftModifier, true, Qt::IgnoreAction},
        EffectCase{kAll, Qt::ControlModifier, true, Qt::CopyAction},
        EffectCase{Qt::MoveAction, Qt::ControlModifier, true, Qt::IgnoreAction},
        EffectCase{kAll, Qt::ControlModifier | Qt::ShiftModifier, true, Qt::IgnoreAction},
        EffectCase{kAll, Qt::AltModifier, true, Qt::CopyAction},
        EffectCase{kAll, Qt::NoModifier, false, Qt::IgnoreAction}));

TEST(OfferedFiles, OnlyListsOfLocalFilesCount) {
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl::fromLocalFile("/tmp/照片 b.png")});
    EXPECT_EQ(OfferedFiles(&files), QStringList({"/tmp/a.jpg", "/tmp/照片 b.png"}));

    QMimeData text;
    text.setText("/tmp/a.jpg");
    QMimeData html;
    html.setHtml("<img src=\"file:///tmp/a.jpg\">");
    QMimeData remote;
    remote.setUrls({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl("https://example.org/b.jpg")});
    for (const QMimeData* refused : {&text, &html, &remote})
        EXPECT_TRUE(OfferedFiles(refused).isEmpty());
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sends a drag enter, a move and a drop of `data` to the widget, as a drag source would.
struct DropResult {
    bool enterAccepted, moveAccepted;
    Qt::DropAction moveAction;
    QStringList received;
};

DropResult DragOnto(QWidget* widget, DropTarget& target, const QMimeData& data,
                    Qt::KeyboardModifiers keys) {
    DropResult r{};
    QObject::connect(&target, &DropTarget::fileReceived, widget,
                     [&r](const QStringList& paths) { r.received.append(paths); });
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, kAll, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(widget, &enter);
    r.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(at, kAll, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(widget, &move);
    r.moveAccepted = move.isAccepted();
    r.moveAction = move.dropAction();
    QDropEvent drop(QPointF(at), kAll, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(widget, &drop);
    QObject::disconnect(&target, nullptr, widget, nullptr);
    return r;
}

TEST(DropTarget, BindsOnceAndReportsEachDropOfAPictureFile) {
    TestApp();
    QWidget area, other;
    DropTarget target;
    EXPECT_TRUE(target.bind(&area));
    EXPECT_FALSE(target.bind(&other));
    EXPECT_EQ(target.boundWidget(), &area);
    EXPECT_TRUE(area.acceptDrops());
    EXPECT_FALSE(other.acceptDrops());

    QTemporaryDir dir;
    const QString jpeg = dir.filePath("one.jpg"), notes = dir.filePath("notes.jpg");
    WriteFile(jpeg, QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
    WriteFile(notes, "plain text, not a picture");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(jpeg)});
    const DropResult plain = DragOnto(&area, target, files, Qt::NoModifier);
    EXPECT_TRUE(plain.enterAccepted);
    EXPECT_TRUE(plain.moveAccepted);
    EXPECT_EQ(plain.moveAction, Qt::CopyAction);
    EXPECT_EQ(plain.received, QStringList({jpeg}));

    // WebP and HEIF are told from more than the first 8 bytes.
    const QString webp = dir.filePath("anim.webp");
    WriteFile(webp, QByteArray("RIFF\x10\x00\x00\x00WEBPVP8L", 16));
    QMimeData webpFile;
    webpFile.setUrls({QUrl::fromLocalFile(webp)});
    EXPECT_EQ(DragOnto(&area, target, webpFile, Qt::NoModifier).received, QStringList({webp}));

    const DropResult both = DragOnto(&area, target, files, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(both.enterAccepted);
    EXPECT_TRUE(both.received.isEmpty());

    // The cursor offers nothing for what will not be taken: text, or files that are no picture.
    QMimeData text;
    text.setText(jpeg);
    QMimeData noPicture;
    noPicture.setUrls({QUrl::fromLocalFile(notes), QUrl::fromLocalFile(dir.filePath("gone.png"))});
    for (const QMimeData* refused : {&text, &noPicture}) {
        const DropResult r = DragOnto(&area, target, *refused, Qt::NoModifier);
        EXPECT_FALSE(r.enterAccepted);
        EXPECT_FALSE(r.moveAccepted);
        EXPECT_TRUE(r.received.isEmpty());
    }
}

// The handler gets every path, even those that are no picture, in the order the source lists them.
TEST(DropTarget, ReportsEveryDroppedPathInTheSourcesOrder) {
    TestApp();
    QWidget area;
    DropTarget target;
    ASSERT_TRUE(target.bind(&area));
    QTemporaryDir dir;
    const QString notes = dir.filePath("notes.txt"), photo = dir.filePath("a b.jpg");
    WriteFile(notes, "plain text, not a picture");
    WriteFile(photo, QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(notes), QUrl::fromLocalFile(photo)});
    EXPECT_EQ(DragOnto(&area, target, files, Qt::NoModifier).received, QStringList({notes, photo}));
}

// The drops as the platform hands them to the shown window: to its QWindow, in window
// coordinates, an enter and a move at the first point and a move at each further one.
class WindowDrops : public testing::Test {
  protected:
    void SetUp() override {
        window = w.window.windowHandle();
        ASSERT_NE(window, nullptr);
        picture = dir.filePath("picture.png");
        ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(picture, "PNG"));
    }
    // What the target answered at each point: true when the drop there would be taken.
    std::vector<bool> travel(const QMimeData& data, const std::vector<QPoint>& points) {
        std::vector<bool> taken;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == 0) {
                QDragEnterEvent enter(points[0], kAll, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(window, &enter);
            }
            QDragMoveEvent move(points[i], kAll, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &move);
            taken.push_back(move.isAccepted() && move.dropAction() == Qt::CopyAction);
        }
        return taken;
    }
    // Drags along the points and drops at the last.
    std::vector<bool> dropAlong(const QMimeData& data, const std::vector<QPoint>& points) {
        std::vector<bool> taken = travel(data, points);
        QDropEvent drop(QPointF(points.back()), kAll, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        dropAccepted = drop.isAccepted();
        return taken;
    }
    // A file list as an X11 file manager offers it: its URLs are also offered as plain text.
    QMimeData* fileData() {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(picture)});
        data->setText(QUrl::fromLocalFile(picture).toString());
        return data;
    }
    QString captionText() { return w.ui().caption.editor->toPlainText(); }

    test::TestWindow w;
    QWindow* window = nullptr;
    bool dropAccepted = false;
    QTemporaryDir dir;
    QString picture;
};

struct Place {
    const char* name;
    QPoint at;  // in the window
    bool taken;
};

const Place kPlaces[] = {
    {"picture area", {150, 150}, true},   {"picture area's frame", {8, 395}, true},
    {"template list", {500, 200}, false}, {"zoom button", {190, 428}, false},
    {"copy button", {457, 417}, false},   {"width slider", {550, 340}, false},
    {"width box", {473, 340}, true},      {"height box", {473, 378}, true},
    {"caption editor", {490, 50}, true},  {"bold check box", {150 + 394, 105}, false},
};

TEST_F(WindowDrops, EveryPointOfTheWayIsAnsweredWhereverTheDragCameIn) {
    std::unique_ptr<QMimeData> data(fileData());
    for (const Place& start : kPlaces) {
        // From here over every place in turn, and back over the picture area to drop.
        std::vector<QPoint> way{start.at};
        for (const Place& p : kPlaces) way.push_back(p.at);
        way.push_back(kPlaces[0].at);
        w.selectTemplate(3);
        const std::vector<bool> taken = dropAlong(*data, way);
        EXPECT_EQ(taken[0], start.taken) << "entering over the " << start.name;
        for (std::size_t i = 0; i < std::size(kPlaces); ++i)
            EXPECT_EQ(taken[i + 1], kPlaces[i].taken)
                << kPlaces[i].name << ", the drag having come in over the " << start.name;
        EXPECT_EQ(w.box()->size(), QSize(40, 30)) << "entering over the " << start.name;
        // Answered as not taken all the same, so a source never deletes a file it moved.
        EXPECT_FALSE(dropAccepted);
    }
}

TEST_F(WindowDrops, FilesOnTheEditBoxesGoToThePictureAndTextIntoTheBox) {
    std::unique_ptr<QMimeData> files(fileData());
    const QString caption = captionText(), width = w.ui().caption.widthEdit->text();
    for (const Place& box : {kPlaces[8], kPlaces[6]}) {
        w.selectTemplate(3);
        ASSERT_NE(w.box()->size(), QSize(40, 30));
        dropAlong(*files, {QPoint(620, box.at.y()), box.at});
        EXPECT_EQ(w.box()->size(), QSize(40, 30)) << box.name;
        EXPECT_EQ(captionText(), caption) << box.name;
        EXPECT_EQ(w.ui().caption.widthEdit->text(), width) << box.name;
    }

    // Text still goes into the caption; nothing goes to the picture.
    w.selectTemplate(3);
    const QSize before = w.box()->size();
    QMimeData text;
    text.setText(QStringLiteral("拖进来的字"));
    EXPECT_EQ(dropAlong(text, {QPoint(620, 50), kPlaces[8].at}), std::vector<bool>({false, true}));
    EXPECT_TRUE(captionText().contains(QStringLiteral("拖进来的字")))
        << captionText().toStdString();
    EXPECT_EQ(w.box()->size(), before);

    // A file that is no picture is refused everywhere, never written into a box as its URL.
    const QString notes = dir.filePath("notes.txt");
    WriteFile(notes, "plain text, not a picture");
    QMimeData noPicture;
    noPicture.setUrls({QUrl::fromLocalFile(notes)});
    noPicture.setText(QUrl::fromLocalFile(notes).toString());
    EXPECT_EQ(dropAlong(noPicture, {kPlaces[8].at}), std::vector<bool>({false}));
    EXPECT_FALSE(captionText().contains(QStringLiteral("notes.txt")));
    EXPECT_EQ(w.box()->size(), before);
}

}  // namespace
}  // namespace qc
