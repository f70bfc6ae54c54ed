/*
 * Builds both candidate paths from the folder of the running executable, which is read through
 * /proc/self/exe.
 */
#include "base/private_files.h"

#include <system_error>

namespace qc {

std::array<std::filesystem::path, 2> PrivateFilePlaces(const char* name) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, both paths are empty.
    if (error) return {};
    const std::filesystem::path folder = program.parent_path();
    return {folder / name, folder / QC_PRIVATE_FILES_FROM_BINARY / name};
}

}  // namespace qc
