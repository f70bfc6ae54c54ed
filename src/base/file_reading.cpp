#include "base/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qc {

Result<std::size_t> ReadWholeFileInto(const std::string& path, std::int64_t maxBytes,
                                      const std::function<std::uint8_t*(std::size_t)>& allocate) {
    if (path.empty()) return Fail("the file does not exist");
    // O_NONBLOCK so opening a FIFO does not wait for a writer; it is refused below.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Fail(errno == ENOENT ? std::string("the file does not exist")
                                    : std::string(std::strerror(errno)));
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Fail("not a regular file");
    }
    if (info.st_size > maxBytes) {
        close(fd);
        return Fail("the file is too large for a picture");
    }
    const std::size_t size = std::size_t(info.st_size);
    std::uint8_t* data = allocate(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            return Fail(std::strerror(error));
        }
        if (n == 0) break;  // the file shrank while we read it
        got += std::size_t(n);
    }
    close(fd);
    return got;
}

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::int64_t maxBytes) {
    std::vector<std::uint8_t> bytes;
    auto got = ReadWholeFileInto(path, maxBytes, [&](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    QC_TRY(got);
    bytes.resize(*got);
    return bytes;
}

}  // namespace qc
