#!/usr/bin/env bash
# Memory while playing a long clip: a 60 s 1080p H.264 clip read frame by frame must stay near
# the file's size plus a few frames, never the whole clip decoded (1800 frames would be 15 GB).
# Prints frames, speed and the peak resident memory; the goal is 150 MB at most (not met yet: the
# whole file is held in memory, 116 MB here, so reading it from disk is the next step).
set -euo pipefail
build=$1
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
clip=$work/clip.mp4
ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=1920x1080:rate=30 -t 60 \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$clip"
echo "clip: $(( $(stat -c %s "$clip") / 1000000 )) MB"
/usr/bin/time -f "peak memory %M KB" "$build/bench/clip_playthrough" "$clip"
