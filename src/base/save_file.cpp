/*
 * Writes files so that nobody ever sees one half written. The bytes go to a fresh temporary file
 * in the target's folder, are synced, and are then moved into place by rename or link, after which
 * the folder is synced too. AtomicFileWriter holds the temporary file's descriptor and path: call
 * write, then commit or commitAsNew; after either, further calls fail, and a writer dropped before
 * them removes its temporary file. Replacing follows symbolic links and overwrites only a regular
 * file; new saves pick a free numbered name and retry when another process takes it first.
 */
#include "base/save_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace qc {
namespace {

// Bounds both the numbered names tried, from the bare name up to " (9999)", and the retries when a
// chosen name is taken before the file reaches it.
constexpr int kMaxNameTries = 9999;

// Turns an errno value into a failure kind and an English message; unknown values are reported
// with their number.
Error ReasonFor(int error) {
    switch (error) {
        case EROFS:
            return Fail(ErrorKind::FolderReadOnly, "folder is read-only");
        case EACCES:
        case EPERM:
            return Fail(ErrorKind::NoPermission, "no permission to write in the folder");
        case ENOSPC:
            return Fail(ErrorKind::DiskFull, "disk is full");
        case EDQUOT:
            return Fail(ErrorKind::QuotaUsedUp, "disk quota is used up");
        case EFBIG:
            return Fail(ErrorKind::FileTooLarge, "file is too large");
        case ENOENT:
        case ENOTDIR:
            return Fail(ErrorKind::FolderMissing, "folder does not exist");
        case ENAMETOOLONG:
            return Fail(ErrorKind::NameTooLong, "file name is too long");
        case EIO:
            return Fail(ErrorKind::InputOutput, "input/output error");
        case EISDIR:
            return Fail(ErrorKind::CannotWrite, "is a folder");
        case ELOOP:
            return Fail(ErrorKind::CannotWrite, "too many symbolic links");
        default:
            return Fail(ErrorKind::CannotWrite,
                        "could not write the file (error " + std::to_string(error) + ")");
    }
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // A bare name lies in the current folder, and "/x" lies in the root.
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A fresh, never-before-used file next to the target: O_EXCL so two saves cannot share it.
int CreateTemporary(const std::string& folder, std::string& tempPath) {
    // Tries up to 16 random names. Only EEXIST leads to another try; any other error returns -1
    // with errno set.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::uint64_t random = 0;
        if (getrandom(&random, sizeof random, 0) != sizeof random)
            random = std::uint64_t(getpid()) * 1000003u + std::uint64_t(attempt);
        char name[48];
        // A hidden name in the target's own folder, so the final rename or link stays within one
        // file system.
        std::snprintf(name, sizeof name, "/.quipcanvas-%016llx.tmp",
                      static_cast<unsigned long long>(random));
        tempPath = folder + name;
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // All 16 names already existed, which is reported as EEXIST.
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // A partial write moves the span forward, and the loop runs until every byte is written.
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(std::size_t(n));
    }
    return true;
}

// Moves the finished file to its name unless the name exists: rename when the file system
// knows RENAME_NOREPLACE, otherwise link, which also refuses an existing name.
int PlaceWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Any other failure, EEXIST included, is returned; only the errors meaning "not supported"
    // fall back to link.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // link fails with EEXIST when the name exists, so it also never replaces a file.
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    // Once the link is made, the temporary name is dropped and the file lives on under its new
    // name.
    unlink(from.c_str());
    return 0;
}

// What may stand where a file is to be replaced: nothing yet, or a regular file.
Result<void> Replaceable(const std::string& path, struct stat* found) {
    struct stat st {};
    // lstat, so a link found here is judged as itself; when replacing, LinkTarget has already
    // followed the links.
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return ReasonFor(errno);
    }
    // found is filled only when something exists; CreateReplacing copies a regular file's mode
    // from it.
    if (found) *found = st;
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return ReasonFor(EISDIR);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return Fail(ErrorKind::CannotWrite, "is a device, not a regular file; not replaced");
    if (S_ISFIFO(st.st_mode))
        return Fail(ErrorKind::CannotWrite, "is a FIFO, not a regular file; not replaced");
    if (S_ISSOCK(st.st_mode))
        return Fail(ErrorKind::CannotWrite, "is a socket, not a regular file; not replaced");
    return Fail(ErrorKind::CannotWrite, "is not a regular file; not replaced");
}

