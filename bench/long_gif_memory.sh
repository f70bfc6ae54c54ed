#!/usr/bin/env bash
# Peak memory of `quipcanvas-cli render -o out.gif` over a 100- and a 300-frame animation of
# 1000 × 1000 (more pixels than a whole-file read keeps), with the frames each output holds.
#   long_gif_memory.sh BUILD_DIR
set -euo pipefail
cli=$1/src/shell/quipcanvas-cli
for tool in convert gifsicle /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# Two solid frames repeated: cheap to make, and every frame still differs from the last.
convert -size 1000x1000 xc:red xc:blue -delay 4 "$work/two.gif"
printf '%-8s %14s %10s %8s\n' frames "peak memory KB" "output KB" written
for n in 100 300; do
    gifsicle "$work/two.gif" $(for _ in $(seq $((n / 2))); do printf "#0-1 "; done) \
        -o "$work/in$n.gif"
    kb=$(/usr/bin/time -f "%M" "$cli" render --picture "$work/in$n.gif" --caption "测试一下" \
        -o "$work/out$n.gif" 2>&1 >/dev/null | tail -1)
    written=$(gifsicle --info "$work/out$n.gif" | awk 'NR == 1 {print $3}')
    printf '%-8s %14d %10d %8s\n' "$n" "$kb" $(($(stat -c %s "$work/out$n.gif") / 1024)) "$written"
done
