#!/usr/bin/env bash
# Dragging the picture out of the window: a drop target of another program receives image/png
# bytes equal to the copy's and a file of the meme in the cache folder; an animated picture
# delivers image/gif with every frame. Dropped back on the window, the drag changes nothing.
source "$(dirname "$0")/e2e_lib.sh"

CATCHER_PID=
trap '[ -n "$CATCHER_PID" ] && kill $CATCHER_PID 2>/dev/null; cleanup' EXIT
mkdir -p "$WORK/dropped"
"$QC_DROP_CATCHER" "$WORK/dropped" 900 100 &
CATCHER_PID=$!
wait_for 15 xdotool search --onlyvisible --name '^drop catcher$' || fail "no drop catcher appeared"

# Presses on the picture box (at 5, 16 in the client area) near its corner, away from the
# caption in the middle, and moves to a point of the screen in
# steps, as a hand does, then lets go.
drag_from_picture_to() {
    local ox oy
    read -r ox oy < <(window_origin)
    local fx=$((ox + 15)) fy=$((oy + 25))
    xdotool mousemove "$fx" "$fy" mousedown 1
    for step in $(seq 1 12); do
        xdotool mousemove $((fx + ($1 - fx) * step / 12)) $((fy + ($2 - fy) * step / 12))
        sleep 0.05
    done
    xdotool mouseup 1
}

dropped() { test -f "$WORK/dropped/formats"; }
# The local file the drop's first URL names.
dropped_file() {
    local url
    url=$(head -n 1 "$WORK/dropped/text_uri-list" | tr -d '\r' | sed 's|^file://||')
    printf '%b' "${url//%/\\x}"
}

# A still picture: the drop holds the copy's PNG bytes and a file of the same pixels.
convert -size 200x150 gradient:white-navy "$WORK/picture.png"
start_app "$WORK/picture.png"
xdotool windowfocus --sync "$WINDOW"
click_in_window 490 50
xdotool key ctrl+a BackSpace
xdotool type --delay 20 'drag me'
copy_to_file "$WORK/copied.png"

drag_from_picture_to 1000 200
wait_for 15 dropped || fail "nothing was dropped on the drop catcher"
grep -qx 'image/png' "$WORK/dropped/formats" || fail "no image/png among: $(cat "$WORK/dropped/formats")"
cmp -s "$WORK/dropped/image_png" "$WORK/copied.png" ||
    fail "the dropped PNG differs from the copied one"
file=$(dropped_file)
case "$file" in
    "$WORK"/home/.cache/quipcanvas/*.png) ;;
    *) fail "the dropped file '$file' is not a PNG in the cache folder" ;;
esac
differing=$(compare -metric AE "$file" "$WORK/copied.png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "the dropped file differs from the copy in $differing pixels"

# Back onto our own window, over the picture and over an edit box: nothing changes.
read -r ox oy < <(window_origin)
click_in_window 200 300
shot() { import -window root -crop "640x440+$ox+$oy" +repage "$1"; }
shot "$WORK/before.png"
drag_from_picture_to $((ox + 250)) $((oy + 250))
drag_from_picture_to $((ox + 490)) $((oy + 50))
# A copy afterwards is handled after any drop the window took; then the pointer goes back where
# it was, and the button loses its hover look.
copy_to_file "$WORK/copied_after.png"
cmp -s "$WORK/copied.png" "$WORK/copied_after.png" || fail "the picture changed after dropping the meme on it"
xdotool mousemove --window "$WINDOW" 200 300
unchanged() {
    shot "$WORK/after.png"
    [ "$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1)" = "0" ]
}
wait_for 5 unchanged || fail "dropping the meme on its own window changed $(compare -metric AE \
    "$WORK/before.png" "$WORK/after.png" null: 2>&1) pixels"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true

# An animation: the drop carries its GIF, every frame, and the GIF as a file.
convert -delay 10 -size 240x180 xc:red xc:green xc:blue -loop 0 "$WORK/animated.gif"
rm -rf "$WORK/dropped"/*
start_app "$WORK/animated.gif"
xdotool windowfocus --sync "$WINDOW"
drag_from_picture_to 1000 200
wait_for 30 dropped || fail "nothing was dropped on the drop catcher for the animation"
grep -qx 'image/gif' "$WORK/dropped/formats" || fail "no image/gif among: $(cat "$WORK/dropped/formats")"
frames=$(identify -format '%T,' "$WORK/dropped/image_gif")
[ "$frames" = "10,10,10," ] || fail "the dropped GIF has delays $frames, not three of 10"
file=$(dropped_file)
cmp -s "$file" "$WORK/dropped/image_gif" || fail "the dropped file '$file' is not the dropped GIF"
echo "the meme dragged out as PNG and as GIF; dropped back it changed nothing"