// The file a path ends at once its symbolic links are followed: a link is replaced by writing
// its target, as editors that keep links do. A dangling link gives the path it points to.
Result<std::string> LinkTarget(std::string path) {
    constexpr int kMaxLinks = 40;  // the kernel's own bound on a chain of links
    // At most 41 lookups; a longer chain of links, or a loop, fails as ELOOP.
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        // A path that is missing or is not a link ends the walk, which is how a dangling link
        // yields the path it points to.
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(std::size_t(PATH_MAX), '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return ReasonFor(errno);
        // readlink does not report truncation, so a result that fills the whole buffer counts as
        // too long.
        if (std::size_t(n) >= target.size()) return ReasonFor(ENAMETOOLONG);
        target.resize(std::size_t(n));
        // A relative target is resolved from the link's own folder: a link /a/b/c pointing to ../d
        // gives /a/b/../d.
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return ReasonFor(ELOOP);
}

// Makes a new name itself survive a crash.
void SyncFolderOf(const std::string& path) {
    // Errors are ignored, since the file itself is already in place.
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

}  // namespace

Result<std::string> UniqueSavePath(std::string_view folder, std::string_view name,
                                   std::string_view extension) {
    // Tries "name.ext", then "name (2).ext", "name (3).ext" and so on.
    const std::string stem = std::string(folder) + "/" + std::string(name);
    for (int n = 1; n <= kMaxNameTries; ++n) {
        std::string path = stem;
        if (n > 1) path += " (" + std::to_string(n) + ")";
        path += extension;
        // lstat, so a dangling link also counts as taken.
        struct stat st {};
        // The name is taken, so the next number is tried.
        if (lstat(path.c_str(), &st) == 0) continue;
        if (errno == ENOENT) return path;
        // Any lstat error other than ENOENT, such as no permission on the folder, ends the search.
        return ReasonFor(errno);
    }
    // A free name is only free when checked; the callers handle a name taken after that.
    return Fail(ErrorKind::TooManyNames, "too many files with this name");
}

Result<AtomicFileWriter> AtomicFileWriter::Create(const std::string& path) {
    AtomicFileWriter writer;
    writer.m_path = path;
    // The temporary file sits in the target's folder so that commit can move it into place.
    writer.m_fd = CreateTemporary(FolderOf(path), writer.m_tempPath);
    // CreateTemporary leaves the cause in errno.
    if (writer.m_fd < 0) return ReasonFor(errno);
    return writer;
}

Result<AtomicFileWriter> AtomicFileWriter::CreateReplacing(const std::string& path) {
    // The real file behind any links is the one replaced, so the links keep pointing at it.
    auto target = LinkTarget(path);
    QC_TRY(target);
    struct stat existing {};
    // Stays 0 when nothing exists at the path, so no mode is copied below.
    existing.st_mode = 0;
    QC_TRY(Replaceable(*target, &existing));
    auto writer = Create(*target);
    QC_TRY(writer);
    // The new file keeps the old file's permission bits; a failure to set them is ignored.
    if (S_ISREG(existing.st_mode)) (void)fchmod(writer->m_fd, existing.st_mode & 07777);
    return writer;
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept {
    *this = std::move(other);
}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
    if (this != &other) {
        // First removes any temporary file this writer still held open.
        discard();
        m_path = std::move(other.m_path);
        m_tempPath = std::move(other.m_tempPath);
        // The source is left closed, so its destructor removes nothing.
        m_fd = std::exchange(other.m_fd, -1);
        // A pending write error moves across so that commit still reports it.
        m_error = other.m_error;
    }
    return *this;
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::discard() {
    // Does nothing once committed: commit closes the descriptor and either moves or removes the
    // temporary file itself.
    if (m_fd < 0) return;
    close(m_fd);
    unlink(m_tempPath.c_str());
    m_fd = -1;
}

Result<void> AtomicFileWriter::write(std::span<const std::uint8_t> bytes) {
    if (m_fd < 0) return Fail("the file is already closed");
    // The first error sticks: later writes skip writing and report it, and commit fails with it.
    if (m_error == 0 && !WriteAll(m_fd, bytes)) m_error = errno;
    if (m_error != 0) return ReasonFor(m_error);
    return {};
}

int AtomicFileWriter::finishWriting() {
    // A stored write error comes first; otherwise an fsync or close failure is reported.
    int error = m_error;
    if (error == 0 && fsync(m_fd) != 0) error = errno;
    if (close(m_fd) != 0 && error == 0) error = errno;
    // The descriptor counts as closed whatever happened, so no later call touches it.
    m_fd = -1;
    return error;
}

Result<WriteOutcome> AtomicFileWriter::commit(bool replace) {
    if (m_fd < 0) return Fail("the file is already closed");
    int error = finishWriting();
    if (error == 0 && replace) {
        // Checked again now, in case a folder, device or link took the name while the file was
        // being written: only a regular file is ever replaced.
        if (auto replaceable = Replaceable(m_path, nullptr); !replaceable) {
            // The temporary file goes, and whatever stands at the name is left as it was.
            unlink(m_tempPath.c_str());
            return replaceable.failure();
        }
    }
    if (error == 0) {
        if (replace)
            error = std::rename(m_tempPath.c_str(), m_path.c_str()) == 0 ? 0 : errno;
        else
            error = PlaceWithoutReplacing(m_tempPath, m_path);
    }
    if (error != 0) {
        unlink(m_tempPath.c_str());
        // Only when not replacing: someone else took the name meanwhile, and the caller may choose
        // another name.
        if (error == EEXIST && !replace) return WriteOutcome::NameTaken;
        return ReasonFor(error);
    }
    // Runs only after the file is under its final name.
    SyncFolderOf(m_path);
    return WriteOutcome::Written;
}

Result<std::string> AtomicFileWriter::commitAsNew(std::string_view folder, std::string_view name,
                                                  std::string_view extension) {
    if (m_fd < 0) return Fail("the file is already closed");
    // The data is synced and closed once; the loop below only moves the finished file.
    const int error = finishWriting();
    if (error != 0) {
        unlink(m_tempPath.c_str());
        return ReasonFor(error);
    }
    // Each try picks the lowest free name; if another process takes that name before the move, the
    // search starts over.
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        auto path = UniqueSavePath(folder, name, extension);
        if (!path) {
            unlink(m_tempPath.c_str());
            return path;
        }
        const int placed = PlaceWithoutReplacing(m_tempPath, *path);
        if (placed == 0) {
            SyncFolderOf(*path);
            return path;
        }
        // Any failure other than a taken name ends the search and removes the temporary file.
        if (placed != EEXIST) {
            unlink(m_tempPath.c_str());
            return ReasonFor(placed);
        }
    }
    unlink(m_tempPath.c_str());
    return Fail(ErrorKind::TooManyNames, "too many files with this name");
}

Result<WriteOutcome> WriteFileAtomically(const std::string& path,
                                         std::span<const std::uint8_t> bytes) {
    auto writer = AtomicFileWriter::Create(path);
    QC_TRY(writer);
    QC_TRY(writer->write(bytes));
    // NameTaken when the name appeared after the caller chose it; by then the temporary file is
    // gone.
    return writer->commit(false);
}

Result<void> ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    auto writer = AtomicFileWriter::CreateReplacing(path);
    QC_TRY(writer);
    QC_TRY(writer->write(bytes));
    QC_TRY(writer->commit(true));
    return {};
}

Result<std::string> SaveNewFile(std::string_view folder, std::string_view name,
                                std::string_view extension, std::span<const std::uint8_t> bytes) {
    // Each round writes the bytes again to a new temporary file; a NameTaken outcome sends the
    // loop on to the next free name.
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        auto path = UniqueSavePath(folder, name, extension);
        if (!path) return path;
        auto written = WriteFileAtomically(*path, bytes);
        // A real write failure stops the loop at once rather than trying another name.
        QC_TRY(written);
        if (*written == WriteOutcome::Written) return path;
    }
    return Fail(ErrorKind::TooManyNames, "too many files with this name");
}

}  // namespace qc
