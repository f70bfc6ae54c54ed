#pragma once

#include <string>

namespace qc {

// The user's desktop folder (file-system bytes, no trailing "/") as the desktop's own tools
// name it: XDG_DESKTOP_DIR of user-dirs.dirs, otherwise $HOME/Desktop. When that folder does
// not exist the home folder stands in, so a save never fails for want of a desktop.
std::string DesktopFolder();

}  // namespace qc
