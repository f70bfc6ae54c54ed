#!/usr/bin/env bash
# Copy as a native Wayland client: Weston runs in the virtual X server (its x11 backend gives it a
# seat that xdotool can drive) with the kiosk shell, which centres the fixed-size window; a
# click on 复制图片 must put the picture area on the Wayland clipboard for another client.
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/require_tools.sh"
require_tools weston

runtime="$WORK/runtime"
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
weston --backend=x11-backend.so --shell=kiosk-shell.so --width=1024 --height=768 \
    --socket=quipcanvas-copy --idle-time=0 --no-config --log="$runtime/weston.log" &
WESTON_PID=$!
trap 'kill "$WESTON_PID" 2>/dev/null || true; cleanup' EXIT
if ! wait_for 10 test -S "$runtime/quipcanvas-copy"; then
    echo "skipped: Weston does not start on this machine:" >&2
    tail -n 5 "$runtime/weston.log" >&2 || true
    exit 77
fi

wayland() { env -u DISPLAY WAYLAND_DISPLAY=quipcanvas-copy QT_QPA_PLATFORM=wayland "$@"; }
mkdir -p "$WORK/home"
# A picture to copy: an empty box is refused.
convert -size 210x150 xc:orange "$WORK/picture.png"
HOME="$WORK/home" wayland "$QC_APP" "$WORK/picture.png" &
APP_PID=$!

# The kiosk shell centres the 636 × 450 client area on the 1024 × 768 output.
ox=$(((1024 - 636) / 2)); oy=$(((768 - 450) / 2))
pixel() { import -window root -crop "1x1+$1+$2" +repage -depth 8 -format '%[hex:p{0,0}]' info: 2>/dev/null; }
# The window's button-face grey, left of the read-outs, replaces the kiosk's backdrop.
window_is_shown() { [ "$(pixel $((ox + 3)) $((oy + 440)))" = F0F0F0 ]; }
wait_for 15 window_is_shown || fail "the window did not appear as a Wayland client (pixel $(pixel $((ox + 3)) $((oy + 440))), not F0F0F0)"

xdotool mousemove $((ox + 457)) $((oy + 417)) click 1
size=$(wayland "$QC_CLIPBOARD_READER") || fail "no picture on the Wayland clipboard after the copy"
[ "$size" = "210 150" ] || fail "the clipboard holds a ${size} picture, not the 210 × 150 picture"
echo "copied the picture area as a native Wayland client"
