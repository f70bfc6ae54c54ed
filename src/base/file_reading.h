#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/result.h"

namespace qc {

// A regular file opened for reading, closed when dropped. Every reader of a user's file opens it
// through OpenRegularFile, so no path can block on a FIFO or read a device before the check.
class ReadableFile {
  public:
    explicit ReadableFile(int fd, std::int64_t size) : m_fd(fd), m_size(size) {}
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ~ReadableFile();

    int fd() const { return m_fd; }
    // The size when opened.
    std::int64_t size() const { return m_size; }
    // Hands the descriptor to the caller, who closes it.
    int release();

  private:
    int m_fd = -1;
    std::int64_t m_size = 0;
};

// Opens without waiting (a FIFO with no writer would block the open itself) and refuses a
// directory, FIFO, socket or device with "not a regular file".
Result<ReadableFile> OpenRegularFile(const std::string& path);

// Up to `count` bytes from the start of a regular file, for telling its kind.
Result<std::vector<std::uint8_t>> ReadFileHead(const std::string& path, std::size_t count);

// The whole of a regular file. A directory, FIFO or device is refused before it is read, so a
// pipe never blocks and /dev/zero never fills memory; so is a file above `maxBytes`.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                std::int64_t maxBytes = kMaxPictureFileBytes);

// The same into a buffer of the caller's kind: `allocate(size)` gives room for the file's size
// in bytes; the result is how many were read (fewer when the file shrank meanwhile).
Result<std::size_t> ReadWholeFileInto(const std::string& path, std::int64_t maxBytes,
                                      const std::function<std::uint8_t*(std::size_t)>& allocate);

}  // namespace qc
