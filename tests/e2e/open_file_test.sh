#!/usr/bin/env bash
# `quipcanvas FILE` opens with the picture shown as a drop of the file shows it: the box takes
# the picture's size, and the first copy is what `render --picture` draws. The path may be
# relative to the folder the program was started from. A file that is no picture leaves the
# window as it starts, with no picture to copy.
source "$(dirname "$0")/e2e_lib.sh"

mkdir -p "$WORK/pictures"
"$QC_CLI" render --template 27 --zoom -3 --caption '' -o "$WORK/pictures/photo.png"
"$QC_CLI" render --picture "$WORK/pictures/photo.png" -o "$WORK/expected.png"
echo "not a picture" >"$WORK/notes.txt"

cd "$WORK"
start_app pictures/photo.png
xdotool windowfocus --sync "$WINDOW"
copy_to_file "$WORK/clip.png"
[ "$(picture_size "$WORK/clip.png")" = "$(picture_size "$WORK/expected.png")" ] ||
    fail "box is $(picture_size "$WORK/clip.png"), not $(picture_size "$WORK/expected.png")"
differing=$(compare -metric AE "$WORK/clip.png" "$WORK/expected.png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "$differing pixels differ from render --picture"

kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
start_app notes.txt
xdotool windowfocus --sync "$WINDOW"
# No picture is shown, so a copy is refused and the clipboard keeps what it held.
printf kept | xclip -selection clipboard -i
click_in_window 457 417
wait_for 2 clipboard_has_image && fail "with a text file a picture was copied"
[ "$(xclip -selection clipboard -o)" = "kept" ] || fail "the refused copy changed the clipboard"
echo "picture opened from the command line; a text file is ignored"
