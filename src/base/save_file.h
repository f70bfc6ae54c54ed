#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace qc {

// The first of "folder/name.ext", "folder/name (2).ext", "folder/name (3).ext", … that names
// nothing yet. Fails when thousands of names are taken.
Result<std::string> UniqueSavePath(std::string_view folder, std::string_view name,
                                   std::string_view extension);

enum class WriteOutcome {
    Written,
    NameTaken,  // something got the name meanwhile; nothing was written, try another name
};

// A file written piece by piece under a temporary name next to `path`; commit() flushes it to
// disk and only then gives it its name. Dropped before commit() (a failed or cancelled
// export), it leaves nothing behind.
class AtomicFileWriter {
  public:
    static Result<AtomicFileWriter> Create(const std::string& path);
    // For a file that commit(true) will replace (a command line's -o): a symbolic link is
    // followed, so the file it names is replaced and the link kept; a folder, device, FIFO or
    // socket is refused before anything is written. A replaced file keeps its permissions.
    static Result<AtomicFileWriter> CreateReplacing(const std::string& path);
    AtomicFileWriter(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
    ~AtomicFileWriter();

    // Once a write has failed, every later call fails with the same reason.
    Result<void> write(std::span<const std::uint8_t> bytes);
    // With `replace`, an existing regular file of the name is replaced (as a command line's -o
    // does; anything else there is refused); otherwise the outcome is NameTaken and nothing is
    // written.
    Result<WriteOutcome> commit(bool replace);
    // Gives the file the first of "folder/name.ext", "folder/name (2).ext", … that is free when
    // it is done, for a file written while its name could still be taken (a long export).
    // `folder` must be the folder of the path given to Create. Gives the path written.
    Result<std::string> commitAsNew(std::string_view folder, std::string_view name,
                                    std::string_view extension);

  private:
    AtomicFileWriter() = default;
    void discard();
    // Flushes and closes the file; the error number of the first failure, or 0.
    int finishWriting();

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;
    int m_error = 0;
};

// Writes the bytes to a temporary file next to `path`, flushes it to disk and only then gives
// it its name, so a reader never sees half a file and an existing file is never replaced.
// On failure nothing is left behind.
Result<WriteOutcome> WriteFileAtomically(const std::string& path,
                                         std::span<const std::uint8_t> bytes);

// As WriteFileAtomically, but an existing file of the name is replaced (a command line's -o),
// under CreateReplacing's rules.
Result<void> ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// UniqueSavePath and WriteFileAtomically until a name sticks; gives the path written.
Result<std::string> SaveNewFile(std::string_view folder, std::string_view name,
                                std::string_view extension, std::span<const std::uint8_t> bytes);

}  // namespace qc
