#!/usr/bin/env bash
# Captioning an animated GIF: `quipcanvas-cli render -o out.gif` against ImageMagick doing the
# same job (coalesce, annotate with the same caption, font and size, optimise), on a 40-frame
# 400×300 and a 120-frame 480×480 photographic GIF made by make_photo_gif.sh. Prints whole-
# process time and peak memory (best of RUNS), output size, and the mean PSNR of each output's
# frames against its own true-colour composite (the frames captioned without a palette).
# Needs the targets quipcanvas-cli, gif_psnr and gif_truecolour built.
#   gif_vs_imagemagick.sh [BUILD]
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
cli="$build/src/shell/quipcanvas-cli"
psnr="$build/bench/gif_psnr"
runs=${RUNS:-3}
for tool in convert /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
font=$(fc-match -f '%{file}' "Noto Sans CJK SC:bold")
work="$build/bench-gif"
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

caption="测试一下"
# 36 points at the offscreen screen's 96 dpi is 48 pixels, ImageMagick's 48 points at 72 dpi.
ours_style=(--caption "$caption" --font "Noto Sans CJK SC" --bold --size 36 --color '#FFFFFF'
            --at 20,200 --box 360x80)
magick_style=(-font "$font" -pointsize 48 -fill white -annotate +82+262 "$caption")

# Best whole-process "seconds kilobytes" of RUNS runs of a command.
measure() {
    local best_t="" best_m=""
    for ((r = 0; r < runs; r++)); do
        read -r t m < <(/usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1)
        if [ -z "$best_t" ] || awk -v a="$t" -v b="$best_t" 'BEGIN { exit !(a < b) }'; then
            best_t=$t
        fi
        if [ -z "$best_m" ] || [ "$m" -lt "$best_m" ]; then best_m=$m; fi
    done
    echo "$best_t $best_m"
}

printf '%-14s %-13s %10s %10s %11s %9s\n' file tool seconds "peak MB" "bytes" "PSNR dB"
for size in "400 300 40" "480 480 120"; do
    read -r w h n <<<"$size"
    in="$work/photo-${w}x${h}-${n}.gif"
    [ -s "$in" ] || bash "$here/make_photo_gif.sh" "$w" "$h" "$n" "$in"
    ours="$work/ours.gif" magick="$work/magick.gif"
    read -r ours_t ours_m < <(measure "$cli" render --picture "$in" "${ours_style[@]}" -o "$ours")
    read -r im_t im_m < <(measure convert "$in" -coalesce "${magick_style[@]}" -layers Optimize "$magick")

    # True-colour composites: the frames each program captioned before choosing a palette.
    "$build/bench/gif_truecolour" "$in" "$work/ours-ref.rgb" "$caption" "Noto Sans CJK SC" 36 \
        FFFFFF 360 80 20 200
    convert "$in" -coalesce "${magick_style[@]}" -depth 8 rgb:"$work/magick-ref.rgb"
    convert "$ours" -coalesce -depth 8 rgb:"$work/ours.rgb"
    convert "$magick" -coalesce -depth 8 rgb:"$work/magick.rgb"
    ours_p=$("$psnr" "$work/ours.rgb" "$work/ours-ref.rgb" "$w" "$h")
    im_p=$("$psnr" "$work/magick.rgb" "$work/magick-ref.rgb" "$w" "$h")

    name="${w}x${h}x${n}"
    printf '%-14s %-13s %10s %10.1f %11d %9s\n' "$name" quipcanvas "$ours_t" \
        "$(awk -v m="$ours_m" 'BEGIN { print m / 1024 }')" "$(stat -c %s "$ours")" "$ours_p"
    printf '%-14s %-13s %10s %10.1f %11d %9s\n' "$name" imagemagick "$im_t" \
        "$(awk -v m="$im_m" 'BEGIN { print m / 1024 }')" "$(stat -c %s "$magick")" "$im_p"
    awk -v t1="$ours_t" -v t2="$im_t" -v m1="$ours_m" -v m2="$im_m" -v p1="$ours_p" -v p2="$im_p" \
        'BEGIN { printf "%-14s time %.2f×, memory %.2f×, PSNR %+.1f dB\n", "", t1 / t2, m1 / m2, p1 - p2 }'
done
