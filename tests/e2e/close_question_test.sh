#!/usr/bin/env bash
# Esc after typing a caption asks before closing: 取消 (Esc in the question) keeps the window and
# the program; a second Esc asks again, and Enter (保存到桌面, the default) saves the meme into
# the home folder, which stands in for the desktop here, and ends the program with code 0.
source "$(dirname "$0")/e2e_lib.sh"

convert -size 379x384 xc:white "$WORK/white.png"
start_app "$WORK/white.png"
xdotool windowfocus --sync "$WINDOW"

question() {
    xdotool search --onlyvisible --name '^关闭窗口$' | head -n 1
}
has_question() {
    [ -n "$(question)" ]
}
no_question() {
    [ -z "$(question)" ]
}
ask_to_close() {
    xdotool windowfocus --sync "$WINDOW"
    xdotool key --clearmodifiers Escape
    wait_for 10 has_question || fail "Esc after typing closed without asking ($1)"
    xdotool windowfocus --sync "$(question)"
}

# 编辑框1, the caption editor, at (406, 21), 170 × 67.
click_in_window 490 50
xdotool type --delay 50 'abc'
ask_to_close "first Esc"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended while asking"
xdotool key --clearmodifiers Escape
wait_for 10 no_question || fail "取消 did not close the question"
window_kept() {
    kill -0 "$APP_PID" 2>/dev/null && xdotool search --onlyvisible --name '^Quipcanvas$' >/dev/null
}
window_kept || fail "取消 did not keep the window"
ls "$WORK/home"/*.jpg >/dev/null 2>&1 && fail "取消 saved a file"

ask_to_close "second Esc"
xdotool key --clearmodifiers Return
expect_app_to_end 15 "保存到桌面"
saved=$(ls "$WORK/home"/*.jpg 2>/dev/null | head -n 1)
[ -n "$saved" ] || fail "保存到桌面 wrote no picture"
[ "$(identify -format '%wx%h' "$saved")" = "379x384" ] || fail "the saved picture has the wrong size"
echo "Esc asked; 取消 kept the window; 保存到桌面 saved $(basename "$saved") and ended with 0"
