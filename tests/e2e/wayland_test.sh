# The program as a native Wayland client (no XWayland, no fallback to X11): it shows its window
# and ends with 0. QT_QPA_PLATFORM=wayland makes a missing platform plugin fatal.
set -euo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if ! timeout 30 "$QC_APP" >"$out" 2>&1; then
    cat "$out" >&2
    echo "FAIL: the program did not show its window and quit as a Wayland client" >&2
    exit 1
fi
