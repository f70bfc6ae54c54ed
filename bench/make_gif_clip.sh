#!/usr/bin/env bash
# Makes one animated GIF input for bench/gif_size.sh from a test pattern (ffmpeg), a
# photographic pan (ImageMagick) or one of our templates shaken or zoomed. Deterministic.
#   make_gif_clip.sh KIND WIDTH HEIGHT SECONDS FPS OUT.gif
#   KIND: testsrc, testsrc2, mandelbrot, life, photo, shake:NN, zoom:NN (NN: template number)
set -euo pipefail
kind=$1 w=$2 h=$3 seconds=$4 fps=$5 out=$6
here=$(cd "$(dirname "$0")" && pwd)
frames=$(awk -v s="$seconds" -v f="$fps" 'BEGIN { print int(s * f + 0.5) }')
delay=$(awk -v f="$fps" 'BEGIN { print int(100 / f + 0.5) }')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Frames as PNGs into $work, then one GIF with the clip's delay; ImageMagick's own palette per
# frame keeps the input close to true colour.
assemble() {
    convert -delay "$delay" "$work"/f*.png -loop 0 "$out"
}

case $kind in
testsrc | testsrc2 | mandelbrot | life)
    src="$kind=size=${w}x${h}:rate=$fps"
    [ "$kind" = life ] && src="life=size=${w}x${h}:rate=$fps:mold=10:ratio=0.2:death_color=#204060:life_color=#f0c020"
    ffmpeg -v error -f lavfi -i "$src" -frames:v "$frames" "$work/f%04d.png"
    assemble
    ;;
photo)
    bash "$here/make_photo_gif.sh" "$w" "$h" "$frames" "$work/p.gif"
    convert "$work/p.gif" -coalesce -set delay "$delay" "$out"
    ;;
shake:* | zoom:*)
    template="$here/../assets/templates/${kind#*:}.jpg"
    convert "$template" -resize "$((w + 24))x$((h + 24))^" -gravity center \
        -extent "$((w + 24))x$((h + 24))" "$work/base.png"
    # One ImageMagick run for every frame: a process per frame costs more than the frames.
    args=()
    for ((i = 0; i < frames; i++)); do
        if [[ $kind == shake:* ]]; then
            args+=(\( mpr:base -crop "${w}x${h}+$(((i * 7) % 13))+$(((i * 5) % 11))" +repage \))
        else
            z=$(awk -v i="$i" -v n="$frames" 'BEGIN { print 100 + 30 * i / n }')
            args+=(\( mpr:base -resize "${z}%" -gravity center -crop "${w}x${h}+0+0" +repage \))
        fi
    done
    convert "$work/base.png" -write mpr:base +delete "${args[@]}" -set delay "$delay" \
        -loop 0 "$out"
;;
*)
    echo "make_gif_clip.sh: unknown kind $kind" >&2
    exit 2
    ;;
esac
