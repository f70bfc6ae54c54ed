#!/usr/bin/env bash
# `quipcanvas-cli render --template 0 -o x.png`, whole process: the median wall time of this
# build's CLI, and beside it, in the same run, that of another build's CLI when one is given
# (the one before a change). Prints medians (ms).
set -euo pipefail
build=$1; other=${2:-}; runs=${3:-21}
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT

source "$(dirname "$0")/median.sh"

ours=$(median_ms "$build/src/shell/quipcanvas-cli" render --template 0 -o "$out/x.png")
if [ -z "$other" ]; then
    echo "render --template 0 -o x.png   $ours ms"
    exit 0
fi
theirs=$(median_ms "$other" render --template 0 -o "$out/x.png")
awk -v o="$ours" -v t="$theirs" \
    'BEGIN {printf "render --template 0 -o x.png   this build %d ms   other %d ms   ratio %.2f\n", o, t, o / t}'
