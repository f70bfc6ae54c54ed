#!/usr/bin/env bash
# GIF size against look: `quipcanvas-cli render -o out.gif` at its default quality against
# ImageMagick (-layers Optimize), ffmpeg (palettegen/paletteuse, stats_mode=diff,
# diff_mode=rectangle), gifsicle -O3 --lossy=30 and gifski (default quality) on captioned
# clips, then the fit to the 微信表情 (1 MB) and QQ (2 MB) limits on a set of inputs.
# Every encoder gets the same true-colour captioned frames (gif_truecolour) and is measured
# against them: bytes, SSIM and PSNR (ffmpeg's filters), seconds.
#   gif_size.sh [BUILD] [table|fit|all]
# Needs quipcanvas-cli and gif_truecolour built, ImageMagick and ffmpeg
# (scripts/install-deps.sh --bench); gifski comes from npm into the work folder.
set -euo pipefail
build=${1:-build}
what=${2:-all}
here=$(cd "$(dirname "$0")" && pwd)
cli="$build/src/shell/quipcanvas-cli"
truecolour="$build/bench/gif_truecolour"
for tool in convert ffmpeg /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
work="$build/bench-gif-size"
mkdir -p "$work/clips"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

gifski=""
if command -v npm >/dev/null; then
    [ -x "$work/npm/node_modules/gifski/bin/debian/gifski" ] ||
        npm install --silent --no-audit --no-fund --prefix "$work/npm" gifski >/dev/null 2>&1 || true
    [ -x "$work/npm/node_modules/gifski/bin/debian/gifski" ] &&
        gifski="$work/npm/node_modules/gifski/bin/debian/gifski"
fi
[ -n "$gifski" ] || echo "note: gifski is missing (npm install gifski failed), its rows are left out"
command -v gifsicle >/dev/null || echo "note: gifsicle is missing, its rows are left out"

caption="测试一下"
face="Noto Sans CJK SC"

# The caption's style, scaled to the clip: a white caption box near the bottom.
style() {
    local w=$1 h=$2
    local points=$((h / 9 < 12 ? 12 : h / 9))
    local bw=$((w * 3 / 4)) bh=$((points * 2))
    [ "$bw" -gt 500 ] && bw=500
    echo "$points $bw $bh $((w / 8)) $((h - bh - h / 12))"
}

clip() { # NAME KIND W H SECONDS FPS
    local in="$work/clips/$1.gif"
    [ -s "$in" ] || bash "$here/make_gif_clip.sh" "$2" "$3" "$4" "$5" "$6" "$in"
    echo "$in"
}

# "seconds" of a command, its output discarded.
seconds() {
    /usr/bin/time -f "%e" "$@" 2>&1 >/dev/null | tail -1
}

# "SSIM PSNR" of a GIF's frames against the raw true-colour frames.
look() {
    local gif=$1 ref=$2 w=$3 h=$4
    convert "$gif" -coalesce -depth 8 rgb:"$gif.rgb"
    if [ "$(stat -c %s "$gif.rgb")" != "$(stat -c %s "$ref")" ]; then
        echo "frames? frames?"
        return
    fi
    local raw=(-f rawvideo -pix_fmt rgb24 -s "${w}x${h}")
    local ssim psnr
    ssim=$(ffmpeg -v info -nostats "${raw[@]}" -i "$gif.rgb" "${raw[@]}" -i "$ref" \
        -lavfi ssim -f null - 2>&1 | sed -n 's/.*All:\([0-9.]*\).*/\1/p' | tail -1)
    psnr=$(ffmpeg -v info -nostats "${raw[@]}" -i "$gif.rgb" "${raw[@]}" -i "$ref" \
        -lavfi psnr -f null - 2>&1 | sed -n 's/.*average:\([0-9.inf]*\).*/\1/p' | tail -1)
    rm -f "$gif.rgb"
    echo "$ssim $psnr"
}

row() { # CLIP ENCODER FILE SECONDS REF W H
    read -r s p < <(look "$3" "$5" "$6" "$7")
    printf '%-22s %-12s %9d %7s %7s %7s\n' "$1" "$2" "$(stat -c %s "$3")" "$s" "$p" "$4"
}

