#!/usr/bin/env bash
# CI: builds the Debian package and checks it without installing it: the files
# it must hold, the unpacked command line tool runs, the desktop entry and the
# AppStream data validate, and the dependencies name Qt and its translations.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh
deb=$(ls build/torvalink_*.deb)
contents=$(dpkg-deb --contents "$deb")
for file in \
    ./usr/bin/torvalink ./usr/bin/torvalink-cli ./usr/bin/torvalink-receiver-sim \
    ./usr/share/torvalink/lng.xml ./etc/torvalink/installation.xml \
    ./usr/lib/udev/rules.d/70-torvalink-programmer.rules \
    ./usr/share/applications/torvalink.desktop \
    ./usr/share/metainfo/example.torvalink.torvalink.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/torvalink.svg \
    ./usr/share/icons/hicolor/48x48/apps/torvalink.png \
    ./usr/share/icons/hicolor/256x256/apps/torvalink.png \
    ./usr/share/man/man1/torvalink.1.gz ./usr/share/man/man1/torvalink-cli.1.gz \
    ./usr/share/man/man1/torvalink-receiver-sim.1.gz; do
    grep -q " $file\$" <<<"$contents" || { echo "package lacks $file" >&2; exit 1; }
done
depends=$(dpkg-deb --field "$deb" Depends)
for dependency in libqt6widgets6 libhidapi-hidraw0 libpugixml1v5 qt6-translations-l10n; do
    grep -q "$dependency" <<<"$depends" || { echo "Depends lacks $dependency: $depends" >&2; exit 1; }
done
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
dpkg-deb -e "$deb" "$tree/DEBIAN"
grep -qx /etc/torvalink/installation.xml "$tree/DEBIAN/conffiles"
"$tree/usr/bin/torvalink-cli" --help >/dev/null
desktop-file-validate "$tree/usr/share/applications/torvalink.desktop"
appstreamcli validate --no-net "$tree/usr/share/metainfo/example.torvalink.torvalink.metainfo.xml"
echo "package check passed: $deb"
