#!/usr/bin/env bash
# `quipcanvas-cli serve --workers 2` on loopback under 32 clients: 5000 requests of a 400 × 400
# PNG meme from a user template, every answer checked to be a 400 × 400 PNG. Prints errors, the
# 503 answers retried, p50/p99 latency and requests/s; then the same memes made by one
# `quipcanvas-cli render` process a request, 2 at a time (the server's workers), and the ratio
# server / command line (meant to be at least 3×).
#   serve_load.sh BUILD_DIR [REQUESTS [CLI_REQUESTS]]
#
# The client is Python's asyncio with nothing but the standard library rather than wrk: it checks
# every answer's picture, follows Retry-After the way a bot should, and keeps the retries apart
# from the errors, none of which a wrk script can do without hiding the latency it reports.
#
# The service is bounded on purpose: 2 renders run and 32 wait, and a request beyond those gets
# 503 with Retry-After: 1 at once instead of a growing queue. 32 clients asking back to back fit;
# should one still meet a 503 it does what a chat bot is told to: it waits Retry-After and asks
# again. Those answers are counted as retries, apart; the latency of a request runs from its
# first try to its picture, waits included, so shedding shows up in p99 rather than being
# dropped. An error is anything else: another status, a wrong picture, a lost connection, or a
# request still refused after 60 tries; the latencies are those of the requests answered.
set -euo pipefail
build=$1; requests=${2:-5000}; cli_requests=${3:-100}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/serve_setup.sh" convert

mkdir "$work/templates"
convert -size 400x400 gradient:skyblue-navy -fill orange -draw "circle 200,200 200,120" \
    "$work/templates/pic400.png"
python3 "$here/serve_load.py" "$build/src/shell/quipcanvas-cli" "$work/templates" pic400 \
    "$requests" "$cli_requests"
