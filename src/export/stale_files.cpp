#include "export/stale_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string_view>

#include "export/output_formats.h"

namespace qc {
namespace {

// Copies are files of a type we write (an animated GIF, or whatever 导出… copied with).
bool IsOurs(std::string_view name) {
    return OutputFormatForName(name, kSaveAsOutput) ||
           (name.starts_with(".quipcanvas-") && name.ends_with(".tmp"));
}

}  // namespace

int RemoveStaleCopies(const std::string& folder, std::chrono::seconds age) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    const std::time_t cutoff = std::time(nullptr) - std::time_t(age.count());
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!IsOurs(name)) continue;
        struct stat st {};
        // Regular files only, never through a link to somewhere else.
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_mtime > cutoff) continue;
        if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

}  // namespace qc
