#!/usr/bin/env bash
# `quipcanvas-cli render --template 0 -o x.png`, whole process: the median wall time of this
# build's CLI, and beside it, in the same run, that of another build's CLI when one is given
# (the one before a change). Prints medians (ms).
set -euo pipefail
build=$1; other=${2:-}; runs=${3:-21}
out=$(mktemp -d); trap 'rm -rf "$out"' EXIT

median_ms() {  # cli ; runs it $runs times, prints the median wall time in ms
    local times=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        "$1" render --template 0 -o "$out/x.png" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000000 )))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

ours=$(median_ms "$build/src/shell/quipcanvas-cli")
if [ -z "$other" ]; then
    echo "render --template 0 -o x.png   $ours ms"
    exit 0
fi
theirs=$(median_ms "$other")
awk -v o="$ours" -v t="$theirs" \
    'BEGIN {printf "render --template 0 -o x.png   this build %d ms   other %d ms   ratio %.2f\n", o, t, o / t}'
