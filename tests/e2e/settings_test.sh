#!/usr/bin/env bash
# Settings survive a restart: a template marked 收藏 in one run is kept in
# ~/.config/quipcanvas/quipcanvas.conf and read by the next. A damaged file (binary garbage), an
# empty one or a read-only folder never stops the program from starting; the garbage is set
# aside under a dated name.
source "$(dirname "$0")/e2e_lib.sh"
CONF_DIR="$WORK/home/.config/quipcanvas"
CONF="$CONF_DIR/quipcanvas.conf"

question() {
    xdotool search --onlyvisible --name '^关闭窗口$' 2>/dev/null | head -n 1
}
# Esc; when the template picked by the right click makes the window ask, Enter saves (into the
# home folder, which stands in for the desktop) and closes.
quit_app() {
    xdotool windowfocus --sync "$WINDOW"
    xdotool key --clearmodifiers Escape
    local deadline=$((SECONDS + 15)) answered=
    while kill -0 "$APP_PID" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "Esc did not end the program"
        if [ -z "$answered" ] && [ -n "$(question)" ]; then
            xdotool windowfocus --sync "$(question)"
            xdotool key --clearmodifiers Return
            answered=1
        fi
        sleep 0.1
    done
    wait "$APP_PID" || fail "the program ended with code $?"
    APP_PID=
}

# First run: right-click the list's first row and take 收藏, the menu's first item.
start_app
xdotool mousemove --window "$WINDOW" 450 155 click 3
menu_shown() {
    [ "$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)" -ge 2 ]
}
wait_for 10 menu_shown || fail "no menu opened over the template list"
xdotool key Down Return
kept() { grep -q '^favourites=:/templates/' "$CONF"; }
wait_for 10 kept || fail "the favourite was not written to $CONF"
quit_app
favourites=$(grep '^favourites=' "$CONF")

# Second run: it starts with the file as it was and leaves the favourite in it.
start_app
quit_app
[ "$(grep '^favourites=' "$CONF")" = "$favourites" ] || fail "the second run lost the favourite"

# Binary garbage: set aside, and the program starts.
head -c 4096 /dev/urandom | tr -d '\n' >"$CONF"
printf '\0\1\2' >>"$CONF"
cp "$CONF" "$WORK/garbage"
start_app
quit_app
aside=$(ls "$CONF_DIR" | grep '^quipcanvas\.conf\.damaged-[0-9-]*$' | head -n 1)
[ -n "$aside" ] || fail "the damaged file was not set aside"
cmp -s "$CONF_DIR/$aside" "$WORK/garbage" || fail "the file set aside is not the damaged one"

# An empty file, then a read-only folder: the program starts all the same.
: >"$CONF"
start_app
quit_app
chmod 555 "$CONF_DIR"
start_app
quit_app
chmod 755 "$CONF_DIR"
echo "a favourite survives a restart; garbage is set aside; empty files and read-only folders start"
