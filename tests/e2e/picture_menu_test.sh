#!/usr/bin/env bash
# The right-click menu opens over the picture area; 打开图片… shows the file picked in the open
# dialog; 适应窗口 fits a 6000 × 4000 photo into the area as 384 × 256, its own proportions.
source "$(dirname "$0")/e2e_lib.sh"

convert -size 90x70 gradient:yellow-green "$WORK/small.png"
convert -size 6000x4000 xc:skyblue -fill navy -draw 'rectangle 0,0 3000,2000' "$WORK/photo.jpg"

start_app
xdotool windowfocus --sync "$WINDOW"
windows_shown() {
    xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l
}
menu_shown() {
    [ "$(windows_shown)" -ge 2 ]
}

# Right-clicks over the picture area and picks the `n`th enabled item by keyboard.
pick_from_menu() {
    local n=$1
    xdotool mousemove --window "$WINDOW" 100 100 click 3
    wait_for 10 menu_shown || fail "no menu opened over the picture area"
    for _ in $(seq "$n"); do xdotool key Down; done
    xdotool key Return
}

# The app's other visible window: the menu or the dialog.
other_window() {
    xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -vx "$WINDOW" | head -n 1
}

# Types a path into the open dialog once it shows, and presses Enter until it closes (a first
# Enter may only close the file-name completer).
choose_in_dialog() {
    wait_for 15 menu_shown || fail "no open dialog appeared"
    local dialog
    dialog=$(other_window)
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 10 "$1"
    local deadline=$((SECONDS + 10))
    while menu_shown; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the open dialog did not close"
        xdotool key Return
        sleep 0.3
    done
}

pick_from_menu 1
choose_in_dialog "$WORK/small.png"
copy_to_file "$WORK/clip.png"
[ "$(picture_size "$WORK/clip.png")" = "90 70" ] ||
    fail "box is $(picture_size "$WORK/clip.png") after opening, not 90 70"

xdotool windowfocus --sync "$WINDOW"
xdotool key --clearmodifiers ctrl+o
choose_in_dialog "$WORK/photo.jpg"
# With a picture on the clipboard every item is enabled: open, paste, fit.
xclip -selection clipboard -t image/png -i "$WORK/small.png"
pick_from_menu 3
copy_to_file "$WORK/clip.png"
[ "$(picture_size "$WORK/clip.png")" = "384 256" ] ||
    fail "适应窗口 gave a box of $(picture_size "$WORK/clip.png"), not 384 256"
echo "menu over the picture area; opened a picture; fitted a 6000x4000 photo as 384x256"
