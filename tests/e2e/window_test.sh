#!/usr/bin/env bash
# The window opens with a 636 × 450 client area, and Esc ends the program with code 0.
source "$(dirname "$0")/e2e_lib.sh"

start_app
geometry=$(xdotool getwindowgeometry --shell "$WINDOW" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w "x" h}')
[ "$geometry" = "636x450" ] || fail "window is $geometry, not 636x450"

xdotool windowfocus --sync "$WINDOW"
xdotool key --clearmodifiers Escape
expect_app_to_end 10 "Esc"
echo "window 636x450, Esc ended it with 0"
