#pragma once

// Bytes printed as upper-case hex pairs separated by spaces ("0A 3E 0D").

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <span>

namespace torvalink::cli {

inline void printHex(std::ostream& out, std::span<const std::uint8_t> bytes) {
    char text[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(text, sizeof text, "%02X", bytes[i]);
        out << (i ? " " : "") << text;
    }
}

} // namespace torvalink::cli
