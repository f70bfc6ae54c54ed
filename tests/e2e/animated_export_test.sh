#!/usr/bin/env bash
# A several-frame GIF made by ImageMagick, dropped on the picture box and captioned: 保存到桌面
# writes a ".gif" on the desktop with the source's frames and delays, and after 复制图片 the
# clipboard offers image/gif whose bytes decode to the same animation.
source "$(dirname "$0")/e2e_lib.sh"

convert -delay 7 -size 120x80 gradient:red-blue \
    \( -delay 12 -dispose Background -size 40x20 xc:green -repage +5+6 \) \
    \( -delay 3 -dispose Previous -size 30x30 xc:yellow -repage +60+30 \) \
    \( -delay 20 -size 120x80 gradient:white-black \) -loop 0 "$WORK/source.gif"
want=$(identify -format '%T,' "$WORK/source.gif")

start_app
"$QC_DRAG_SOURCE" "$WORK/source.gif" 900 100 &
SOURCE_PID=$!
trap 'kill $SOURCE_PID 2>/dev/null || true; cleanup' EXIT
wait_for 15 xdotool search --onlyvisible --name '^drag source$' || fail "no drag source appeared"
read -r x y < <(window_origin)
xdotool mousemove 950 150 mousedown 1
for step in $(seq 1 10); do
    xdotool mousemove $((950 + (x + 60 - 950) * step / 10)) $((150 + (y + 50 - 150) * step / 10))
    sleep 0.05
done
xdotool mouseup 1

xdotool windowfocus --sync "$WINDOW"
# A caption, typed as a user would.
click_in_window 490 50
xdotool key ctrl+a BackSpace
xdotool type --delay 20 'hello'

saved_gif() { ls "$WORK"/home/*.gif 2>/dev/null | head -n 1; }
# Until the drop has landed the box shows a still template, which saves a JPEG.
deadline=$((SECONDS + 20))
until [ -n "$(saved_gif)" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no .gif on the desktop after 保存到桌面"
    click_in_window 568 417  # 保存到桌面
    wait_for 3 test -n "$(saved_gif)" || true
    sleep 0.5
done
wait_for 10 test -z "$(ls -A "$WORK"/home/.quipcanvas-* 2>/dev/null)" || fail "a temporary file stayed"
got=$(identify -format '%T,' "$(saved_gif)")
[ "$got" = "$want" ] || fail "saved delays $got, the source's $want"

xclip -selection clipboard -i /dev/null
click_in_window 457 417  # 复制图片
clipboard_has_gif() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx 'image/gif'; }
wait_for 20 clipboard_has_gif || fail "the clipboard offers no image/gif after 复制图片"
xclip -selection clipboard -t image/gif -o >"$WORK/copied.gif"
got=$(identify -format '%T,' "$WORK/copied.gif")
[ "$got" = "$want" ] || fail "copied delays $got, the source's $want"
xclip -selection clipboard -t TARGETS -o | grep -qx 'text/uri-list' || fail "no text/uri-list"
echo "saved and copied the animation with its ${want//[^,]/} frames"
