#pragma once

// What the programmer command groups (keeloq, code, record) share: reading hex
// arguments; the installation settings come from settings_option.h.

#include "common/result.h"
#include "settings_option.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink::cli {

// A hex number of 1..maxDigits digits, with or without "0x".
Result<std::uint64_t> parseHexNumber(std::string_view text, std::size_t maxDigits,
                                     const std::string& what);

// A decimal number from 0 to max.
Result<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t max,
                                   const std::string& what);

// Exactly `count` bytes written as hex pairs; spaces between them are allowed.
Result<std::vector<std::uint8_t>> parseHexBytes(std::string_view text, std::size_t count,
                                                const std::string& what);

} // namespace torvalink::cli
