/*
 * Drives the program's window through its template list to test the templates kept in the user's
 * data folder. It covers how folder pictures join the built-in rows, how saving, renaming and
 * deleting change both the folder and the list, and how typing narrows the rows. It also covers
 * hover previews, how the highlight stays on the picture the box shows, and how favourites and
 * recent picks reorder rows. Each test points XDG_DATA_HOME at a fresh temporary folder before the
 * window exists, and replaces the name, confirm and message dialogs with lambdas that read and
 * write fixture fields. It then waits for the folder to be read.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "caption/edit_box.h"
#include "picture/drop_target.h"
#include "picture/list_box.h"
#include "picture/paste_fixtures.h"
#include "picture/picture_controls.h"
#include "picture/picture_menu.h"
#include "picture/template_catalog.h"
#include "picture/template_list_filter.h"
#include "picture/template_list_menu.h"
#include "picture/template_list_order.h"
#include "picture/template_thumbnail_tip.h"
#include "picture/user_templates.h"
#include "shell/meme_history.h"
#include "test_app.h"

namespace qc {
namespace {

using test::TestWindow;
// Number of built-in rows, the catalogue size the catalogue test asserts. In the unmoved list, the
// user's rows start at this index.
constexpr int kBuiltIn = 38;

// The user's data folder in a temporary place, set before the window asks where it is.
struct TempDataHome {
    // TestApp() runs first so that an application exists. Because m_home is declared before
    // m_window, this constructor sets the variable before any window is made and asks for its data
    // folder.
    TempDataHome() {
        TestApp();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    }
    ~TempDataHome() { qunsetenv("XDG_DATA_HOME"); }
    QTemporaryDir dir;
};

// Gives an empty array when the file cannot be opened, so a missing file never equals non-empty
// expected bytes.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UserTemplatesTest : public testing::Test {
  protected:
    QString folder() const { return m_home.dir.path() + QStringLiteral("/quipcanvas/templates"); }
    // If the folder is missing, the open fails and nothing is written, but the path is still
    // returned.
    QString WriteInFolder(const QString& name, const QByteArray& bytes) {
        const QString path = folder() + QLatin1Char('/') + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
        return path;
    }

    // The window as the program shows it, with its dialogs answered by the test; waits for the
    // folder to have been read.
    void open() {
        // open() may be called again within a test, which replaces the window and its dialogs. The
        // lambdas capture this, so later changes to m_answer and m_confirm steer dialogs that are
        // already installed.
        m_window = std::make_unique<TestWindow>();
        TemplateDialogs& dialogs = templates()->dialogs();
        dialogs.askName = [this](QWidget*, const QString&, const QString&, const QString& text) {
            m_prefilled.append(text);
            return m_answer;
        };
        dialogs.confirm = [this](QWidget*, const QString&, const QString&) { return m_confirm; };
        dialogs.tell = [this](QWidget*, const QString&, const QString& text) {
            m_told.append(text);
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return templates()->loaded(); }));
    }

    TestWindow& w() { return *m_window; }
    UserTemplates* templates() { return w().ui().picture.userTemplates; }
    QListWidget* list() { return w().ui().picture.templateList; }
    // Only meaningful while no row has been moved above kBuiltIn, as favourites do in the order
    // tests.
    QStringList userRows() {
        QStringList names;
        for (int row = kBuiltIn; row < list()->count(); ++row)
            names.append(list()->item(row)->text());
        return names;
    }
    // Rows in list order, skipping those hidden by typing.
    QStringList shownRows() {
        QStringList names;
        for (int row = 0; row < list()->count(); ++row)
            if (!list()->isRowHidden(row)) names.append(list()->item(row)->text());
        return names;
    }
    int selectedRow() {
        const auto selected = list()->selectedItems();
        return selected.isEmpty() ? -1 : list()->row(selected.front());
    }
    QString highlighted() {
        const int row = selectedRow();
        return row < 0 ? QString() : list()->item(row)->text();
    }
    // Matches the whole text exactly and takes the last match, or gives -1 when none matches.
    int rowNamed(const QString& name) {
        const auto found = list()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? -1 : list()->row(found.back());
    }
    // Empties the folder and fills it afresh.
    void refill(const QStringList& names) {
        // Removing the folder first means no file from an earlier case survives.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        for (const QString& name : names) WriteInFolder(name, test::PngOf(12, 12));
    }
    // A left click on a row, as the list receives it from the pointer.
    void click(int row) {
        // A press and then a release at the row's centre, both sent to the viewport, where the
        // list view handles mouse input. The release carries no held buttons.
        const QPoint at = list()->visualItemRect(list()->item(row)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
            QMouseEvent event(type, at, list()->viewport()->mapToGlobal(at), Qt::LeftButton, held,
                              {});
            QApplication::sendEvent(list()->viewport(), &event);
        }
    }
    // Finds the picture-menu action by its visible text and triggers it. If the action is absent,
    // the test records a failure and goes on.
    void saveAsTemplate() {
        for (QAction* action : w().ui().picture.menu->menu()->actions())
            if (action->text() == QStringLiteral("保存为模板…")) return action->trigger();
        ADD_FAILURE() << "no 保存为模板… in the picture menu";
    }

    // Declared first so that the data folder is set before m_window is created.
    TempDataHome m_home;
    std::unique_ptr<TestWindow> m_window;
    // An empty optional makes askName act as cancel.
    std::optional<QString> m_answer;
    bool m_confirm = true;
    // Each text that askName was prefilled with, in order.
    QStringList m_prefilled;
    // Each message shown to the user. Tests expect this to be empty when nothing was refused.
    QStringList m_told;
};

TEST_F(UserTemplatesTest, FolderPicturesFollowTheBuiltInsAndSelectingTheGifPlaysIt) {
    QDir().mkpath(folder());
    WriteInFolder(QStringLiteral("蘑菇10.png"), test::PngOf(40, 30));
    WriteInFolder(QStringLiteral("蘑菇9.gif"), test::AnimatedGifOf(30, 20));
    WriteInFolder(QStringLiteral("乱码.jpg"), QByteArray("this is no picture at all, only text"));
    WriteInFolder(QStringLiteral("阿狗.png"), test::PngOf(40, 30).left(60));  // cut short
    // A dot-file, and a folder whose name ends like a picture's, are both expected to stay out of
    // the list.
    WriteInFolder(QStringLiteral(".藏起来.png"), test::PngOf(10, 10));
    QDir().mkpath(folder() + QStringLiteral("/文件夹.png"));
    open();

    // The built-ins untouched, then the pictures by pinyin and number; text is no picture.
    EXPECT_EQ(list()->item(27)->text(), QStringLiteral("熊猫头1"));
    // 阿狗 (a) comes before 蘑菇 (mo) by pinyin, and 9 before 10 by value. The cut-short PNG is still
    // listed, because it only fails once it is read.
    EXPECT_EQ(userRows(), QStringList({"阿狗", "蘑菇9", "蘑菇10"}));

    // kBuiltIn + 1 is 蘑菇9, the GIF, since 阿狗 takes the first user row.
    click(kBuiltIn + 1);
    EXPECT_EQ(w().box()->size(), QSize(30, 20));
    EXPECT_EQ(w().ui().picture.widthReadout->text(), QStringLiteral("图片宽度：30"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().box()->isAnimating(); }));
    EXPECT_EQ(selectedRow(), kBuiltIn + 1);

    // The cut-short file greys when it fails to read, quietly, and the GIF stays.
    const QByteArray gif = w().box()->pictureBytes();
    click(kBuiltIn);
    EXPECT_EQ(w().box()->pictureBytes(), gif);
    EXPECT_EQ(w().box()->size(), QSize(30, 20));
    // The failed row loses ItemIsEnabled and so greys out. The selection is cleared rather than
    // left on a row whose picture is not shown.
    EXPECT_FALSE(list()->item(kBuiltIn)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_TRUE(m_told.isEmpty());
}

TEST_F(UserTemplatesTest, FilesAddedOrRemovedWhileRunningShowUpOrGo) {
    // Run with the folder still absent, so the list must pick up files once the folder appears.
    open();  // the folder does not exist yet
    EXPECT_TRUE(userRows().isEmpty());
    QDir().mkpath(folder());
    const QString path = WriteInFolder(QStringLiteral("新来的.png"), test::PngOf(8, 8));
    // qWaitFor polls until the condition holds or it times out, which gives the folder watch time
    // to react.
    ASSERT_TRUE(QTest::qWaitFor([&] { return userRows() == QStringList({"新来的"}); }));
    QFile::remove(path);
    EXPECT_TRUE(QTest::qWaitFor([&] { return userRows().isEmpty(); }));
}

TEST_F(UserTemplatesTest, SaveAsTemplateWritesTheDroppedBytesUnderAFreeName) {
    open();
    QTemporaryDir elsewhere;
    const QByteArray jpeg = test::JpegOf(50, 40);
    const QString dropped = test::WriteFile(elsewhere, QStringLiteral("photo.jpg"), jpeg);
    // Emitting the signal loads the file just as a drop would.
    emit w().ui().picture.dropTarget->fileReceived(QStringList{dropped});
    ASSERT_EQ(w().box()->size(), QSize(50, 40));

    m_answer = QStringLiteral("我的模板");
    saveAsTemplate();
    ASSERT_EQ(m_prefilled.size(), 1);
    // The suggested name has the same form as the "模板 …" names the search test uses.
    EXPECT_TRUE(m_prefilled.front().startsWith(QStringLiteral("模板 ")))
        << m_prefilled.front().toStdString();
    EXPECT_EQ(Read(folder() + QStringLiteral("/我的模板.jpg")), jpeg);
    // Saving under a taken name adds " (2)" and leaves the first file as it was. The new row sorts
    // right after 我的模板 and is highlighted.
    saveAsTemplate();
    EXPECT_EQ(Read(folder() + QStringLiteral("/我的模板 (2).jpg")), jpeg);
    EXPECT_EQ(Read(folder() + QStringLiteral("/我的模板.jpg")), jpeg);
    ASSERT_EQ(selectedRow(), kBuiltIn + 1);
    EXPECT_EQ(list()->item(selectedRow())->text(), QStringLiteral("我的模板 (2)"));
    EXPECT_TRUE(m_told.isEmpty());

    // A typed path cannot lead out of the folder.
    m_answer = QStringLiteral("../../逃出去");
    saveAsTemplate();
    // Cleaned exactly as CleanTemplateName does, so the file lands inside the templates folder.
    EXPECT_EQ(Read(folder() + QStringLiteral("/_.._逃出去.jpg")), jpeg);
    EXPECT_FALSE(QFile::exists(m_home.dir.path() + QStringLiteral("/逃出去.jpg")));

    // Cancelled: nothing written.
    m_answer.reset();
    saveAsTemplate();
    // Three files: the two saves and the cleaned path, with nothing added by the cancelled save.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 3);
}

TEST_F(UserTemplatesTest, SaveAsTemplateOfABuiltInRowWritesItsJpegUnderItsName) {
    open();
    click(27);
    int asked = 0;
    // Replaces only askName, counting calls so the first answer is blank and the second is the
    // row's own name.
    templates()->dialogs().askName = [&](QWidget*, const QString&, const QString&,
                                         const QString& text) -> std::optional<QString> {
        m_prefilled.append(text);
        // A blank name is refused and asked for again.
        return QString::fromUtf8(++asked == 1 ? " " : "熊猫头1");
    };
    saveAsTemplate();
    EXPECT_EQ(m_prefilled.front(), QStringLiteral("熊猫头1"));
    EXPECT_EQ(m_told.size(), 1);  // the refusal says why
    // The saved file must be byte for byte the embedded JPEG of row 27, not a re-encoded copy.
    QFile resource(QStringLiteral(":/templates/27.jpg"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    EXPECT_EQ(Read(folder() + QStringLiteral("/熊猫头1.jpg")), resource.readAll());
}

// Chinese arrives through the input method, letters as keys.
void Type(QListWidget* list, const QString& text) {
    // Only the first character decides the route. Text that starts above ASCII is committed whole
    // through the input method, and anything else goes as key clicks one character at a time.
    if (text.front().unicode() > 0x7F) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(list, &event);
    } else {
        QTest::keyClicks(list, text);
    }
}

TEST_F(UserTemplatesTest, TypingInTheListFindsRowsByCharactersAndPinyin) {
    QDir().mkpath(folder());
    WriteInFolder(QStringLiteral("熊猫头 自己的.png"), test::PngOf(12, 12));
    open();
    list()->setFocus(Qt::TabFocusReason);
    auto* filter = w().ui().picture.templateFilter;
    // Pinyin matching needs the reader, which can take a while to load, hence the 20 s limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return filter->pinyinReady(); }, 20000));
    click(27);
    const QByteArray shown = w().box()->pictureBytes();
    const QStringList pandaHeads{"熊猫头1", "熊猫头2", "熊猫头3", "熊猫头 自己的"};
    const QStringList pandas{"熊猫1", "熊猫2", "熊猫3", "熊猫4", "熊猫5", "熊猫6"};

    struct Case {
        const char* typed;
        QStringList shown;
        int highlighted;  // the row highlighted after typing, −1 none
    };
    // The highlight stays on row 27 while that row remains shown. "mgt" and "k" hide 熊猫头1, so the
    // highlight is cleared, yet the box keeps its picture.
    const Case cases[] = {
        {"熊猫", QStringList(pandas) << pandaHeads.mid(0, 3) << pandaHeads.back(), 27},
        {"xm", QStringList(pandas) << pandaHeads.mid(0, 3) << pandaHeads.back(), 27},
        {"xiongmao", QStringList(pandas) << pandaHeads.mid(0, 3) << pandaHeads.back(), 27},
        {"xmt", pandaHeads, 27},
        {"mgt",
         {"蘑菇头1", "蘑菇头2", "蘑菇头3", "蘑菇头4", "蘑菇头5", "蘑菇头6", "蘑菇头7", "蘑菇头8",
          "蘑菇头9", "蘑菇头10", "蘑菇头11"},
         -1},
        {"k", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(list(), QString::fromUtf8(c.typed));
        EXPECT_EQ(shownRows(), c.shown);
        EXPECT_EQ(selectedRow(), c.highlighted);
        // Narrowing never changes the picture.
        EXPECT_EQ(w().box()->pictureBytes(), shown);
        // 熊猫头1's picture is 400 × 400. Typing must not change it.
        EXPECT_EQ(w().box()->size(), QSize(400, 400));
        // Esc in the list clears the typing, not the window.
        QTest::keyClick(list(), Qt::Key_Escape);
        EXPECT_TRUE(w().window.isVisible());
        EXPECT_EQ(shownRows().size(), list()->count());
        // When typing cleared the highlight, 熊猫头1 is clicked again so every case starts from the
        // same state.
        if (c.highlighted < 0) click(27);
    }

    // From nothing highlighted, Down takes the first row shown, and the picture follows it.
    Type(list(), QStringLiteral("mgt"));
    // With nothing highlighted, Down picks the first shown row, 17, the first mushroom head, and
    // the box takes its 290 × 265 picture.
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(selectedRow(), 17);
    EXPECT_EQ(w().box()->size(), QSize(290, 265));

    // Backspace back to nothing shows every row again; Esc then closes the window.
    QTest::keyClick(list(), Qt::Key_Backspace);
    EXPECT_EQ(filter->text(), QStringLiteral("mg"));
    QTest::keyClick(list(), Qt::Key_Backspace);
    QTest::keyClick(list(), Qt::Key_Backspace);
    // Once the last letter is gone the filter is off and every row shows again, while the
    // selection stays on row 17.
    EXPECT_FALSE(filter->active());
    EXPECT_EQ(shownRows().size(), list()->count());
    EXPECT_EQ(selectedRow(), 17);
    // With no typing left, Esc reaches the window.
    QTest::keyClick(list(), Qt::Key_Escape);
    // A template was picked since the start, so closing asks first; 不保存 closes.
    auto* question = w().window.findChild<QMessageBox*>();
    ASSERT_TRUE(question);
    for (QAbstractButton* button : question->buttons())
        if (button->text() == QStringLiteral("不保存")) button->click();
    EXPECT_FALSE(w().window.isVisible());
}

TEST_F(UserTemplatesTest, UserRowsRenameAndGoToTheTrashBuiltInRowsOnlyFavourite) {
    QDir().mkpath(folder());
    const QString first = WriteInFolder(QStringLiteral("甲.png"), test::PngOf(12, 12));
    open();
    auto* menu = list()->findChild<TemplateListMenu*>();
    ASSERT_TRUE(menu);
    // A built-in row offers 收藏 only.
    ASSERT_TRUE(menu->openFor(27, QPoint(10, 10)));
    EXPECT_TRUE(menu->favouriteAction()->isVisible());
    EXPECT_FALSE(menu->renameAction()->isVisible());
    EXPECT_FALSE(menu->deleteAction()->isVisible());
    menu->menu()->hide();

    click(kBuiltIn);
    ASSERT_TRUE(menu->openFor(kBuiltIn, QPoint(10, 10)));
    // The slash is turned into "_" and the file keeps its extension, so 甲.png becomes 乙_丙.png.
    m_answer = QStringLiteral("乙/丙");
    menu->renameAction()->trigger();
    menu->menu()->hide();
    const QString renamed = folder() + QStringLiteral("/乙_丙.png");
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(renamed));
    EXPECT_EQ(userRows(), QStringList({"乙_丙"}));
    EXPECT_EQ(selectedRow(), kBuiltIn);  // the highlight follows the file

    // Declining the confirmation must leave the file in place.
    m_confirm = false;
    ASSERT_TRUE(menu->openFor(kBuiltIn, QPoint(10, 10)));
    menu->deleteAction()->trigger();
    EXPECT_TRUE(QFile::exists(renamed));

    m_confirm = true;
    // The menu is still open from before, so the same action is triggered again, this time
    // confirmed.
    menu->deleteAction()->trigger();
    menu->menu()->hide();
    EXPECT_FALSE(QFile::exists(renamed));
    EXPECT_TRUE(userRows().isEmpty());
    // Deleting moves the file into the Trash folder under the data home rather than erasing it.
    EXPECT_TRUE(QFile::exists(m_home.dir.path() + QStringLiteral("/Trash/files/乙_丙.png")));
    EXPECT_TRUE(m_told.isEmpty());
}

TEST_F(UserTemplatesTest, HoveringARowShowsASmallPictureOfIt) {
    QDir().mkpath(folder());
    WriteInFolder(QStringLiteral("小图.gif"), test::AnimatedGifOf(30, 20));
    WriteInFolder(QStringLiteral("坏图.png"), test::PngOf(40, 30).left(60));
    open();
    auto* tip = list()->findChild<TemplateThumbnailTip*>();
    ASSERT_TRUE(tip);
    // Sends a ToolTip help event to the viewport at the row's centre, as hovering there would.
    auto hover = [&](int row) {
        const QPoint at = list()->visualItemRect(list()->item(row)).center();
        QHelpEvent event(QEvent::ToolTip, at, list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list()->viewport(), &event);
    };
    // Scrolling first keeps the row's rect inside the viewport, so the event lands on that row.
    list()->scrollToItem(list()->item(27));
    hover(27);
    ASSERT_TRUE(tip->popup()->isVisible());
    EXPECT_EQ(tip->popup()->pixmap().size(), QSize(96, 96));  // 400 × 400 made small
    const int gifRow = kBuiltIn + 1;
    list()->scrollToItem(list()->item(gifRow));
    hover(gifRow);
    EXPECT_EQ(tip->popup()->pixmap().size(), QSize(30, 20));  // small already
    // kBuiltIn is 坏图, which sorts before 小图 by pinyin. A picture that cannot be read gives a text
    // instead of a pixmap, and the row greys.
    hover(kBuiltIn);
    EXPECT_TRUE(tip->popup()->pixmap().isNull());
    EXPECT_EQ(tip->popup()->text(), QStringLiteral("无法读取这张图片"));
    EXPECT_FALSE(list()->item(kBuiltIn)->flags() & Qt::ItemIsEnabled);
    // Leaving the viewport hides the popup.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list()->viewport(), &leave);
    EXPECT_FALSE(tip->popup()->isVisible());
}

TEST_F(UserTemplatesTest, TheHighlightIsOnlyEverOnTheTemplateTheBoxShows) {
    refill({QStringLiteral("甲.png"), QStringLiteral("乙.png")});
    // Rewritten at 14 × 10 so that 乙's picture differs in size from 甲's.
    WriteInFolder(QStringLiteral("乙.png"), test::PngOf(14, 10));
    open();
    QTemporaryDir elsewhere;
    const QString photo =
        test::WriteFile(elsewhere, QStringLiteral("photo.jpg"), test::JpegOf(50, 40));
    PictureMenu* menu = w().ui().picture.menu;
    menu->setFileChooser(
        [&](QWidget*, const QString&, const QString&, const QString&) { return photo; });
    // The clipboard takes ownership of the mime data once it is set.
    auto* clipboard = new QMimeData;
    clipboard->setData("image/png", test::PngOf(30, 20));
    QGuiApplication::clipboard()->setMimeData(clipboard);
    TemplateListFilter* filter = w().ui().picture.templateFilter;
    auto* rowMenu = list()->findChild<TemplateListMenu*>();
    ASSERT_TRUE(rowMenu);

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* highlighted;  // "" for none
        QSize box;
    };
    // Each step acts and then checks both the highlighted row and the box size. Drops, pastes and
    // opens clear the highlight. Undoing them brings back the row of the picture restored. Hiding
    // a row by search clears the highlight, and clearing the search restores it. A new row above 乙
    // moves it down without losing the highlight. Deleting 乙 clears the highlight but keeps its
    // picture in the box.
    const Step steps[] = {
        {"a click on 熊猫头1", [&] { click(27); }, "熊猫头1", {400, 400}},
        {"a drop", [&] { emit w().ui().picture.dropTarget->fileReceived({photo}); }, "", {50, 40}},
        {"the drop undone", [&] { w().ui().history->undo(); }, "熊猫头1", {400, 400}},
        {"a search that hides it",
         [&] { filter->setText(QStringLiteral("蘑菇")); },
         "",
         {400, 400}},
        {"the search cleared", [&] { filter->clear(); }, "熊猫头1", {400, 400}},
        {"a paste", [&] { menu->pasteAction()->trigger(); }, "", {30, 20}},
        {"a click on 乙", [&] { click(rowNamed(QStringLiteral("乙"))); }, "乙", {14, 10}},
        {"a new row before it",
         [&] {
             WriteInFolder(QStringLiteral("阿.png"), test::PngOf(8, 8));
             ASSERT_TRUE(QTest::qWaitFor([&] {
                 return userRows() == QStringList({"阿", "甲", "乙"});
             }));
         },
         "乙",
         {14, 10}},
        {"an open", [&] { menu->openAction()->trigger(); }, "", {50, 40}},
        // The row it had when the step was taken now holds 甲.
        {"the open undone", [&] { w().ui().history->undo(); }, "乙", {14, 10}},
        {"乙 deleted, its picture kept",
         [&] {
             ASSERT_TRUE(rowMenu->openFor(rowNamed(QStringLiteral("乙")), QPoint(10, 10)));
             rowMenu->deleteAction()->trigger();
             rowMenu->menu()->hide();
         },
         "",
         {14, 10}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(highlighted(), QString::fromUtf8(step.highlighted));
        EXPECT_EQ(w().box()->size(), step.box);
    }
    // 乙's file is gone, while 阿 and 甲 remain.
    EXPECT_EQ(userRows(), QStringList({"阿", "甲"}));
    EXPECT_TRUE(m_told.isEmpty());
}

TEST_F(UserTemplatesTest, ATemplatesFolderMadeWhileRunningIsWatchedFromItsCreation) {
    QTemporaryDir elsewhere;
    const QString photo =
        test::WriteFile(elsewhere, QStringLiteral("photo.jpg"), test::JpegOf(50, 40));
    // Runs twice, each time with its own data home whose parent folders do not exist yet.
    for (const bool bySaving : {true, false}) {
        SCOPED_TRACE(bySaving ? "made by 保存为模板" : "made by hand");
        // Several folders on the way are missing too, as on a fresh account.
        const QString dataHome =
            m_home.dir.path() + QStringLiteral("/新/账户%1/数据").arg(int(bySaving));
        // Overrides the value set by TempDataHome, whose destructor unsets it at the end.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        const QString made = dataHome + QStringLiteral("/quipcanvas/templates");
        open();
        if (bySaving) {
            emit w().ui().picture.dropTarget->fileReceived({photo});
            m_answer = QStringLiteral("存的");
            saveAsTemplate();
            ASSERT_TRUE(QFile::exists(made + QStringLiteral("/存的.jpg")));
        } else {
            ASSERT_TRUE(QDir().mkpath(made));
        }
        QFile copied(made + QStringLiteral("/拷来的.png"));
        ASSERT_TRUE(copied.open(QIODevice::WriteOnly));
        copied.write(test::PngOf(8, 8));
        copied.close();
        // A file copied in after the folder appeared must show up, which only happens if watching
        // began when the folder was made.
        EXPECT_TRUE(QTest::qWaitFor([&] { return userRows().contains(QStringLiteral("拷来的")); }))
            << userRows().join(',').toStdString();
    }
}

TEST_F(UserTemplatesTest, NamesInTheListAreUniqueWhateverTheExtension) {
    QTemporaryDir elsewhere;
    const QString photo =
        test::WriteFile(elsewhere, QStringLiteral("photo.jpg"), test::JpegOf(50, 40));
    struct Case {
        const char* what;
        QStringList files;
        std::function<void()> act;
        QStringList rows;
        QString written;  // a file the action made, empty for none
    };
    // The first case gives rows 9.jpg, 9.jpg.png and 9.png, told apart by their full file names,
    // while 10 alone keeps its bare name. In the second, the bare 熊猫头1 is already a built-in row,
    // so the file shows with its extension. In the last two, the name 9 is taken by 9.png, so the
    // result becomes 9 (2).jpg.
    const Case cases[] = {
        // The same name in several files is told apart by the whole file name.
        {"copied in by hand",
         {"9.png", "9.jpg", "9.jpg.png", "10.png"},
         [] {},
         {"9.jpg", "9.jpg.png", "9.png", "10"},
         {}},
        {"named as a built-in row", {"熊猫头1.jpg"}, [] {}, {"熊猫头1.jpg"}, {}},
        {"renamed to a name taken with another extension",
         {"9.png", "8.jpg"},
         [&] {
             auto* rowMenu = list()->findChild<TemplateListMenu*>();
             ASSERT_TRUE(rowMenu->openFor(rowNamed(QStringLiteral("8")), QPoint(10, 10)));
             m_answer = QStringLiteral("9");
             rowMenu->renameAction()->trigger();
             rowMenu->menu()->hide();
         },
         {"9", "9 (2)"},
         "9 (2).jpg"},
        {"saved under a name taken with another extension",
         {"9.png"},
         [&] {
             emit w().ui().picture.dropTarget->fileReceived({photo});
             m_answer = QStringLiteral("9");
             saveAsTemplate();
         },
         {"9", "9 (2)"},
         "9 (2).jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refill(c.files);
        open();
        c.act();
        EXPECT_EQ(userRows(), c.rows);
        // The same once the folder has been read again.
        templates()->reload();
        EXPECT_TRUE(QTest::qWaitFor([&] { return userRows() == c.rows; }))
            << userRows().join(',').toStdString();
        if (!c.written.isEmpty()) {
            EXPECT_TRUE(QFile::exists(folder() + '/' + c.written));
        }
        EXPECT_TRUE(m_told.isEmpty());
    }
}

TEST_F(UserTemplatesTest, LatinAndChineseNamesInterleaveByPinyinNumbersByValue) {
    refill({"蘑菇云10.png", "mm.png", "蓝天2.png", "蘑菇云2.png", "aa.png", "Ab.png"});
    open();
    EXPECT_EQ(userRows(), QStringList({"aa", "Ab", "蓝天2", "mm", "蘑菇云2", "蘑菇云10"}));
    // A saved template takes its place among them at once.
    click(rowNamed(QStringLiteral("mm")));
    // Saved while mm is shown, the new row falls between 蓝天2 (lan) and mm, and it is highlighted.
    m_answer = QStringLiteral("lb");
    saveAsTemplate();
    EXPECT_EQ(userRows(), QStringList({"aa", "Ab", "蓝天2", "lb", "mm", "蘑菇云2", "蘑菇云10"}));
    EXPECT_EQ(highlighted(), QStringLiteral("lb"));
}

// Favourites first (in the order marked), then the templates picked last, then the rest as
// ever; rows are moved, so the shown row, the highlight and what typing hid go with them.
class TemplateOrderTest : public UserTemplatesTest {
  protected:
    // Every row in its current order, hidden or not.
    QStringList allRows() {
        QStringList names;
        for (int row = 0; row < list()->count(); ++row) names.append(list()->item(row)->text());
        return names;
    }
    TemplateListOrder* order() { return w().ui().picture.templateOrder; }
    // Toggles the mark, so a second call on the same name removes it.
    void favourite(const QString& name) {
        auto* menu = list()->findChild<TemplateListMenu*>();
        ASSERT_TRUE(menu->openFor(rowNamed(name), QPoint(10, 10)));
        menu->favouriteAction()->trigger();
        menu->menu()->hide();
    }
    // The row whose picture the box shows, which can differ from the selection; empty when none.
    QString shownName() {
        ListBox* box = w().ui().picture.templateList;
        return box->shownRow() < 0 ? QString() : list()->item(box->shownRow())->text();
    }
};

TEST_F(TemplateOrderTest, FavouritesThenRecentsThenTheRestAndBackWhenUnmarked) {
    refill({QStringLiteral("甲.png"), QStringLiteral("乙.png")});
    open();
    // The window must be active for focus changes, and the reorder they trigger, to take effect.
    test::MakeActive(w());
    const QStringList builtInOrder = allRows();
    ASSERT_EQ(builtInOrder.mid(kBuiltIn), QStringList({"甲", "乙"}));
    // Names taken from the unmoved order, so they can be found again after rows move.
    const QString fifth = builtInOrder[5], tenth = builtInOrder[10], third = builtInOrder[3];

    favourite(QStringLiteral("乙"));
    favourite(fifth);
    EXPECT_EQ(allRows().mid(0, 2), QStringList({"乙", fifth}));
    auto* menu = list()->findChild<TemplateListMenu*>();
    ASSERT_TRUE(menu->openFor(0, QPoint(10, 10)));
    // On a favourite row, the same action is labelled 取消收藏.
    EXPECT_EQ(menu->favouriteAction()->text(), QStringLiteral("取消收藏"));
    menu->menu()->hide();

    // Picking moves nothing while the user is in the list, so the next click or arrow key
    // lands where the user expects.
    list()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->hasFocus(); }));
    const int tenthRow = rowNamed(tenth);
    click(tenthRow);
    click(rowNamed(third));
    EXPECT_EQ(rowNamed(tenth), tenthRow);
    EXPECT_EQ(shownName(), third);
    w().ui().caption.editor->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list()->hasFocus(); }));
    // When focus leaves, the two favourites come first, then the picks newest first: third, then
    // tenth.
    EXPECT_EQ(allRows().mid(0, 4), QStringList({"乙", fifth, third, tenth}));
    EXPECT_EQ(shownName(), third);
    EXPECT_EQ(highlighted(), third);
    // Recents are stored as the files of those rows, newest first.
    EXPECT_EQ(order()->recents(),
              QStringList({templates()->fileOfRow(2), templates()->fileOfRow(3)}));

    // Everything unmarked: the list is as it always was.
    favourite(QStringLiteral("乙"));
    favourite(fifth);
    // Restoring with both lists empty also drops the recents, leaving the plain order.
    order()->restore({}, {});
    EXPECT_EQ(allRows(), builtInOrder);
    EXPECT_EQ(shownName(), third);
}

TEST_F(TemplateOrderTest, RowsKeepWhatTheyStandForWhereverTheyMove) {
    refill({QStringLiteral("甲.png"), QStringLiteral("乙.png"), QStringLiteral("丙.png")});
    open();
    click(rowNamed(QStringLiteral("丙")));
    const QByteArray shown = w().box()->pictureBytes();
    favourite(QStringLiteral("丙"));
    // The favourite moves to row 0 and takes its highlight with it. pathOfRow follows the move.
    ASSERT_EQ(rowNamed(QStringLiteral("丙")), 0);
    EXPECT_EQ(highlighted(), QStringLiteral("丙"));
    EXPECT_EQ(templates()->pathOfRow(0), folder() + QStringLiteral("/丙.png"));

    // A built-in row picked after the move shows its own picture, not the one its old row had.
    const QString first = QString::fromUtf8(TemplateCatalog()[0].itemText);
    // Catalogue row 0 now sits at row 1.
    ASSERT_EQ(rowNamed(first), 1);
    click(1);
    EXPECT_EQ(highlighted(), first);
    EXPECT_NE(w().box()->pictureBytes(), shown);
    EXPECT_EQ(templates()->fileOfRow(1), QString::fromUtf8(TemplateCatalog()[0].resource));

    // A new file is placed among the user rows by name; the favourite stays first; the folder
    // read again keeps it there.
    WriteInFolder(QStringLiteral("乙乙.png"), test::PngOf(12, 12));
    // insertFile places the file without waiting for the folder watch and returns its row.
    const int row = templates()->insertFile(folder() + QStringLiteral("/乙乙.png"));
    EXPECT_EQ(list()->item(row)->text(), QStringLiteral("乙乙"));
    templates()->reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowNamed(QStringLiteral("乙乙")) >= 0; }));
    // Lets any pending events run before rows are checked.
    QTest::qWait(0);
    EXPECT_EQ(allRows().front(), QStringLiteral("丙"));
    // The user rows start one later because 丙 moved to the top.
    EXPECT_EQ(allRows().mid(kBuiltIn + 1), QStringList({"甲", "乙", "乙乙"}));

    // Typing hides rows by name; the hidden ones stay hidden as their rows move.
    auto* filter = w().ui().picture.templateFilter;
    // The filter shows 乙 and 乙乙. Marking 乙乙 moves it up, and the rows hidden by the filter stay
    // hidden.
    filter->setText(QStringLiteral("乙"));
    favourite(QStringLiteral("乙乙"));
    EXPECT_EQ(shownRows(), QStringList({"乙乙", "乙"}));
    filter->clear();

    // Renamed, a favourite stays one.
    click(rowNamed(QStringLiteral("乙乙")));
    auto* menu = list()->findChild<TemplateListMenu*>();
    ASSERT_TRUE(menu->openFor(rowNamed(QStringLiteral("乙乙")), QPoint(10, 10)));
    // After the rename, the favourite stays second behind 丙 under its new name.
    m_answer = QStringLiteral("丁");
    menu->renameAction()->trigger();
    menu->menu()->hide();
    EXPECT_EQ(allRows().mid(0, 2), QStringList({"丙", "丁"}));
    EXPECT_EQ(highlighted(), QStringLiteral("丁"));
}

TEST_F(TemplateOrderTest, TheRowMenuOpensFromTheKeyboardForTheCurrentRow) {
    open();
    test::MakeActive(w());
    list()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->hasFocus(); }));
    list()->setCurrentRow(4);
    // Shift+F10 opens the row menu for the current row, not for a row under the pointer.
    QTest::keyClick(list(), Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = list()->findChild<TemplateListMenu*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->menu()->isVisible(); }));
    const QString name = list()->item(4)->text();
    menu->favouriteAction()->trigger();
    menu->menu()->hide();
    EXPECT_EQ(allRows().front(), name);
}

}  // namespace
}  // namespace qc
