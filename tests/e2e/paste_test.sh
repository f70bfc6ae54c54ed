#!/usr/bin/env bash
# What another program puts on the clipboard becomes the picture after Ctrl+V over the window,
# with the box at its size: PNG bytes, an animated GIF (which then plays), a file copied as
# text/uri-list. Inside 编辑框1, Ctrl+V still pastes text and the picture stays.
source "$(dirname "$0")/accessibility_bus.sh"
source "$(dirname "$0")/e2e_lib.sh"

convert -size 150x110 gradient:orange-purple "$WORK/pic.png"
convert -size 120x80 xc:red xc:blue -set delay 10 -loop 0 "$WORK/moving.gif"
convert -size 90x70 gradient:yellow-green "$WORK/file.jpg"

start_app
xdotool windowfocus --sync "$WINDOW"

# Presses Ctrl+V with the focus on the picture area and waits for the read-outs to show `size`
# before copying: a copy empties the clipboard first, which must not happen before the program
# has read what was pasted.
paste_expecting() {
    local size=$1
    click_in_window 100 100
    xdotool key --clearmodifiers ctrl+v
    wait_for 15 readouts_are "$size" || fail "the read-outs say '$(readouts)' after the paste, not $size"
    copy_to_file "$WORK/clip.png"
    [ "$(picture_size "$WORK/clip.png")" = "$size" ] ||
        fail "the copy is $(picture_size "$WORK/clip.png") after the paste, not $size"
}

xclip -selection clipboard -t image/png -i "$WORK/pic.png"
paste_expecting "150 110"

xclip -selection clipboard -t image/gif -i "$WORK/moving.gif"
paste_expecting "120 80"
# It plays: a later copy catches the other frame. Each copy can take a second or more on a
# loaded machine, so the wait is long enough for many tries.
cp "$WORK/clip.png" "$WORK/first.png"
deadline=$((SECONDS + 30))
until [ "$(compare -metric AE "$WORK/first.png" "$WORK/clip.png" null: 2>&1 || true)" != "0" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the pasted GIF does not play"
    copy_to_file "$WORK/clip.png"
done

printf 'file://%s\r\n' "$WORK/file.jpg" | xclip -selection clipboard -t text/uri-list
paste_expecting "90 70"

# In the caption editor Ctrl+V is the editor's own: the text arrives, the picture stays.
printf '粘贴的文字' | xclip -selection clipboard
click_in_window 490 50
xdotool key --clearmodifiers ctrl+a ctrl+v
xclip -selection clipboard -i /dev/null
xdotool key --clearmodifiers ctrl+a ctrl+c
wait_for 10 sh -c '[ "$(xclip -selection clipboard -o)" = "粘贴的文字" ]' ||
    fail "编辑框1 holds '$(xclip -selection clipboard -o 2>/dev/null)', not the pasted text"
copy_to_file "$WORK/clip.png"
[ "$(picture_size "$WORK/clip.png")" = "90 70" ] || fail "Ctrl+V in 编辑框1 changed the picture"
echo "PNG, animated GIF and a file list pasted; 编辑框1 kept its text paste"
