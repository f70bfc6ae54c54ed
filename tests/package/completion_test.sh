#!/usr/bin/env bash
# The bash completion of quipcanvas-cli offers its commands, the options `--help` documents,
# the template numbers, and files by extension.
# Usage: completion_test.sh COMPLETION_SCRIPT QUIPCANVAS_CLI
set -euo pipefail
source "$1"
cli=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Candidates for the words given, the last being the one typed so far; sorted, one line.
candidates() {
    COMP_WORDS=(quipcanvas-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quipcanvas_cli
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' '
}

expect() {
    local want=$1
    shift
    local got
    got=$(candidates "$@")
    [ "$got" = "$want" ] || fail "quipcanvas-cli $* <Tab>: '$got', expected '$want'"
}

# What the usage documents: render's options, and the range of template numbers.
documented=$("$cli" render --help | sed -n '/^Options:/,/^$/p' |
    grep -oE '^  -[-a-z]+(, -[-a-z]+)?' | tr -d ',' | tr -s ' ' '\n' | grep . |
    LC_ALL=C sort | paste -sd ' ')
last=$("$cli" render --help | grep -oE 'template N \(0\.\.[0-9]+' | grep -oE '[0-9]+$')
[ -n "$documented" ] && [ -n "$last" ] || fail "render --help documents no options or templates"

cd "$work"
mkdir shots
touch photo.JPG meme.png notes.txt moving.gif out.pam icon.ico shots/x.webp 'with space.pcx'

expect "--help -h decode info render serve" ""
expect "render" r
expect "$documented" render ""
expect "$(printf '%s\n' $documented | grep -- '^--' | paste -sd ' ')" render --
expect "$(seq 0 "$last" | LC_ALL=C sort | paste -sd ' ')" render --template ""
expect "3 30 31 32 33 34 35 36 37" render --template 3
expect "icon.ico meme.png moving.gif photo.JPG shots with space.pcx" render --picture ""
expect "meme.png moving.gif shots" render --caption x -o ""
expect "" render --caption ""
expect "" render --top ""
expect "meme.png moving.gif shots" render --bottom x -o ""
expect "--help -h" info -
expect "icon.ico meme.png moving.gif photo.JPG shots with space.pcx" info ""
expect "" info photo.JPG ""
expect "meme.png out.pam shots" decode photo.JPG ""
expect "shots/x.webp" render --picture shots/
expect "icon.ico meme.png moving.gif photo.JPG shots with space.pcx" render --sticker ""
expect "icon.ico meme.png moving.gif photo.JPG shots with space.pcx" render --face ""
expect "180 270 90" render --rotate ""
expect "h v" render --flip ""
expect "" render --crop ""
expect "--help --listen --templates --token-file --workers -h" serve ""
expect "shots" serve --templates ""
echo "commands, $(wc -w <<<"$documented") options, templates 0..$last and picture files complete"
