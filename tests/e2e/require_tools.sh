# Sourced by the test runners: require_tools TOOL... exits 77 (ctest's "skipped") naming the
# Debian package when one of them is missing, the same way the C++ tests skip.
require_tools() {
    local tool package
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        case $tool in
            convert | identify | import | compare) package=imagemagick ;;
            xvfb-run | Xvfb) package=xvfb ;;
            /usr/bin/time) package=time ;;
            *) package=$tool ;;
        esac
        echo "skipped: $tool is not installed (Debian package $package, see scripts/install-deps.sh)" >&2
        exit 77
    done
}
