/*
 * Tests the save helpers on a fresh temporary folder for each test: picking a name that skips
 * taken ones, atomic writes that never replace unless asked, replacing through links, removing
 * stale copies, and the error text each failure gives. SetUp makes the folder, and TearDown gives
 * write permission back before deleting it, so a test that leaves the folder read-only still
 * cleans up. The helpers list the folder sorted and read files whole, so each test can check both
 * the bytes written and that no temporary file was left beside them.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fcntl.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/save_file.h"
#include "export/stale_files.h"

namespace qc {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/qc-save-XXXXXX";
        // mkdtemp replaces the trailing XXXXXX inside the array itself, so afterwards pattern
        // holds the created path.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        // A test may leave the folder without write permission, and remove_all could not delete
        // its entries then.
        fs::permissions(m_folder, fs::perms::owner_all);
        fs::remove_all(m_folder);
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_folder))
            names.push_back(e.path().filename().string());
        // directory_iterator gives no set order, so the names are sorted before they are compared
        // with fixed lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Writes "old" so that a test can tell an untouched earlier file from one the code under test
    // wrote.
    void touch(const std::string& name) const { std::ofstream(m_folder + "/" + name) << "old"; }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string m_folder;
};

TEST_F(SaveFileTest, UniqueSavePathSkipsTakenNames) {
    const std::string name = "2021年3月5日14时7分9秒";
    EXPECT_EQ(UniqueSavePath(m_folder, name, ".jpg").value(), m_folder + "/" + name + ".jpg");
    touch(name + ".jpg");
    touch(name + " (2).jpg");
    touch(name + " (4).jpg");
    // The bare name, (2) and (4) are taken, so the first free number is 3: a gap is filled rather
    // than counting past the highest.
    EXPECT_EQ(UniqueSavePath(m_folder, name, ".jpg").value(), m_folder + "/" + name + " (3).jpg");
    // A dangling link still holds its name.
    ASSERT_EQ(symlink("/nonexistent", (m_folder + "/" + name + " (3).jpg").c_str()), 0);
    // Now (3) is a link to nothing and still taken, and (4) exists, so the answer moves on to 5.
    EXPECT_EQ(UniqueSavePath(m_folder, name, ".jpg").value(), m_folder + "/" + name + " (5).jpg");
}

TEST_F(SaveFileTest, WritesExactBytesWithReadableMode) {
    std::vector<std::uint8_t> bytes(100000);
    // i*7+3, cut to a byte, changes from byte to byte, so a reordered or shortened write shows up
    // in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7 + 3);
    const std::string path = m_folder + "/picture.jpg";
    auto written = WriteFileAtomically(path, bytes);
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(*written, WriteOutcome::Written);
    EXPECT_EQ(contents(path), std::string(bytes.begin(), bytes.end()));
    // Only the final name remains, with no temporary file next to it.
    EXPECT_EQ(entries(), std::vector<std::string>{"picture.jpg"});
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The umask can only be read by setting it, so it is set to 0 and then put straight back.
    const mode_t mask = umask(0);
    umask(mask);
    // With a umask of 022 this is 0644; with 077 it is 0600.
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask);
}

TEST_F(SaveFileTest, NeverReplacesAnExistingFile) {
    touch("picture.jpg");
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    auto written = WriteFileAtomically(m_folder + "/picture.jpg", bytes);
    ASSERT_TRUE(written.ok());
    // NameTaken is a successful outcome, not an error, and the existing file keeps its "old"
    // bytes.
    EXPECT_EQ(*written, WriteOutcome::NameTaken);
    EXPECT_EQ(contents(m_folder + "/picture.jpg"), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"picture.jpg"});

    auto saved = SaveNewFile(m_folder, "picture", ".jpg", bytes);
    ASSERT_TRUE(saved.ok());
    // SaveNewFile takes the next free name instead, here "picture (2).jpg".
    EXPECT_EQ(*saved, m_folder + "/picture (2).jpg");
    EXPECT_EQ(contents(*saved), "\x01\x02\x03");
}

// A long export picks its name when it is done: one that was taken meanwhile is skipped.
TEST_F(SaveFileTest, CommitAsNewTakesTheNameThatIsFreeWhenTheFileIsDone) {
    auto writer = AtomicFileWriter::Create(m_folder + "/meme.gif");
    ASSERT_TRUE(writer.ok());
    ASSERT_TRUE(writer->write(std::vector<std::uint8_t>{7, 8}).ok());
    touch("meme.gif");  // another save got there first
    // The written bytes go to the first name free at commit time, and meme.gif keeps its "old"
    // contents.
    auto path = writer->commitAsNew(m_folder, "meme", ".gif");
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(*path, m_folder + "/meme (2).gif");
    EXPECT_EQ(contents(*path), "\x07\x08");
    EXPECT_EQ(contents(m_folder + "/meme.gif"), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"meme (2).gif", "meme.gif"}));
}

// Only old copies and old temporary files of ours go; anything else, or anything recent, stays.
TEST_F(SaveFileTest, RemoveStaleCopiesTakesOnlyOldFilesOfOurs) {
    const struct {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {"old.gif", true, true},
        {"old.webp", true, true},
        {".quipcanvas-0123456789abcdef.tmp", true, true},
        {"new.gif", false, false},
        {"notes.txt", true, false},
    };
    // 7200 seconds is two hours back, past the one-hour age given to RemoveStaleCopies; both the
    // access and the modification time are set.
    const timespec hoursAgo[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
    for (const auto& c : cases) {
        touch(c.name);
        if (c.old) {
            ASSERT_EQ(utimensat(AT_FDCWD, (m_folder + "/" + c.name).c_str(), hoursAgo, 0), 0);
        }
    }
    // A link named like one of our copies is left alone.
    ASSERT_EQ(symlink("/etc/hostname", (m_folder + "/link.gif").c_str()), 0);
    // The three are old.gif, old.webp and the temporary file; new.gif is too recent and notes.txt
    // has another extension.
    EXPECT_EQ(RemoveStaleCopies(m_folder, std::chrono::hours(1)), 3);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(m_folder + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(m_folder + "/link.gif"));
    // A folder that is not there counts as nothing removed, not as a failure.
    EXPECT_EQ(RemoveStaleCopies(m_folder + "/missing", std::chrono::hours(1)), 0);
}

TEST_F(SaveFileTest, ReadOnlyFolderFailsAndLeavesNothing) {
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
    // A user that permissions do not bind, such as root, could still write, and the refusal could
    // not be shown.
    if (access(m_folder.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
    auto written = WriteFileAtomically(m_folder + "/picture.jpg", std::vector<std::uint8_t>(10));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "no permission to write in the folder");
    EXPECT_TRUE(entries().empty());
}

TEST_F(SaveFileTest, FailedWriteRemovesTheTemporaryFile) {
    // A file-size limit makes the write itself fail half-way, as a full disk would.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    // Going over RLIMIT_FSIZE sends SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write fails with EFBIG instead.
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // 4096 bytes lets the write start but stops it well before 9000 bytes.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto written = WriteFileAtomically(m_folder + "/picture.jpg", std::vector<std::uint8_t>(9000));
    // The limit and the handler are restored before any ASSERT, because a failing ASSERT returns
    // early and would leave them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    sigaction(SIGXFSZ, &previous, nullptr);

    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "file is too large");
    EXPECT_TRUE(entries().empty());
}

// A command line's -o writes through links to the file they name, keeping each link and the
// file's permissions, and creates the file a dangling link names.
TEST_F(SaveFileTest, ReplacingWritesThroughLinks) {
    fs::create_directory(m_folder + "/sub");
    touch("sub/real.png");
    fs::permissions(m_folder + "/sub/real.png", fs::perms::owner_read | fs::perms::owner_write);
    // chain.png points to link.png, which points to sub/real.png, so the replace must follow a
    // chain of links and not just one.
    ASSERT_EQ(symlink("sub/real.png", (m_folder + "/link.png").c_str()), 0);
    ASSERT_EQ(symlink("link.png", (m_folder + "/chain.png").c_str()), 0);
    ASSERT_EQ(symlink("sub/new.png", (m_folder + "/dangling.png").c_str()), 0);
    const struct {
        const char* link;
        const char* target;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"link.png", "sub/real.png", {1, 2}},
        {"chain.png", "sub/real.png", {3, 4, 5}},
        {"dangling.png", "sub/new.png", {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        auto written = ReplaceFileAtomically(m_folder + "/" + c.link, c.bytes);
        ASSERT_TRUE(written.ok()) << written.error();
        EXPECT_TRUE(fs::is_symlink(m_folder + "/" + c.link));
        EXPECT_EQ(contents(m_folder + "/" + c.target), std::string(c.bytes.begin(), c.bytes.end()));
    }
    // The target was made owner-only, and replacing it keeps that mode instead of giving a fresh
    // default.
    EXPECT_EQ(fs::status(m_folder + "/sub/real.png").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Only top-level names are listed; sub/new.png, made through the dangling link, is inside sub.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"chain.png", "dangling.png", "link.png", "sub"}));

    // A save that never replaces takes a name held by a link as taken, and leaves its target.
    auto saved = SaveNewFile(m_folder, "link", ".png", std::vector<std::uint8_t>{9});
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(*saved, m_folder + "/link (2).png");
    EXPECT_EQ(contents(m_folder + "/sub/real.png"), "\x03\x04\x05");
}

// Anything but a regular file, or a link to one, is refused before a byte is written.
TEST_F(SaveFileTest, ReplacingRefusesFoldersDevicesAndFifos) {
    fs::create_directory(m_folder + "/folder.png");
    ASSERT_EQ(mkfifo((m_folder + "/fifo.png").c_str(), 0644), 0);
    // Making a device node usually needs privilege; where it fails, the device case is skipped
    // below.
    const bool haveDevice =
        mknod((m_folder + "/device.png").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_EQ(symlink("folder.png", (m_folder + "/to-folder.png").c_str()), 0);
    // A link to itself can never be resolved, so following it fails with too many links.
    ASSERT_EQ(symlink("loop.png", (m_folder + "/loop.png").c_str()), 0);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"folder.png", "is a folder"},
        {"to-folder.png", "is a folder"},
        {"fifo.png", "is a FIFO, not a regular file; not replaced"},
        {"device.png", "is a device, not a regular file; not replaced"},
        {"loop.png", "too many symbolic links"},
    };
    // Afterwards the folder should hold only folder.png, fifo.png, to-folder.png and loop.png,
    // plus device.png when it could be made.
    for (const auto& c : cases) {
        if (!haveDevice && std::string(c.name) == "device.png") continue;
        SCOPED_TRACE(c.name);
        auto written = ReplaceFileAtomically(m_folder + "/" + c.name, std::vector<std::uint8_t>(3));
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error(), c.reason);
    }
    if (haveDevice) {
        EXPECT_TRUE(fs::is_character_file(m_folder + "/device.png"));
    }
    EXPECT_TRUE(fs::is_directory(m_folder + "/folder.png"));
    EXPECT_TRUE(fs::is_fifo(m_folder + "/fifo.png"));
    // No temporary file was left behind.
    EXPECT_EQ(entries().size(), haveDevice ? 5u : 4u);
}

TEST_F(SaveFileTest, MissingFolderIsAnError) {
    auto written =
        WriteFileAtomically(m_folder + "/gone/picture.jpg", std::vector<std::uint8_t>(1));
    ASSERT_FALSE(written.ok());
    // A missing parent folder gets its own message, separate from a permission failure.
    EXPECT_EQ(written.error(), "folder does not exist");
}

}  // namespace
}  // namespace qc
