#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/result.h"

namespace qc {

// The whole of a regular file. A directory, FIFO or device is refused before it is read, so a
// pipe never blocks and /dev/zero never fills memory; so is a file above `maxBytes`.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                std::int64_t maxBytes = kMaxPictureFileBytes);

// The same into a buffer of the caller's kind: `allocate(size)` gives room for the file's size
// in bytes; the result is how many were read (fewer when the file shrank meanwhile).
Result<std::size_t> ReadWholeFileInto(const std::string& path, std::int64_t maxBytes,
                                      const std::function<std::uint8_t*(std::size_t)>& allocate);

}  // namespace qc
