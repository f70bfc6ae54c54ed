#!/usr/bin/env bash
# 放入脸部… on 熊猫头1, picked from the picture area's menu by keyboard with the photo typed
# into the file dialog: the copy holds the photo in the panda head's oval, stark black and white,
# the rest of the template untouched, and equals `quipcanvas-cli render --face` of the same photo.
source "$(dirname "$0")/e2e_lib.sh"

convert rose: -resize 200% "$WORK/photo.png"
"$QC_CLI" render --template 27 --caption '' -o "$WORK/template.png"
"$QC_CLI" render --template 27 --caption '' --face "$WORK/photo.png" -o "$WORK/rendered.png"

start_app
xdotool windowfocus --sync "$WINDOW"
# The first row of the list, then down to row 27 with the keys, as a user would.
click_in_window 500 156
xdotool key --delay 20 --repeat 27 Down
# Empty the caption, so only the face changes the picture.
click_in_window 490 50
xdotool key ctrl+a BackSpace
windows_shown() {
    xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l
}
other_shown() {
    [ "$(windows_shown)" -ge 2 ]
}
# The 400 × 400 box is shown once its size is what a copy gives.
deadline=$((SECONDS + 10))
while :; do
    copy_to_file "$WORK/clip.png"
    [ "$(picture_size "$WORK/clip.png")" = "400 400" ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "熊猫头1 did not show: the copy is $(picture_size "$WORK/clip.png")"
done

# Text on the clipboard: both paste items are greyed and skipped by the keys.
printf 'text' | xclip -selection clipboard -i
# Enabled, in order: 打开图片…, 适应窗口, 原始大小, 截图…, 旋转, 翻转, 裁剪, 添加文字, 另存为…, 导出…,
# 保存为模板…, 添加贴图…, 放入脸部… (删除文字 and 脸部黑白 are greyed with one caption and no face).
xdotool mousemove --window "$WINDOW" 100 100 click 3
wait_for 10 other_shown || fail "no menu opened over the picture area"
for _ in $(seq 13); do xdotool key Down; done
xdotool key Return
wait_for 15 other_shown || fail "no file dialog appeared for 放入脸部…"
dialog=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -vx "$WINDOW" | head -n 1)
xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$WORK/photo.png"
deadline=$((SECONDS + 10))
while other_shown; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the file dialog did not close"
    xdotool key Return
    sleep 0.3
done

# The copy changes once the face has landed.
deadline=$((SECONDS + 10))
while :; do
    copy_to_file "$WORK/clip.png"
    differing=$(compare -metric AE "$WORK/clip.png" "$WORK/template.png" null: 2>&1 || true)
    [ "$differing" != "0" ] && break
    [ "$SECONDS" -lt "$deadline" ] || fail "the copy is still the template alone"
done

# The middle of the oval holds the face; a corner far from it is the template's.
crop() {
    convert "$1" -crop "$2" +repage "$WORK/part-$3.png"
}
crop "$WORK/clip.png" 80x80+160+157 clip-middle
crop "$WORK/template.png" 80x80+160+157 template-middle
middle=$(compare -metric AE "$WORK/part-clip-middle.png" "$WORK/part-template-middle.png" null: 2>&1 || true)
[ "$middle" -gt 3200 ] || fail "only $middle of the oval's middle 6400 pixels hold the face"
crop "$WORK/clip.png" 60x60+0+0 clip-corner
crop "$WORK/template.png" 60x60+0+0 template-corner
corner=$(compare -metric AE "$WORK/part-clip-corner.png" "$WORK/part-template-corner.png" null: 2>&1 || true)
[ "$corner" = "0" ] || fail "$corner pixels of the far corner changed"
whole=$(compare -metric AE "$WORK/clip.png" "$WORK/rendered.png" null: 2>&1 || true)
[ "$whole" = "0" ] || fail "$whole pixels differ from render --face"
echo "放入脸部… put the photo into 熊猫头1's oval, as render --face draws it"
