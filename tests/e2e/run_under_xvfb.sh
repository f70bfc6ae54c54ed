#!/usr/bin/env bash
# Runs one end-to-end script on its own virtual X server; 77 tells ctest the test was skipped.
# The server picks a free display itself (-displayfd) and tells us which: xvfb-run -a guesses
# from lock files, which a server left by a killed run, or one still shutting down, makes it
# guess wrong.
set -euo pipefail
source "$(dirname "$0")/require_tools.sh"
require_tools Xvfb xdotool xclip convert import identify compare
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

dir=$(mktemp -d)
xvfb_pid=
stop_server() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap stop_server EXIT

# Starts a server and waits until it answers a client, not only until it names its display; a
# server that names one and then cannot be reached is replaced, so a test never starts its program
# on a display no one serves.
start_server() {
    # -noreset: the server does not reset each time its last client leaves, as it otherwise
    # would between our readiness check and the program's connection.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" \
        2>"$dir/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [ -s "$dir/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -s "$dir/display" ] || return 1
    export DISPLAY=":$(head -n 1 "$dir/display")"
    for _ in $(seq 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
unset XAUTHORITY
export QC_XVFB_LOG="$dir/xvfb.log"
started=
for _ in 1 2 3; do
    if start_server; then
        started=1
        break
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
    : >"$dir/display"
done
if [ -z "$started" ]; then
    echo "the virtual X server did not start:" >&2
    tail -n 5 "$dir/xvfb.log" >&2 || true
    exit 1
fi
set +e
bash "$1"
status=$?
set -e
exit "$status"
