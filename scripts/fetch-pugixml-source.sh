#!/usr/bin/env bash
# Unpacks the Debian source package of the installed pugixml, so that the fuzz
# build can compile the parser with coverage instrumentation. Prints the folder
# holding pugixml.cpp; fails (printing nothing) when the source cannot be had.
#   scripts/fetch-pugixml-source.sh DEST_FOLDER
set -euo pipefail
dest="$1"
if [ -f "$dest/src/pugixml.cpp" ]; then
    echo "$dest/src"
    exit 0
fi
version=$(dpkg-query -W -f='${source:Version}' libpugixml-dev)
work="$dest.download"
rm -rf "$work" "$dest"
mkdir -p "$work/parts" "$work/lists/partial"
# Source entries for the archives apt already uses, in a private apt state.
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$work/parts/$(basename "$file")"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && sed -n 's/^deb /deb-src /p' "$file" >"$work/parts/$(basename "$file").list"
done
apt=(apt-get -q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/parts"
     -o "Dir::State::Lists=$work/lists")
"${apt[@]}" update >&2
(cd "$work" && "${apt[@]}" source --download-only "pugixml=$version" >&2)
dpkg-source --no-check -x "$work"/pugixml_*.dsc "$dest" >&2
rm -rf "$work"
echo "$dest/src"
