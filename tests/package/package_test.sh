#!/usr/bin/env bash
# The .deb that `make package` builds, from the build folder as it is: the files it holds, its
# control fields, lintian, validators on its desktop entry, AppStream metadata and man pages, and
# the render service's systemd units.
# Usage: package_test.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1 version=$2 app_id=$3

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli groff lintian; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed" >&2
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/out/quipcanvas_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"

# Exactly these files: nothing missing, and nothing of the build (tests, libraries) carried in.
expected="./usr/bin/quipcanvas
./usr/bin/quipcanvas-cli
./usr/lib/quipcanvas/plugins/quipcanvas-video.so
./usr/lib/systemd/system/quipcanvas-serve.service
./usr/lib/systemd/system/quipcanvas-serve@.service
./usr/share/applications/quipcanvas.desktop
./usr/share/bash-completion/completions/quipcanvas-cli
./usr/share/doc/quipcanvas/changelog.Debian.gz
./usr/share/doc/quipcanvas/copyright
./usr/share/doc/quipcanvas/examples/quipcanvas-serve
./usr/share/icons/hicolor/128x128/apps/quipcanvas.png
./usr/share/icons/hicolor/16x16/apps/quipcanvas.png
./usr/share/icons/hicolor/32x32/apps/quipcanvas.png
./usr/share/icons/hicolor/48x48/apps/quipcanvas.png
./usr/share/man/man1/quipcanvas-cli.1.gz
./usr/share/man/man1/quipcanvas.1.gz
./usr/share/metainfo/$app_id.metainfo.xml"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort >"$work/contents"
diff <(LC_ALL=C sort <<<"$expected") "$work/contents" ||
    fail "the package's files differ from the list (< missing, > extra)"

[ "$(dpkg-deb -f "$deb" Package)" = quipcanvas ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
names() { sed 's/([^)]*)//g; s/ //g' <<<"$1" | tr ',|' '\n\n'; }
# Libraries found by dpkg-shlibdeps, and what the program loads at run time.
for need in libqt6widgets6 libqt6gui6 libjpeg62-turbo libpng16-16 libheif1 libavcodec59 \
    fonts-noto-cjk fonts-noto-color-emoji qt6-translations-l10n; do
    names "$depends" | grep -qx "$need" || fail "Depends lacks $need: $depends"
done
# The Wayland plugin brings Qt Quick and the compositor libraries; XWayland runs the program
# without it, so a lean install may leave it out.
names "$depends" | grep -qx qt6-wayland && fail "qt6-wayland is a Depends: $depends"
names "$(dpkg-deb -f "$deb" Recommends)" | grep -qx qt6-wayland || fail "qt6-wayland not recommended"

# No lintian errors; the warnings left are printed for the record.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }
sed 's/^/lintian: /' "$work/lintian.log"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/quipcanvas.desktop" ||
    fail "desktop-file-validate"
# The tree check also finds the desktop entry the metadata launches and its icons.
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree"
for page in quipcanvas quipcanvas-cli; do
    warnings=$(zcat "$work/root/usr/share/man/man1/$page.1.gz" | groff -k -man -ww -z -Tutf8 2>&1)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
done
bash -n "$work/root/usr/share/bash-completion/completions/quipcanvas-cli" ||
    fail "the completion script does not parse"
"$work/root/usr/bin/quipcanvas-cli" --help | grep -q '^Usage:' || fail "packaged CLI does not run"
# The packaged CLI finds its own video plugin, wherever the package's files are.
if command -v ffmpeg >/dev/null; then
    ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=64x48:rate=10 -t 1 -c:v libx264 \
        -pix_fmt yuv420p "$work/clip.mp4"
    "$work/root/usr/bin/quipcanvas-cli" info "$work/clip.mp4" | head -1 | grep -qx 'h264 64 48' ||
        fail "the packaged CLI cannot read a clip"
fi
# The service's units: the installed program, on the loopback address, options from the
# defaults file, and the sandbox that matters. Installing enables and starts nothing: a desktop
# program must not open a port by itself, so there are no maintainer scripts to do it.
units=$work/root/usr/lib/systemd/system
for unit in quipcanvas-serve.service quipcanvas-serve@.service; do
    for line in 'EnvironmentFile=-/etc/default/quipcanvas-serve' 'Environment=QUIPCANVAS_SERVE_ADDRESS=127.0.0.1*' \
        'ExecStart=/usr/bin/quipcanvas-cli serve --listen ${QUIPCANVAS_SERVE_ADDRESS}:*' \
        'DynamicUser=yes' 'ProtectSystem=strict' 'ProtectHome=yes' 'PrivateTmp=yes' \
        'NoNewPrivileges=yes' 'CapabilityBoundingSet=' 'SystemCallFilter=@system-service' \
        'RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX' 'MemoryDenyWriteExecute=yes' \
        'Restart=on-failure' 'KillSignal=SIGTERM' 'WantedBy=multi-user.target'; do
        found=false
        while IFS= read -r have; do
            # shellcheck disable=SC2053 # the line is a pattern
            [[ $have == $line ]] && found=true
        done <"$units/$unit"
        $found || fail "$unit lacks $line"
    done
    stop=$(sed -n 's/^TimeoutStopSec=//p' "$units/$unit")
    [ "${stop:-0}" -gt 30 ] || fail "$unit: TimeoutStopSec=$stop is no longer than a render"
done
grep -q '^ExecStart=.*:%i ' "$units/quipcanvas-serve@.service" ||
    fail "the template unit does not listen on its instance's port"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst$|rm$' &&
    fail "the package has maintainer scripts"
# systemd's own reading of the units, with the unpacked program in place of /usr/bin's.
if command -v systemd-analyze >/dev/null; then
    mkdir "$work/units"
    for unit in quipcanvas-serve.service quipcanvas-serve@.service; do
        sed "s|/usr/bin/quipcanvas-cli|$work/root/usr/bin/quipcanvas-cli|" "$units/$unit" \
            >"$work/units/$unit"
    done
    cp "$work/units/quipcanvas-serve@.service" "$work/units/quipcanvas-serve@2234.service"
    # The man page it names is checked above; this machine need not have it installed.
    verdict=$(cd "$work/units" && systemd-analyze verify --man=no quipcanvas-serve.service \
        quipcanvas-serve@2234.service 2>&1) ||
        fail "systemd-analyze verify: $verdict"
    [ -z "$verdict" ] || fail "systemd-analyze verify: $verdict"
else
    echo "systemd-analyze is not installed: the units are not verified" >&2
fi
doc=$work/root/usr/share/doc/quipcanvas
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$doc/copyright" || fail "copyright is not machine-readable"
zcat "$doc/changelog.Debian.gz" | head -1 | grep -qF "quipcanvas ($version)" ||
    fail "the changelog does not start with version $version"
echo "$(basename "$deb"): $(wc -l <"$work/contents") files, validators pass"
