#!/usr/bin/env bash
# Runs one end-to-end script on its own virtual X server; 77 tells ctest the test was skipped.
set -euo pipefail
source "$(dirname "$0")/require_tools.sh"
require_tools xvfb-run xauth xdotool xclip convert import identify compare
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$1"
