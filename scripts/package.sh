#!/usr/bin/env bash
# Installs what is missing, builds TorvaLink and its Debian package:
# build/torvalink_<version>_<arch>.deb (install it with apt-get install ./build/torvalink_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package
cmake -S . -B build -G Ninja ${TORVALINK_CMAKE_FLAGS:-}
cmake --build build
rm -f build/torvalink_*.deb
(cd build && cpack -G DEB)
ls build/torvalink_*.deb
