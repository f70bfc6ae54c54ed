#!/usr/bin/env bash
# Runs every benchmark program of the build folder and prints its figures, then the whole-process
# ones. The service's soak runs 2 minutes here unless SOAK_SECONDS says otherwise.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$b"
done
echo "== quipcanvas-cli render, whole process"
bash "$here/cli_render.sh" "$build"
echo "== a video clip to its first frame, against ffmpeg"
bash "$here/clip_first_frame.sh" "$build"
echo "== memory of a 60 s 1080p clip played through"
bash "$here/clip_memory.sh" "$build"
echo "== start-up"
bash "$here/startup.sh" "$build"
echo "== start-up with 1000 user templates"
bash "$here/user_templates_startup.sh" "$build"
echo "== animated GIF captioning against ImageMagick"
bash "$here/gif_vs_imagemagick.sh" "$build"
echo "== GIF size and look against other encoders, and the fit to chat limits"
bash "$here/gif_size.sh" "$build"
echo "== memory of a long animated GIF render"
bash "$here/long_gif_memory.sh" "$build"
echo "== serve under 32 clients, against one render process a request"
bash "$here/serve_load.sh" "$build"
echo "== serve under a mix of requests, its memory over time"
SOAK_SECONDS=${SOAK_SECONDS:-120} bash "$here/serve_soak.sh" "$build"
echo "== serve's memory around a 600-frame GIF upload"
bash "$here/serve_memory.sh" "$build"
