#!/usr/bin/env bash
# Runs one end-to-end script with the program as a native Wayland client of a headless Weston
# of its own; 77 tells ctest the test was skipped.
set -euo pipefail
source "$(dirname "$0")/require_tools.sh"
require_tools weston

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$runtime
socket=quipcanvas-test
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
    --log="$runtime/weston.log" &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
done
if ! [ -S "$runtime/$socket" ]; then
    echo "skipped: headless Weston does not start on this machine:" >&2
    tail -n 5 "$runtime/weston.log" >&2 || true
    exit 77
fi

unset DISPLAY
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
bash "$1"
