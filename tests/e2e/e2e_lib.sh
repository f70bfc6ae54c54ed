# Helpers shared by the end-to-end scripts; they run on the virtual X server run_under_xvfb.sh started.
set -euo pipefail

WORK=$(mktemp -d)
APP_PID=
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Retries a command every 0.1 s until it succeeds or `seconds` pass.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Starts the program with an empty home and the arguments given, and sets WINDOW to its main
# window. A program that could not reach a display that answers is started again: on a loaded
# machine an X connection now and then fails while the server is fine.
start_app() {
    mkdir -p "$WORK/home"
    local attempt deadline
    for attempt in 1 2 3; do
        HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" "$QC_APP" "$@" \
            2> >(tee "$WORK/app-stderr" >&2) &
        APP_PID=$!
        deadline=$((SECONDS + 15))
        WINDOW=
        while [ -z "$WINDOW" ] && kill -0 "$APP_PID" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
            sleep 0.1
            WINDOW=$(xdotool search --onlyvisible --name '^Quipcanvas$' 2>/dev/null | head -n 1) || true
        done
        [ -n "$WINDOW" ] && return 0
        kill -0 "$APP_PID" 2>/dev/null && break
        grep -q "could not connect to display" "$WORK/app-stderr" 2>/dev/null || break
        xdotool getdisplaygeometry >/dev/null 2>&1 || break
        echo "attempt $attempt: the program could not connect to $DISPLAY, which answers" >&2
        APP_PID=
        sleep 0.5
    done
    if [ -n "$APP_PID" ] && ! kill -0 "$APP_PID" 2>/dev/null; then
        echo "the program ended before its window appeared" >&2
    fi
    xdotool getdisplaygeometry >/dev/null 2>&1 || echo "the X server $DISPLAY no longer answers" >&2
    [ -n "${QC_XVFB_LOG:-}" ] && tail -n 5 "$QC_XVFB_LOG" >&2
    fail "no window appeared"
}

# Waits up to `seconds` for the program to end of itself, then fails unless it ended with 0;
# `what` names what should have ended it.
expect_app_to_end() {
    local seconds=$1 what=$2 code=0
    local deadline=$((SECONDS + seconds))
    while kill -0 "$APP_PID" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$what did not end the program"
        sleep 0.1
    done
    wait "$APP_PID" || code=$?
    APP_PID=
    [ "$code" -eq 0 ] || fail "the program ended with code $code"
}

# The client area's top-left corner on the screen: "X Y".
window_origin() {
    xdotool getwindowgeometry --shell "$WINDOW" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'
}

# Clicks at a point of the main window's client area.
click_in_window() {
    xdotool mousemove --window "$WINDOW" "$1" "$2"
    xdotool click 1
}

clipboard_has_image() {
    xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx 'image/png'
}

# Copies the picture with 按钮1 and stores the clipboard's PNG in the file given. The click is
# repeated while nothing arrives: a picture still on its way in (a drop, a template picked by key)
# makes the first copy a refused one ("no picture") on a slow machine.
copy_to_file() {
    xclip -selection clipboard -i /dev/null  # empty it, so a stale picture cannot pass
    local tries
    for tries in 1 2 3 4 5; do
        click_in_window 457 417
        wait_for 3 clipboard_has_image && break
    done
    clipboard_has_image || fail "the clipboard holds no picture after the copy"
    xclip -selection clipboard -t image/png -o >"$1"
}

picture_size() {
    identify -format '%w %h' "$1"
}

# "W H" as the picture's two read-outs say over the accessibility bus (accessibility_bus.sh).
readouts() {
    "$QC_ACCESSIBLE_NAMES" 图片 | sed -n 's/^图片宽度：\([0-9]*\)$/w \1/p; s/^图片高度：\([0-9]*\)$/h \1/p' |
        sort | awk '{v[$1]=$2} END{print v["w"], v["h"]}'
}
readouts_are() {
    [ "$(readouts)" = "$1" ]
}