table() {
    printf '%-22s %-12s %9s %7s %7s %7s\n' clip encoder bytes SSIM PSNR seconds
    local row
    for row in "shake27 shake:27 240 240 2 12" "shake05 shake:05 240 240 2 12" \
        "zoom31 zoom:31 320 240 2 15" "photo photo 320 240 2 12" \
        "testsrc testsrc 320 240 2 15" "testsrc2 testsrc2 320 240 2 15" \
        "life life 240 240 3 10" "mandel mandelbrot 240 240 2 10"; do
        read -r name kind w h secs fps <<<"$row"
        [ -n "${CLIPS:-}" ] && [[ " $CLIPS " != *" $name "* ]] && continue
        local in
        in=$(clip "$name" "$kind" "$w" "$h" "$secs" "$fps")
        read -r points bw bh x y < <(style "$w" "$h")
        local d="$work/$name"
        mkdir -p "$d"
        "$truecolour" "$in" "$d/ref.rgb" "$caption" "$face" "$points" FFFFFF "$bw" "$bh" "$x" "$y"
        rm -f "$d"/f*.png
        convert -size "${w}x${h}" -depth 8 rgb:"$d/ref.rgb" "$d/f%04d.png"
        local delay
        delay=$(convert "$in" -format '%T\n' info: | head -1)
        local t
        t=$(seconds "$cli" render --picture "$in" --caption "$caption" --font "$face" \
            --size "$points" --color '#FFFFFF' --at "$x,$y" --box "${bw}x${bh}" -o "$d/ours.gif")
        row "$name ${w}x${h}" quipcanvas "$d/ours.gif" "$t" "$d/ref.rgb" "$w" "$h"
        t=$(seconds convert -delay "$delay" "$d"/f*.png -loop 0 -layers Optimize "$d/im.gif")
        row "$name ${w}x${h}" imagemagick "$d/im.gif" "$t" "$d/ref.rgb" "$w" "$h"
        t=$(seconds ffmpeg -v error -y -framerate "$((100 / delay))" -i "$d/f%04d.png" -lavfi \
            "split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=diff_mode=rectangle" \
            "$d/ff.gif")
        row "$name ${w}x${h}" ffmpeg "$d/ff.gif" "$t" "$d/ref.rgb" "$w" "$h"
        if command -v gifsicle >/dev/null; then
            convert -delay "$delay" "$d"/f*.png -loop 0 "$d/plain.gif"
            t=$(seconds gifsicle -O3 --lossy=30 "$d/plain.gif" -o "$d/gs.gif")
            row "$name ${w}x${h}" gifsicle "$d/gs.gif" "$t" "$d/ref.rgb" "$w" "$h"
        fi
        if [ -n "$gifski" ]; then
            t=$(seconds "$gifski" --fps "$((100 / delay))" -o "$d/gk.gif" "$d"/f*.png)
            row "$name ${w}x${h}" gifski "$d/gk.gif" "$t" "$d/ref.rgb" "$w" "$h"
        fi
    done
}

# Sum of a GIF's delays in hundredths, and its first delay.
duration() {
    identify -format '%T\n' "$1" | awk '{ t += $1; if (NR == 1) f = $1 } END { print t, f }'
}

fit() {
    printf '\n%-30s %8s %9s %7s %-38s %7s %s\n' input limit bytes encodes chosen seconds check
    local row encodes=() failures=0
    for row in "ts-320 testsrc 320 240 2 15" "ts2-480 testsrc2 480 360 4 25" \
        "ts2-720 testsrc2 720 540 3 30" "ts-640 testsrc 640 480 8 10" \
        "mandel-240 mandelbrot 240 240 5 10" "mandel-480 mandelbrot 480 480 3 20" \
        "mandel-360 mandelbrot 360 240 10 10" "life-320 life 320 320 6 15" \
        "life-640 life 640 480 10 10" "life-240 life 240 240 3 30" \
        "photo-240x60 photo 240 240 3 20" "photo-400 photo 400 300 4 12" \
        "photo-720 photo 720 480 2 25" "photo-320 photo 320 320 1 30" \
        "shake27-240 shake:27 240 240 2 12" "shake05-400 shake:05 400 400 3 15" \
        "shake20-720 shake:20 720 720 1 30" "shake14-300 shake:14 300 300 5 24" \
        "zoom31-320 zoom:31 320 240 2 15" "zoom12-600 zoom:12 600 450 4 10" \
        "zoom33-480 zoom:33 480 360 6 20"; do
        read -r name kind w h secs fps <<<"$row"
        [ -n "${CLIPS:-}" ] && [[ " $CLIPS " != *" $name "* ]] && continue
        local in
        in=$(clip "$name" "$kind" "$w" "$h" "$secs" "$fps")
        read -r points bw bh x y < <(style "$w" "$h")
        read -r want frame < <(duration "$in")
        local limit
        for limit in 1000000 2000000; do
            local out="$work/fit-$name-$limit.gif" said t
            rm -f "$out"
            t=$( { /usr/bin/time -f "%e" "$cli" render --picture "$in" --caption "$caption" \
                --font "$face" --size "$points" --color '#FFFFFF' --at "$x,$y" \
                --box "${bw}x${bh}" --max-bytes "$limit" -o "$out" >"$work/said" 2>"$work/time"; } \
                2>&1; tail -1 "$work/time")
            said=$(cat "$work/said")
            local bytes=0 n="-" check="ok" chosen
            [ -s "$out" ] && bytes=$(stat -c %s "$out")
            n=$(sed -n 's/.*(\([0-9]*\) encodes).*/\1/p' <<<"$said")
            chosen=$(sed -n 's/^[^:]*: [0-9]* bytes, \(.*\) (.*/\1/p' <<<"$said")
            if [ ! -s "$out" ] || [ "$bytes" -gt "$limit" ]; then
                check="FAILED: not written within the limit"
            elif ! identify "$out" >/dev/null 2>&1; then
                check="FAILED: ImageMagick cannot read it"
            else
                read -r got _ < <(duration "$out")
                if [ $((got > want ? got - want : want - got)) -gt "$frame" ]; then
                    check="FAILED: lasts $got, source $want"
                fi
            fi
            [ "$check" = ok ] || failures=$((failures + 1))
            [ -n "$n" ] && encodes+=("$n")
            printf '%-30s %8d %9d %7s %-38s %7s %s\n' "$name ${w}x${h} ${secs}s ${fps}fps" \
                "$limit" "$bytes" "${n:--}" "${chosen:--}" "$t" "$check"
        done
    done
    if [ ${#encodes[@]} -gt 0 ]; then
        printf 'median full encodes per fit: %s; outputs failing a check: %d\n' \
            "$(printf '%s\n' "${encodes[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')" \
            "$failures"
    fi
}

case $what in
table) table ;;
fit) fit ;;
*) table && fit ;;
esac
