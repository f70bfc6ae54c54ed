#!/usr/bin/env bash
# Start-up to the first painted window with 1,000 pictures in the user's template folder against
# an empty folder, in the same run and alternating, so both see the same machine. The folder is
# read after the first paint, so the two should not differ. Prints medians (ms).
set -euo pipefail
build=$1; runs=${2:-15}
program="$build/quipcanvas"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty/quipcanvas/templates" "$work/full/quipcanvas/templates"
full="$work/full/quipcanvas/templates"
# Small pictures of three formats, like a personal stock of reaction pictures.
convert -size 240x240 gradient:orange-purple "$work/a.jpg"
convert -size 200x180 plasma:fractal -seed 1 "$work/b.png"
convert -size 160x160 gradient:red-blue gradient:blue-green -delay 10 "$work/c.gif"
for i in $(seq 1 1000); do
    case $((i % 3)) in
        0) cp "$work/a.jpg" "$full/表情 $i.jpg" ;;
        1) cp "$work/b.png" "$full/熊猫头 $i.png" ;;
        2) cp "$work/c.gif" "$full/reaction $i.gif" ;;
    esac
done

once_ms() {  # data-home
    local start end
    start=$(date +%s%N)
    XDG_DATA_HOME=$1 QC_QUIT_ON_FIRST_PAINT=1 "$program" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() {  # label
    local empty=() filled=()
    for _ in $(seq "$runs"); do
        empty+=("$(once_ms "$work/empty")")
        filled+=("$(once_ms "$work/full")")
    done
    local e f
    e=$(printf '%s\n' "${empty[@]}" | median)
    f=$(printf '%s\n' "${filled[@]}" | median)
    awk -v l="$1" -v e="$e" -v f="$f" \
        'BEGIN {printf "%-8s empty folder %4d ms   1000 templates %4d ms   difference %+d ms\n", l, e, f, f - e}'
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
