#!/usr/bin/env bash
# Start-up to the first painted window, whole process, under Xvfb and offscreen: our program
# against a bare Qt window of 26 controls, side by side in the same run. Prints medians (ms).
set -euo pipefail
build=$1; runs=${2:-15}
program="$build/bench/first_paint_quipcanvas"; bare="$build/bench/startup_bare_window"

source "$(dirname "$0")/median.sh"

measure() {  # label
    local ours theirs
    theirs=$(median_ms "$bare")
    ours=$(median_ms "$program")
    awk -v l="$1" -v o="$ours" -v t="$theirs" \
        'BEGIN {printf "%-8s quipcanvas %4d ms   bare window %4d ms   ratio %.2f\n", l, o, t, o / t}'
}

if [ "${3:-}" = --inside-xvfb ]; then
    measure xvfb
    exit 0
fi
QT_QPA_PLATFORM=offscreen measure offscreen
if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "$runs" --inside-xvfb
else
    echo "xvfb    skipped: xvfb-run is not installed (Debian package xvfb, see scripts/install-deps.sh)"
fi
