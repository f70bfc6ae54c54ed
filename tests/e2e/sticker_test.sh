#!/usr/bin/env bash
# A picture another program put on the clipboard becomes a sticker with Ctrl+Shift+V; dragged by
# its middle it follows the pointer, dragged by a corner handle it grows keeping its proportions,
# and the copy holds it where it was left, without the frame and handles drawn around it.
source "$(dirname "$0")/accessibility_bus.sh"
source "$(dirname "$0")/e2e_lib.sh"

convert -size 379x384 xc:navy "$WORK/picture.png"
convert -size 100x80 xc:red "$WORK/sticker.png"
start_app "$WORK/picture.png"
xdotool windowfocus --sync "$WINDOW"
wait_for 15 readouts_are "379 384" || fail "the picture did not open"
read -r ox oy < <(window_origin)

# "W H X Y" of the red in the copied meme, in the box's pixels.
sticker_in_copy() {
    copy_to_file "$WORK/clip.png"
    convert "$WORK/clip.png" -fuzz 20% -fill black +opaque red -fill white -opaque red \
        -trim -format '%w %h %X %Y\n' info: | tr -d '+'
}

xclip -selection clipboard -t image/png -i "$WORK/sticker.png"
click_in_window 100 100
xdotool key --clearmodifiers ctrl+shift+v
sticker_shown() { [ "$(sticker_in_copy)" != "$before" ]; }
before="1 1 0 0"  # what -trim reports for a copy with no red at all
wait_for 15 sticker_shown || fail "no sticker after Ctrl+Shift+V"
read -r w0 h0 x0 y0 < <(sticker_in_copy)
# Placed in the middle of the picture at its own size, since it fits in half of the picture.
[ "$w0 $h0" = "100 80" ] || fail "the new sticker is $w0 x $h0, not 100 x 80"
[ $((2 * x0 + w0 - 379)) -le 1 ] && [ $((2 * x0 + w0 - 379)) -ge -1 ] &&
    [ $((2 * y0 + h0 - 384)) -le 1 ] && [ $((2 * y0 + h0 - 384)) -ge -1 ] ||
    fail "the new sticker at ($x0, $y0) is not centred"

# Drag by its middle: 50 right, 40 down, in several steps as a hand would.
cx=$((ox + 5 + x0 + w0 / 2)) cy=$((oy + 16 + y0 + h0 / 2))
xdotool mousemove "$cx" "$cy" mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $((cx + 10 * step)) $((cy + 8 * step)); done
xdotool mouseup 1
moved="$w0 $h0 $((x0 + 50)) $((y0 + 40))"
sticker_moved() { [ "$(sticker_in_copy)" = "$moved" ]; }
wait_for 10 sticker_moved || fail "the dragged sticker is at '$(sticker_in_copy)', not '$moved'"

# Drag the bottom-right handle 30 to the right: the sticker grows from its top-left corner and
# keeps 5:4.
hx=$((ox + 5 + x0 + 50 + w0 - 1)) hy=$((oy + 16 + y0 + 40 + h0 - 1))
xdotool mousemove "$hx" "$hy" mousedown 1
for step in 1 2 3; do xdotool mousemove $((hx + 10 * step)) $((hy + 8 * step)); done
xdotool mouseup 1
grown() {
    read -r w1 h1 x1 y1 < <(sticker_in_copy)
    [ "$w1" -ge $((w0 + 25)) ] && [ "$w1" -le $((w0 + 35)) ] && [ "$h1" -gt "$h0" ] &&
        [ $((w1 * 80)) -ge $(((h1 - 2) * 100)) ] && [ $((w1 * 80)) -le $(((h1 + 2) * 100)) ] &&
        [ "$x1" -eq $((x0 + 50)) ] && [ "$y1" -eq $((y0 + 40)) ]
}
wait_for 10 grown || fail "after the corner drag the sticker is '$(sticker_in_copy)'"

# The frame and the handles stay on the screen: the strip above the sticker, where the turn
# handle and its line are drawn, and the corners' surroundings are the bare picture.
read -r w1 h1 x1 y1 < <(sticker_in_copy)
bare() {
    [ "$(convert "$WORK/clip.png" -crop "$1" +repage -fuzz 3% -fill black -opaque navy \
        -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = "0" ] ||
        fail "the copy holds more than the picture in $1"
}
bare "$((w1 + 16))x30+$((x1 - 8))+$((y1 - 30))"
bare "8x$((h1 + 16))+$((x1 + w1))+$((y1 - 8))"
echo "the pasted sticker followed the pointer, grew by its corner to $w1 x $h1 at ($x1, $y1) and went out with the copy"
