#include "picture/drop_target.h"

#include <gtest/gtest.h>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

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

}  // namespace
}  // namespace qc
