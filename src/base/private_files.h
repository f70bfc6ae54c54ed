#pragma once

#include <array>
#include <filesystem>

namespace qc {

// Where one of the program's own files lies that is on no search path (the video plugin), by
// its path in the private folder: beside the running program in a build tree, then in the
// package's private library folder, found from the running program's folder so an
// installation under any prefix finds its own. The candidates in that order; empty when the
// program cannot be located.
std::array<std::filesystem::path, 2> PrivateFilePlaces(const char* name);

}  // namespace qc
