#!/usr/bin/env bash
# Makes a photographic-looking animated GIF with ImageMagick: a textured colour field under a
# template picture, panned and zoomed across the frames. Deterministic for a given size.
#   make_photo_gif.sh WIDTH HEIGHT FRAMES OUT.gif
set -euo pipefail
w=$1 h=$2 frames=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
template="$here/../assets/templates/27.jpg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -seed 11 -size 1200x960 plasma:fractal -blur 0x1.2 \
    \( "$template" -resize 900x900 \) -gravity center -compose softlight -composite \
    -depth 8 "$work/base.png"

# Each frame crops a window that drifts right and down while it shrinks (a slow zoom in).
args=()
for ((i = 0; i < frames; i++)); do
    read -r cw ch x y < <(awk -v i="$i" -v n="$frames" -v w="$w" -v h="$h" 'BEGIN {
        z = 1 + 0.6 * i / n; s = 1.6 / z;
        cw = int(w * s); ch = int(h * s);
        x = int((1200 - cw) * (0.1 + 0.8 * i / n)); y = int((960 - ch) * (0.2 + 0.5 * i / n));
        print cw, ch, x, y }')
    args+=(\( mpr:base -crop "${cw}x${ch}+${x}+${y}" +repage -resize "${w}x${h}!" \))
done
convert "$work/base.png" -write mpr:base +delete "${args[@]}" \
    -set delay 8 -loop 0 "$out"
