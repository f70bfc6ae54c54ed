#!/usr/bin/env bash
# The copy of 熊猫头1 (400 × 400, reaching under the read-outs, the zoom buttons and the list)
# holds the meme and nothing else: it equals what `quipcanvas-cli render` makes of the same
# template and, with no caption, the template picture itself, pixel for pixel.
source "$(dirname "$0")/e2e_lib.sh"
TEMPLATE="$(dirname "$0")/../../assets/templates/27.jpg"

"$QC_CLI" render --template 27 --caption '' -o "$WORK/rendered.png"
"$QC_CLI" decode "$TEMPLATE" "$WORK/template.png"

start_app
xdotool windowfocus --sync "$WINDOW"
# The first row of the list, then down to row 27 with the keys, as a user would.
click_in_window 500 156
xdotool key --delay 20 --repeat 27 Down
# Empty the caption.
click_in_window 490 50
xdotool key ctrl+a BackSpace

deadline=$((SECONDS + 10))
while :; do
    copy_to_file "$WORK/clip.png"
    [ "$(picture_size "$WORK/clip.png")" = "400 400" ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "the copy is $(picture_size "$WORK/clip.png"), not 400 400"
done

for reference in rendered template; do
    differing=$(compare -metric AE "$WORK/clip.png" "$WORK/$reference.png" null: 2>&1 || true)
    [ "$differing" = "0" ] || fail "$differing pixels of the copy differ from the $reference picture"
done
echo "the copy of 熊猫头1 is the picture alone, as render makes it"
