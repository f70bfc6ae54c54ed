#pragma once

#include <string>

namespace qc {

// The user's desktop folder (file-system bytes, no trailing "/") as the desktop's own tools
// name it: XDG_DESKTOP_DIR of user-dirs.dirs, otherwise $HOME/Desktop. When that folder does
// not exist the home folder stands in, so a save never fails for want of a desktop.
std::string DesktopFolder();

// Where copied animations are kept as files for programs that paste files:
// $XDG_CACHE_HOME/quipcanvas (file-system bytes). It may not exist yet.
std::string CopiedFilesFolder();

}  // namespace qc
