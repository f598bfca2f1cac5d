#!/usr/bin/env bash
# Compiles and links the serial port component's Windows backend with the
# MinGW-w64 cross compiler, so the Win32 code keeps building without Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=x86_64-w64-mingw32-g++-posix # the posix thread model has std::thread
if ! command -v "$compiler" >/dev/null; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends g++-mingw-w64-x86-64
fi
out=build-mingw
mkdir -p "$out"
cat > "$out/wcom_check.cpp" <<'CPP'
#include "receiver/wcom.h"
int main() {
    torvalink::receiver::TWcom port;
    std::vector<std::string> ports;
    port.GetAvailablePorts(ports);
    port.Port = "COM1";
    port.Open();
    port.Close();
    return static_cast<int>(ports.size());
}
CPP
"$compiler" -std=c++20 -O1 -Wall -Wextra -pedantic -Wold-style-cast -Wnon-virtual-dtor -Werror \
    -Isrc -static -o "$out/wcom_check.exe" "$out/wcom_check.cpp" \
    src/receiver/wcom.cpp src/receiver/serial_backend_win32.cpp \
    src/receiver/serial_backend_posix.cpp src/receiver/serial_port_list.cpp \
    src/receiver/link_timing.cpp src/common/system_error_text.cpp -ladvapi32
echo "Win32 serial backend: compiled and linked $out/wcom_check.exe"

# The Windows branch of the atomic file writer (temporary file + MoveFileEx).
"$compiler" -std=c++20 -Wall -Wextra -pedantic -Wold-style-cast -Wnon-virtual-dtor -Werror \
    -Isrc -fsyntax-only src/common/atomic_file.cpp
echo "Win32 atomic file writer: compiled"
