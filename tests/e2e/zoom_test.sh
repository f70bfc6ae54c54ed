#!/usr/bin/env bash
# An 800 × 600 photo, 适应窗口, 放大+ fifty times and 缩小- forty times: at every step the
# read-outs (read through the accessibility bus) show 4:3 within a pixel, growth stops below the
# 32627 cap, and the last copy has the size the read-outs give.
source "$(dirname "$0")/accessibility_bus.sh"
source "$(dirname "$0")/e2e_lib.sh"

convert -size 800x600 gradient:skyblue-navy "$WORK/photo.png"
start_app "$WORK/photo.png"
xdotool windowfocus --sync "$WINDOW"

wait_for 15 readouts_are "800 600" || fail "the read-outs say '$(readouts)', not 800 600"

# 适应窗口 from the right-click menu (with a picture on the clipboard every item is enabled).
xclip -selection clipboard -t image/png -i "$WORK/photo.png"
menu_shown() {
    [ "$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)" -ge 2 ]
}
xdotool mousemove --window "$WINDOW" 100 100 click 3
wait_for 10 menu_shown || fail "no menu opened over the picture area"
xdotool key Down Down Down Return
wait_for 10 readouts_are "384 288" || fail "适应窗口 gave '$(readouts)', not 384 288"

# Each click's size is awaited by what the proportions allow: the width (a step that changes
# nothing shows the same), then the height checked against 3/4 of it.
width=384
check_step() {
    local what=$1 size w h
    wait_for 10 width_changed_or_stopped || fail "$what: the read-outs stay at '$(readouts)'"
    size=$(readouts)
    w=${size% *} h=${size#* }
    [ "$w" -le 32627 ] || fail "$what: $w is wider than the cap"
    awk -v w="$w" -v h="$h" 'BEGIN{d = h - w * 3 / 4; exit !(d <= 1 && d >= -1)}' ||
        fail "$what: $w x $h is not 4:3 within a pixel"
    width=$w
}
# After the cap the width stays; otherwise it moves the way the button goes.
width_changed_or_stopped() {
    local w
    w=$(readouts | cut -d' ' -f1)
    [ -n "$w" ] && { [ "$w" != "$width" ] || [ "$stopped" = 1 ]; }
}
stopped=0
for i in $(seq 50); do
    # 384 × 1.1^46 is the last width under the cap.
    [ "$i" -gt 46 ] && stopped=1
    click_in_window 185 428
    check_step "放大+ $i"
done
[ "$width" -gt 29000 ] || fail "fifty steps in reached only $width"
stopped=0
for i in $(seq 40); do
    click_in_window 319 428
    check_step "缩小- $i"
done

copy_to_file "$WORK/clip.png"
[ "$(picture_size "$WORK/clip.png")" = "$(readouts)" ] ||
    fail "the copy is $(picture_size "$WORK/clip.png"), the read-outs say $(readouts)"
echo "800x600: fit, fifty steps in and forty out keep 4:3 within a pixel; the copy agrees"
