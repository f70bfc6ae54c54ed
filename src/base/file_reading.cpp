/*
 * Opens and reads regular files through POSIX descriptors. OpenRegularFile opens without blocking,
 * checks the file type with fstat and hands the descriptor to a ReadableFile, which closes it when
 * dropped. ReadFileHead and ReadWholeFileInto both open through it and then read with ReadUpTo,
 * which retries interrupted reads and stops early at end of file. ReadWholeFile is
 * ReadWholeFileInto with a vector as the buffer.
 */
#include "base/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qc {
namespace {

// Reads up to `size` bytes from the file's current position; fewer when it ends first.
Result<std::size_t> ReadUpTo(int fd, std::uint8_t* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, data + got, size - got);
        // An interrupted read is retried rather than reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(std::strerror(errno));
        if (n == 0) break;  // the file shrank while we read it
        got += std::size_t(n);
    }
    return got;
}

}  // namespace

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : m_fd(other.release()), m_size(other.m_size) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
    if (this != &other) {
        // Closes the descriptor this object held before it takes over the other's.
        if (m_fd >= 0) close(m_fd);
        m_size = other.m_size;
        m_fd = other.release();
    }
    return *this;
}

ReadableFile::~ReadableFile() {
    if (m_fd >= 0) close(m_fd);
}

int ReadableFile::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

Result<ReadableFile> OpenRegularFile(const std::string& path) {
    if (path.empty()) return Fail("the file does not exist");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Fail(errno == ENOENT ? std::string("the file does not exist")
                                    : std::string(std::strerror(errno)));
    // Owned from here on, so the early return below closes the descriptor.
    ReadableFile file(fd, 0);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return Fail("not a regular file");
    // The size fstat gave is kept as the size at opening; the file may change afterwards.
    return ReadableFile(file.release(), info.st_size);
}

Result<std::vector<std::uint8_t>> ReadFileHead(const std::string& path, std::size_t count) {
    auto file = OpenRegularFile(path);
    QC_TRY(file);
    std::vector<std::uint8_t> head(count);
    auto got = ReadUpTo(file->fd(), head.data(), count);
    QC_TRY(got);
    // Trimmed to what was read, which is fewer than count when the file is shorter.
    head.resize(*got);
    return head;
}

Result<std::size_t> ReadWholeFileInto(const std::string& path, std::int64_t maxBytes,
                                      const std::function<std::uint8_t*(std::size_t)>& allocate) {
    auto file = OpenRegularFile(path);
    QC_TRY(file);
    // Checked against the size from fstat, before allocate is asked for any memory.
    if (file->size() > maxBytes) return Fail("the file is too large for a picture");
    const std::size_t size = std::size_t(file->size());
    // The callback supplies the buffer, and the read fills at most size bytes of it.
    return ReadUpTo(file->fd(), allocate(size), size);
}

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::int64_t maxBytes) {
    std::vector<std::uint8_t> bytes;
    // The callback sizes the vector, which is trimmed afterwards to the count actually read.
    auto got = ReadWholeFileInto(path, maxBytes, [&](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    QC_TRY(got);
    bytes.resize(*got);
    return bytes;
}

}  // namespace qc
