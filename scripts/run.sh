#!/usr/bin/env bash
# Installs what is missing, builds TorvaLink and starts it. Extra arguments go
# to the program (for example --simulate-programmer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja ${TORVALINK_CMAKE_FLAGS:-}
cmake --build build
exec ./build/bin/torvalink "$@"
