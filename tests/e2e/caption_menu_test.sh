#!/usr/bin/env bash
# A right click over the caption's text opens the caption's own menu: 描边 there outlines the
# copied caption, and the same item, now checked, takes the outline off again. Shift+F10 in the
# caption editor opens it too, and Ctrl+Z outside the editor undoes what it did.
source "$(dirname "$0")/e2e_lib.sh"

convert -size 379x384 xc:gray50 "$WORK/grey.png"
start_app "$WORK/grey.png"
xdotool windowfocus --sync "$WINDOW"
windows_shown() {
    xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l
}
menu_shown() {
    [ "$(windows_shown)" -ge 2 ]
}
menu_gone() {
    [ "$(windows_shown)" -lt 2 ]
}
same_picture() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]
}
# Picks the menu's first item, 描边, once the menu shows.
toggle_outline() {
    wait_for 10 menu_shown || fail "no menu opened ($1)"
    xdotool key Down Return
    wait_for 10 menu_gone || fail "the menu stayed open ($1)"
}

copy_to_file "$WORK/plain.png"

# The caption's text is centred along the top of its box at (32, 216), 336 × 168.
xdotool mousemove --window "$WINDOW" 200 226 click 3
toggle_outline "right click over the caption's text"
copy_to_file "$WORK/outlined.png"
same_picture "$WORK/plain.png" "$WORK/outlined.png" && fail "描边 left the caption as it was"
# Black text on grey: its first outline is white, which lightens pixels around the glyphs.
[ "$(convert "$WORK/outlined.png" -format '%[fx:mean]' info:)" \> \
  "$(convert "$WORK/plain.png" -format '%[fx:mean]' info:)" ] || fail "the outline drew nothing light"

xdotool mousemove --window "$WINDOW" 200 226 click 3
toggle_outline "second right click"
copy_to_file "$WORK/again.png"
same_picture "$WORK/plain.png" "$WORK/again.png" || fail "the checked 描边 did not take the outline off"

click_in_window 490 50
xdotool key --clearmodifiers shift+F10
toggle_outline "Shift+F10 in the caption editor"
copy_to_file "$WORK/keyboard.png"
same_picture "$WORK/outlined.png" "$WORK/keyboard.png" || fail "Shift+F10's 描边 did not outline"

# The copy button has the focus now, not the editor: Ctrl+Z is the meme's.
xdotool key --clearmodifiers ctrl+z
copy_to_file "$WORK/undone.png"
same_picture "$WORK/plain.png" "$WORK/undone.png" || fail "Ctrl+Z did not take the outline off"
echo "caption menu: right click over the text and Shift+F10 toggle 描边; Ctrl+Z undoes it"
