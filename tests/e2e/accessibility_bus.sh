# Sourced first by a script that reads the window over the accessibility bus: runs the script
# again inside a session bus of its own, or skips it (77) when the bus cannot be had.
if [ -z "${QC_ON_TEST_BUS:-}" ]; then
    source "$(dirname "$0")/require_tools.sh"
    require_tools dbus-run-session
    if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
        echo "skipped: the accessibility bus is not installed (Debian package at-spi2-core, see scripts/install-deps.sh)" >&2
        exit 77
    fi
    QC_ON_TEST_BUS=1 exec dbus-run-session -- bash "$0"
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
