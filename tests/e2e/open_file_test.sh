#!/usr/bin/env bash
# `quipcanvas FILE` opens with the picture shown as a drop of the file shows it: the box takes
# the picture's size, and the first copy is what `render --picture` draws. The path may be
# relative to the folder the program was started from. A file that is no picture leaves the
# window as it starts.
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
copy_to_file "$WORK/clip.png"
[ "$(picture_size "$WORK/clip.png")" = "379 384" ] ||
    fail "with a text file the box is $(picture_size "$WORK/clip.png"), not as it starts"
echo "picture opened from the command line; a text file is ignored"
