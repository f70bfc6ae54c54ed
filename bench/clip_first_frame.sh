#!/usr/bin/env bash
# Opening a clip to its first frame, whole process: `quipcanvas-cli info` of a 10 s 720p H.264
# clip (opened, first frame decoded and converted, length printed) against `ffmpeg -frames:v 1`
# decoding the same frame. Prints median wall times (ms) and their ratio; the goal is 1.2 at
# most.
set -euo pipefail
build=$1; runs=${2:-21}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
clip=$work/clip.mp4
ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=1280x720:rate=30 -t 10 \
    -c:v libx264 -pix_fmt yuv420p "$clip"

source "$(dirname "$0")/median.sh"

ours=$(median_ms "$build/src/shell/quipcanvas-cli" info "$clip")
theirs=$(median_ms ffmpeg -nostdin -v error -i "$clip" -frames:v 1 -f null -)
awk -v o="$ours" -v t="$theirs" 'BEGIN {
    printf "10 s 720p H.264 to its first frame   quipcanvas-cli info %d ms   ffmpeg -frames:v 1 %d ms   ratio %.2f (goal 1.20)\n", o, t, o / t }'
