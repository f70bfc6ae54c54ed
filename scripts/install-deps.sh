#!/usr/bin/env bash
# Installs the Debian packages Quipcanvas needs to build, run and test, and nothing that is
# already there. Quiet when everything is present.
#   install-deps.sh          what builds and tests need
#   install-deps.sh --bench  that, and the reference encoders bench/gif_size.sh compares with
#                            (npm, which fetches gifski into the benchmark's own folder)
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev libgl-dev qt6-translations-l10n qt6-wayland
    # quipcanvas-cli serve: Qt's own HTTP server, so the service stays on the toolkit we already
    # build with and Debian already packages; its CMake files want WebSockets' too, which the
    # package does not pull in. requests drives the service's socket test.
    qt6-httpserver-dev qt6-websockets-dev python3-requests
    libjpeg62-turbo-dev libpng-dev zlib1g-dev
    libwebp-dev libheif-dev libexif-dev
    libgtest-dev libbenchmark-dev
    fonts-noto-cjk fonts-noto-color-emoji
    xvfb xauth xdotool xclip weston dbus at-spi2-core
    imagemagick netpbm webp libheif-examples libimage-exiftool-perl gifsicle time
    libimagequant-dev libgif-dev
    libicu-dev
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev ffmpeg
    clang libclang-rt-14-dev
    dpkg-dev appstream desktop-file-utils groff-base lintian
    # The package test reads the render service's units with systemd-analyze, and its container
    # and Kubernetes files with a YAML parser.
    systemd python3-yaml
)

if [ "${1:-}" = "--bench" ]; then
    # Node's own packages carry npm and conflict with Debian's.
    command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
