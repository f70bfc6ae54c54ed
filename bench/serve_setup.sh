# Sourced by the service's benchmarks: skips the run when a tool it needs is missing, makes the
# scratch folder $work (removed on exit) and runs the server offscreen.
#   source serve_setup.sh TOOL...
for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# The client module is imported from the source tree; leave no cache behind in it.
export PYTHONDONTWRITEBYTECODE=1
