#!/usr/bin/env bash
# Memory of `quipcanvas-cli serve` around one long render: VmRSS idle after start and a warm-up
# request, then a multipart upload of a 240 × 240 GIF of 600 frames (the most a render takes)
# drawn with a caption into a GIF, which must answer 200; its peak (VmHWM) and VmRSS a few seconds
# after, which should be back near idle (within 10 % or 5 MB); and 601 frames, which must be 422.
#   serve_memory.sh BUILD_DIR
# The server takes the caller's environment, so glibc's settings can be compared:
#   MALLOC_ARENA_MAX=1 serve_memory.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/serve_setup.sh" convert gifsicle

# Ten frames of a bar sweeping across, repeated: cheap to make, each frame differs from the last.
frames=()
for i in $(seq 0 9); do
    convert -size 240x240 gradient:teal-white -fill black \
        -draw "rectangle $((i * 24)),0 $((i * 24 + 23)),239" "$work/f$i.gif"
    frames+=("$work/f$i.gif")
done
gifsicle --delay 4 --loop "${frames[@]}" -o "$work/ten.gif"
gifsicle "$work/ten.gif" $(for _ in $(seq 60); do printf '#0-9 '; done) -o "$work/600.gif"
gifsicle "$work/ten.gif" $(for _ in $(seq 60); do printf '#0-9 '; done) '#0' -o "$work/601.gif"
python3 "$here/serve_memory.py" "$build/src/shell/quipcanvas-cli" "$work/600.gif" "$work/601.gif"
