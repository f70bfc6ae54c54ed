#!/usr/bin/env bash
# Memory of `quipcanvas-cli render -o out.gif` does not grow with the number of frames: peak
# memory on a 20-frame and a 400-frame GIF of the same size differ by less than the output.
#   gif_memory_test.sh CLI MAKE_PHOTO_GIF
set -euo pipefail
cli=$1 make_gif=$2
source "$(dirname "$0")/../e2e/require_tools.sh"
require_tools convert gifsicle /usr/bin/time
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work

bash "$make_gif" 240 180 20 "$work/in20.gif"
# The same 20 frames twenty times over: 400 frames of the same size.
gifsicle "$work/in20.gif" $(for _ in $(seq 20); do printf "#0-19 "; done) -o "$work/in400.gif"

peak() {
    /usr/bin/time -f "%M" "$cli" render --picture "$1" --caption "测试一下" --size 24 \
        --color '#FFFFFF' --at 20,100 --box 200x60 -o "$2" 2>&1 >/dev/null | tail -1
}
m20=$(peak "$work/in20.gif" "$work/out20.gif")
m400=$(peak "$work/in400.gif" "$work/out400.gif")
s20=$(stat -c %s "$work/out20.gif")
s400=$(stat -c %s "$work/out400.gif")
frames=$(gifsicle --info "$work/out400.gif" | awk 'NR == 1 {print $3}')

printf '%-8s %14s %14s\n' frames "peak memory KB" "output KB"
printf '%-8s %14d %14d\n' 20 "$m20" $((s20 / 1024)) 400 "$m400" $((s400 / 1024))
[ "$frames" = 400 ] || { echo "FAIL: the output holds $frames frames, not 400"; exit 1; }
growth=$(((m400 - m20) * 1024))
if [ "$growth" -ge "$s400" ]; then
    echo "FAIL: memory grew by $growth bytes, not less than the output's $s400"
    exit 1
fi
echo "memory grew by $((growth / 1024)) KB for 380 more frames; the output is $((s400 / 1024)) KB"
