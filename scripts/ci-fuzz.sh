#!/usr/bin/env bash
# Builds libFuzzer harnesses with clang and runs each for a bounded time.
#   scripts/ci-fuzz.sh [TARGET...]   (default: every fuzz_* target)
# FUZZ_SECONDS sets the time per harness (default 30). Findings stay in
# build-fuzz/findings/<target>/ for reproduction.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
if ! command -v clang++ >/dev/null; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends clang libclang-rt-dev
fi
# The XML parser from its Debian source package, instrumented with the
# harnesses; without it they use the system library.
pugixml_source=$(bash scripts/fetch-pugixml-source.sh build-fuzz/pugixml-src) ||
    { echo "pugixml source unavailable: harnesses use the system library" >&2; pugixml_source=""; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTORVALINK_PUGIXML_SOURCE="$pugixml_source" \
    -DTORVALINK_FUZZ=ON -DTORVALINK_BUILD_GUI=OFF -DTORVALINK_BUILD_TESTS=OFF \
    -DTORVALINK_BUILD_BENCH=OFF -DTORVALINK_WERROR=ON >/dev/null
targets=("$@")
if ((${#targets[@]} == 0)); then
    mapfile -t targets < <(cmake --build build-fuzz --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p')
fi
cmake --build build-fuzz --target "${targets[@]}"
for target in "${targets[@]}"; do
    corpus="build-fuzz/corpus/$target"
    findings="build-fuzz/findings/$target"
    mkdir -p "$corpus" "$findings"
    echo "fuzzing $target for ${seconds}s"
    "build-fuzz/bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus"
done
