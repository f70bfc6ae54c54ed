/*
 * Tests how SettingsStore keeps settings from one run to the next and what it does with a settings
 * file it cannot use. Each test makes a file or folder in a QTemporaryDir, opens a store with
 * SettingsStore::Open(path, kNow), and checks its values, setAsidePath() and writesFile(), then
 * often opens the same path again to see what the first store left. FillIn and ExpectFilledIn are
 * a pair that set and then check one full set of values; ExpectDefaults checks the empty state a
 * store starts with. Stores are kept in inner blocks, so each one is destroyed before the next
 * Open of the same path, and what that second store reads is what the first one kept.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "settings/settings_file.h"

namespace qc {
namespace {

// The fixed moment handed to every Open. Each set-aside name expected below is the path plus
// ".damaged-" and this moment's date and time, so the tests can name the file exactly.
const QDateTime kNow(QDate(2026, 12, 13), QTime(8, 30, 5));

// Returns an empty array when the path cannot be opened for reading, so a missing file, a folder
// and an empty file all read the same here.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper ends only this helper on failure, not the calling test. The file is
// truncated first, so a shorter write never leaves old bytes at its end.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The values are picked to be hard to store: non-ASCII folder names, a comma inside a folder name
// (the file's own list syntax separates items with ", "), two kinds of template path, and an
// export map that mixes a string, an int and a bool.
void FillIn(SettingsStore& s) {
    s.setLastOpenFolder(QStringLiteral("/home/用户/图片"));
    s.setLastSaveFolder(QStringLiteral("/tmp/out, with comma"));
    s.setFavouriteTemplates({QStringLiteral(":/templates/3.png"), QStringLiteral("/a/猫.png")});
    s.setRecentTemplates({QStringLiteral(":/templates/7.png")});
    s.setOutlineColour(QColor(0x12, 0x34, 0x56));
    s.setOutlineWidth(6);
    s.setExportChoices({{QStringLiteral("format"), QStringLiteral("webp")},
                        {QStringLiteral("quality"), 80},
                        {QStringLiteral("loop"), true}});
}

// Mirrors FillIn value for value, so a change to one needs the same change to the other.
void ExpectFilledIn(const SettingsStore& s) {
    EXPECT_EQ(s.lastOpenFolder(), QStringLiteral("/home/用户/图片"));
    EXPECT_EQ(s.lastSaveFolder(), QStringLiteral("/tmp/out, with comma"));
    EXPECT_EQ(s.favouriteTemplates(),
              QStringList({QStringLiteral(":/templates/3.png"), QStringLiteral("/a/猫.png")}));
    EXPECT_EQ(s.recentTemplates(), QStringList{QStringLiteral(":/templates/7.png")});
    EXPECT_EQ(s.outlineColour(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(s.outlineWidth(), 6);
    // The export map is checked through conversions, so a value passes as long as it reads back as
    // the same string, int or bool.
    const QVariantMap choices = s.exportChoices();
    EXPECT_EQ(choices.value(QStringLiteral("format")).toString(), QStringLiteral("webp"));
    EXPECT_EQ(choices.value(QStringLiteral("quality")).toInt(), 80);
    EXPECT_TRUE(choices.value(QStringLiteral("loop")).toBool());
}

// The state of a store with nothing kept: empty strings, lists and map, an invalid QColor and a
// width of 0.
void ExpectDefaults(const SettingsStore& s) {
    EXPECT_TRUE(s.lastOpenFolder().isEmpty());
    EXPECT_TRUE(s.lastSaveFolder().isEmpty());
    EXPECT_TRUE(s.favouriteTemplates().isEmpty());
    EXPECT_TRUE(s.recentTemplates().isEmpty());
    EXPECT_FALSE(s.outlineColour().isValid());
    EXPECT_EQ(s.outlineWidth(), 0);
    EXPECT_TRUE(s.exportChoices().isEmpty());
}

// The first run opens a path that does not exist yet and sees defaults. The second run reads back
// every value, and the existing file is not counted as damaged.
TEST(SettingsStore, WhatOneRunKeepsTheNextReadsBack) {
    QTemporaryDir dir;
    // The "quipcanvas" subfolder does not exist in a fresh QTemporaryDir, so the file check below
    // passes only if the store creates it.
    const QString path = dir.filePath(QStringLiteral("quipcanvas/quipcanvas.conf"));
    {
        auto first = SettingsStore::Open(path, kNow);
        ExpectDefaults(*first);
        FillIn(*first);
    }
    // Fatal, because the second Open would otherwise only test defaults again.
    ASSERT_TRUE(QFileInfo(path).isFile());
    auto second = SettingsStore::Open(path, kNow);
    EXPECT_TRUE(second->setAsidePath().isEmpty());
    ExpectFilledIn(*second);
}

// DefaultPath follows XDG_CONFIG_HOME: with it pointing at the temporary folder, the expected path
// is that folder plus "quipcanvas/quipcanvas.conf".
TEST(SettingsStore, TheFileLandsInTheConfigurationFolder) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(SettingsStore::DefaultPath(),
              dir.filePath(QStringLiteral("quipcanvas/quipcanvas.conf")));
    qunsetenv("XDG_CONFIG_HOME");
}

// A file we cannot use is moved aside under a dated name, unchanged, and the run starts with
// defaults and writes a fresh file.
TEST(SettingsStore, DamagedFilesAreSetAsideAndTheRunStartsWithDefaults) {
    // Pairs a label for SCOPED_TRACE with a function that builds the unusable thing at the given
    // path.
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
    };
    QByteArray garbage;
    // 4096 bytes computed from the loop index, so the garbage is the same on every run.
    for (int i = 0; i < 4096; ++i) garbage.append(char((i * 7919) & 0xFF));
    // Each case must also make InspectSettingsFile report Damaged, which the ASSERT in the loop
    // checks before the store is opened.
    const Case cases[] = {
        {"binary garbage", [&](const QString& p) { Write(p, garbage); }},
        {"text that is not UTF-8",
         [](const QString& p) { Write(p, "[folders]\nopen=\xff\xfe/x\n"); }},
        {"control characters in text",
         [](const QString& p) { Write(p, "[folders]\nopen=/x\x1b[2J\n"); }},
        {"a folder in the file's place", [](const QString& p) { QDir().mkpath(p); }},
        {"a file far too large",
         [](const QString& p) { Write(p, QByteArray(2 * 1024 * 1024, 'a')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("quipcanvas.conf"));
        c.make(path);
        // Captured before Open, so the set-aside copy can be compared byte for byte. In the folder
        // case both reads are empty, because ReadAll cannot open a folder.
        const QByteArray before = ReadAll(path);
        ASSERT_EQ(InspectSettingsFile(path), SettingsFileState::Damaged);
        {
            auto store = SettingsStore::Open(path, kNow);
            // Moving the damaged file aside frees the path, so this run still writes a fresh file.
            EXPECT_EQ(store->setAsidePath(), path + QStringLiteral(".damaged-2026-12-13-083005"));
            EXPECT_TRUE(store->writesFile());
            ExpectDefaults(*store);
            FillIn(*store);
        }
        // The set-aside copy holds exactly the bytes that were there before the store was opened.
        EXPECT_EQ(ReadAll(path + QStringLiteral(".damaged-2026-12-13-083005")), before);
        // A third open reads what the damaged-file run wrote, so the fresh file did replace the
        // damaged one.
        auto again = SettingsStore::Open(path, kNow);
        ExpectFilledIn(*again);
    }
}

// Two damaged files set aside at the same kNow second must not overwrite each other.
TEST(SettingsStore, ASecondDamagedFileInTheSameSecondIsKeptBesideTheFirst) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quipcanvas.conf"));
    Write(path, QByteArray("\0\1\2", 3));
    // The returned store is a temporary and is destroyed at the end of this statement. The first
    // damaged file is therefore set aside, and a fresh file written, before the next line puts new
    // garbage at the path.
    SettingsStore::Open(path, kNow);
    Write(path, QByteArray("\0\3\4", 3));
    auto store = SettingsStore::Open(path, kNow);
    // The plain dated name is taken, so "-2" is appended. The first copy keeps its own bytes.
    EXPECT_EQ(store->setAsidePath(), path + QStringLiteral(".damaged-2026-12-13-083005-2"));
    EXPECT_EQ(ReadAll(path + QStringLiteral(".damaged-2026-12-13-083005")),
              QByteArray("\0\1\2", 3));
    EXPECT_EQ(ReadAll(store->setAsidePath()), QByteArray("\0\3\4", 3));
}

// An empty file counts as having no settings, not as damage: nothing is set aside and the next run
// reads back what was filled in.
TEST(SettingsStore, AnEmptyFileMeansDefaultsAndIsWrittenOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quipcanvas.conf"));
    Write(path, {});
    {
        auto store = SettingsStore::Open(path, kNow);
        EXPECT_TRUE(store->setAsidePath().isEmpty());
        ExpectDefaults(*store);
        FillIn(*store);
    }
    ExpectFilledIn(*SettingsStore::Open(path, kNow));
    // QDir::Files lists only files, so this would catch a set-aside copy or any other file left
    // behind by writing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("quipcanvas.conf")});
}

// When a damaged file cannot be moved, this run keeps its settings in memory and the file stays
// exactly as it was: it may be the only copy of something the user wants back.
TEST(SettingsStore, ADamagedFileThatCannotBeMovedIsNeverWrittenOver) {
    // A 250-character name plus the dated suffix cannot be renamed to, so the move fails.
    QTemporaryDir dir;
    // The dated name would be longer than a file name may be.
    const QString path = dir.filePath(QString(250, u'q'));
    Write(path, QByteArray("\0garbage", 8));
    {
        auto store = SettingsStore::Open(path, kNow);
        EXPECT_TRUE(store->setAsidePath().isEmpty());
        // With the move failed, the store must not write the path at all.
        EXPECT_FALSE(store->writesFile());
        ExpectDefaults(*store);
        FillIn(*store);
        // Setters still work in memory for this run.
        ExpectFilledIn(*store);
        // An explicit sync, besides the one destruction may do, must also leave the file alone.
        store->sync();
    }
    EXPECT_EQ(ReadAll(path), QByteArray("\0garbage", 8));
    // A single file means no set-aside copy and no other file was made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// With the folder and the file read-only, the store still opens, uses what the file holds and
// keeps changes in memory only.
TEST(SettingsStore, AReadOnlyFolderStillStarts) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("quipcanvas"));
    const QString path = folder + QStringLiteral("/quipcanvas.conf");
    QDir().mkpath(folder);
    {
        auto store = SettingsStore::Open(path, kNow);
        FillIn(*store);
    }
    const QByteArray before = ReadAll(path);
    // Read and search but no write on the folder, and read only on the file. This blocks both
    // writing the file in place and making a new file beside it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner);
    {
        // Readable: what it holds is used; changes simply do not reach it.
        auto store = SettingsStore::Open(path, kNow);
        ExpectFilledIn(*store);
        store->setLastOpenFolder(QStringLiteral("/elsewhere"));
        EXPECT_EQ(store->lastOpenFolder(), QStringLiteral("/elsewhere"));
    }
    // When permissions are not enforced, the rest cannot be tested. The folder is made writable
    // first so that QTemporaryDir can delete the file inside it.
    if (QFileInfo(path).isWritable()) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running as root: permissions do not stop writes";
    }
    // The file still holds exactly what the first run wrote, even though this run changed the open
    // folder.
    EXPECT_EQ(ReadAll(path), before);
    // Restores write permission so that QTemporaryDir can remove the folder's contents on
    // destruction.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Values edited by hand into something we never write read as the defaults.
TEST(SettingsStore, ValuesOfTheWrongShapeReadAsDefaults) {
    // Each entry has a shape the store does not write: a serialized variant where a folder string
    // goes, a colour given by name, a negative width, lists with empty and repeated entries, and
    // an export map with an @Size value next to a plain string.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quipcanvas.conf"));
    Write(path,
          "[folders]\nopen=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1)\n"
          "[outline]\ncolour=red\nwidth=-4\n"
          "[templates]\nrecents=1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1\nfavourites=, a, a\n"
          "[export]\nsize=@Size(1 2)\nformat=gif\n");
    auto store = SettingsStore::Open(path, kNow);
    // Values of the wrong shape are not damage: the file stays in place.
    EXPECT_TRUE(store->setAsidePath().isEmpty());
    EXPECT_TRUE(store->lastOpenFolder().isEmpty());
    EXPECT_FALSE(store->outlineColour().isValid());
    EXPECT_EQ(store->outlineWidth(), 0);
    // Eleven entries, one of them a repeat, come back as 8, so an overlong list is cut down rather
    // than dropped.
    EXPECT_EQ(store->recentTemplates().size(), 8);
    // The empty entry and the repeated "a" are dropped, which leaves one "a".
    EXPECT_EQ(store->favouriteTemplates(), QStringList{QStringLiteral("a")});
    // The @Size entry is dropped and "format" survives with its value.
    EXPECT_EQ(store->exportChoices().keys(), QStringList{QStringLiteral("format")});
}

}  // namespace
}  // namespace qc
