#pragma once

#include <chrono>
#include <string>

namespace qc {

// Removes the files a copy left in `folder` (GIFs, and what 导出… copied) (and temporary files of
// copies that never finished) once they are older than `age`: by then no paste still needs them,
// while a copy another running Quipcanvas just made is kept. Gives how many files were removed.
int RemoveStaleCopies(const std::string& folder, std::chrono::seconds age);

}  // namespace qc
