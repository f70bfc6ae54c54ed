#!/usr/bin/env bash
# Two captions on one picture, each dragged on its own with the real pointer: a press picks up
# the caption whose text it hits and moves only that one. The current caption's dashed frame shows
# on the screen, never in a copy.
source "$(dirname "$0")/e2e_lib.sh"

# "W H X Y": the bounding box of the pixels that differ between two pictures of one size, in the
# picture's coordinates. Against the bare picture, that is where a copy's captions lie.
changed() {
    convert "$1" "$2" -compose difference -composite -colorspace Gray -threshold 10% -trim \
        -format '%w %h %X %Y\n' info: | tr -d '+'
}
# The picture box as the screen shows it; it lies at (5, 16) in the client area, 379 × 384.
screen_of_box() {
    import -window root -crop "379x384+$((ox + 5))+$((oy + 16))" +repage "$1"
}
# Drags with the left button from the centre of the text at "W H X Y" (picture coordinates) by
# dx, dy.
drag_text() {
    local w=$1 h=$2 x=$3 y=$4 dx=$5 dy=$6
    local px=$((ox + 5 + x + w / 2)) py=$((oy + 16 + y + h / 2))
    xdotool mousemove "$px" "$py" mousedown 1
    xdotool mousemove $((px + dx / 2)) $((py + dy / 2))
    xdotool mousemove $((px + dx)) $((py + dy)) mouseup 1
}
expect() {
    [ "$2" = "$3" ] || fail "$1: '$2', expected '$3'"
}

convert -size 379x384 xc:white "$WORK/white.png"
start_app "$WORK/white.png"
xdotool windowfocus --sync "$WINDOW"
read -r ox oy < <(window_origin)

copy_to_file "$WORK/start.png"
read -r w1 h1 x1 y1 < <(changed "$WORK/white.png" "$WORK/start.png")
[ "$w1" -gt 50 ] || fail "no caption text in the copy ($w1 x $h1)"

# The first caption goes down, out of the middle where a new one starts.
drag_text "$w1" "$h1" "$x1" "$y1" 0 120
y1=$((y1 + 120))
copy_to_file "$WORK/one.png"
expect "the first caption after its drag" "$(changed "$WORK/white.png" "$WORK/one.png")" "$w1 $h1 $x1 $y1"

# Ctrl+Enter in the caption editor adds a second caption, centred on the picture.
click_in_window 490 50
xdotool key --clearmodifiers ctrl+Return
copy_to_file "$WORK/two.png"
read -r w2 h2 x2 y2 < <(changed "$WORK/one.png" "$WORK/two.png")
[ "$w2" -gt 50 ] && [ "$h2" -lt 60 ] || fail "the copy holds more than a new text: $w2 x $h2"
# The screen frames the new, current caption's whole box (336 × 168); the copy did not.
screen_of_box "$WORK/screen.png"
read -r fw fh _ _ < <(changed "$WORK/two.png" "$WORK/screen.png")
[ "$fw" -ge 300 ] && [ "$fh" -ge 150 ] || fail "no frame around the current caption on screen"

# The second caption moves alone...
drag_text "$w2" "$h2" "$x2" "$y2" 30 -100
copy_to_file "$WORK/three.png"
expect "the second caption after its drag" "$(changed "$WORK/one.png" "$WORK/three.png")" \
    "$w2 $h2 $((x2 + 30)) $((y2 - 100))"

# ...and then the first, picked up by its text although the second is now current.
drag_text "$w1" "$h1" "$x1" "$y1" -20 20
copy_to_file "$WORK/four.png"
expect "the first caption's second drag" "$(changed "$WORK/three.png" "$WORK/four.png")" \
    "$((w1 + 20)) $((h1 + 20)) $((x1 - 20)) $y1"
echo "two captions dragged independently; the current one's frame never in a copy"
