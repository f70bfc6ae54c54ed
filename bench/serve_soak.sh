#!/usr/bin/env bash
# `quipcanvas-cli serve --workers 2` under a steady mix of requests for SOAK_SECONDS (10 minutes
# unless given): PNG, a GIF from an animated template and from an upload, JPEG, malformed JSON, an
# unknown template and a multipart render with a face (an avatar part). Samples the server's VmRSS
# every 5 s and prints it after the first minute (a sixth of the run when it is shorter than 2
# minutes) and at the end with the growth between (meant to stay within 10 %), then the crashes:
# 0 when the process is alive and /health answers at the end.
#   SOAK_SECONDS=600 serve_soak.sh BUILD_DIR
#
# A 4xx for a bad request is the right answer and counts as such; failures are 5xx, lost
# connections and a good request answered with anything but its picture. The face goes into the
# first template /templates lists with a face slot; a server that lists none is expected to refuse
# it with a 4xx.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/serve_setup.sh" convert gifsicle

mkdir "$work/templates"
convert -size 400x400 gradient:skyblue-navy -fill orange -draw "circle 200,200 200,120" \
    "$work/templates/pic400.png"
# 24 frames of a dot going round, so every frame differs from the one before.
frames=()
for i in $(seq 0 23); do
    x=$((80 + 50 * (i % 6 - 3))); y=$((80 + 40 * (i / 6 - 2)))
    convert -size 160x160 xc:white -fill red -draw "circle $x,$y $((x + 12)),$y" "$work/f$i.gif"
    frames+=("$work/f$i.gif")
done
gifsicle --delay 5 --loop "${frames[@]}" -o "$work/templates/anim.gif"
convert -size 200x200 radial-gradient:yellow-brown "$work/avatar.png"
python3 "$here/serve_soak.py" "$build/src/shell/quipcanvas-cli" "$work/templates" \
    "$work/templates/anim.gif" "$work/avatar.png" "${SOAK_SECONDS:-600}"
