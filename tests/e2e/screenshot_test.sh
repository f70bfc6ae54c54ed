#!/usr/bin/env bash
# 截图… from the picture area's menu: the window hides, a rectangle dragged over a known picture
# on the screen becomes the picture (an undo step, as a paste is), and Esc brings the window
# back with its picture unchanged.
source "$(dirname "$0")/e2e_lib.sh"

PATTERN_PID=
trap '[ -n "$PATTERN_PID" ] && kill $PATTERN_PID 2>/dev/null; cleanup' EXIT
# Below the window, which lies centred on the 1280 × 1024 screen.
convert -size 300x200 gradient:red-blue -fill yellow -draw 'rectangle 60,50 120,90' \
    -fill black -draw 'circle 200,120 200,160' -depth 8 "$WORK/pattern.png"
"$QC_PICTURE_WINDOW" "$WORK/pattern.png" 20 790 &
PATTERN_PID=$!
wait_for 15 xdotool search --onlyvisible --name '^test picture$' || fail "no test picture appeared"

convert -size 100x80 gradient:white-green "$WORK/start.png"
start_app "$WORK/start.png"
xdotool windowfocus --sync "$WINDOW"
# No caption text, so the copy holds the picture alone.
click_in_window 490 50
xdotool key ctrl+a BackSpace

main_shown() { xdotool search --onlyvisible --name '^Quipcanvas$'; }
picker_shown() { xdotool search --onlyvisible --name '^截图$'; }
# With a picture shown and one on the clipboard every item is enabled, 截图… the fifth.
start_screenshot() {
    xclip -selection clipboard -t image/png -i "$WORK/start.png"
    xdotool mousemove --window "$WINDOW" 300 300 click 3
    wait_for 10 test "$(xdotool search --onlyvisible --pid "$APP_PID" | wc -l)" -ge 2 ||
        fail "no menu opened over the picture area"
    xdotool key Down Down Down Down Down Return
    wait_for 10 picker_shown || fail "no screen to drag a rectangle on appeared"
    main_shown && fail "the window stayed on the screen"
    true
}

# From 50, 40 of the picture to 250, 160: 200 × 120 pixels.
start_screenshot
xdotool mousemove 70 830 mousedown 1
for step in $(seq 1 5); do
    xdotool mousemove $((70 + 40 * step)) $((830 + 24 * step))
    sleep 0.05
done
xdotool mouseup 1
wait_for 10 main_shown || fail "the window did not come back"
convert "$WORK/pattern.png" -crop 200x120+50+40 +repage "$WORK/region.png"
xdotool windowfocus --sync "$WINDOW"
copy_to_file "$WORK/clip.png"
[ "$(picture_size "$WORK/clip.png")" = "200 120" ] ||
    fail "the picture is $(picture_size "$WORK/clip.png"), not the 200 120 dragged"
differing=$(compare -metric AE "$WORK/clip.png" "$WORK/region.png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "$differing pixels differ from the dragged region"

# Esc: nothing taken, the window back as it was.
start_screenshot
xdotool key Escape
wait_for 10 main_shown || fail "the window did not come back after Esc"
picker_shown && fail "the screen to drag on stayed after Esc"
xdotool windowfocus --sync "$WINDOW"
copy_to_file "$WORK/after_escape.png"
cmp -s "$WORK/clip.png" "$WORK/after_escape.png" || fail "Esc changed the picture"

# Undo takes the screenshot back, as it would a paste.
click_in_window 300 300
xdotool key ctrl+z
copy_to_file "$WORK/undone.png"
[ "$(picture_size "$WORK/undone.png")" = "100 80" ] ||
    fail "after undo the picture is $(picture_size "$WORK/undone.png"), not the 100 80 before"
echo "a dragged rectangle of the screen became the picture; Esc changed nothing; undo took it back"
