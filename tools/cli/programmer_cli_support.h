#pragma once

// What the programmer command groups (keeloq, code, record) share: reading hex
// arguments and finding the installation settings that hold the keys.

#include "common/installation_settings.h"
#include "common/result.h"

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

// Exactly `count` bytes written as hex pairs; spaces between them are allowed.
Result<std::vector<std::uint8_t>> parseHexBytes(std::string_view text, std::size_t count,
                                                const std::string& what);

// The file named by --settings, else installation.xml beside the program.
Result<InstallationSettings> loadSettingsFor(const std::optional<std::filesystem::path>& option);

} // namespace torvalink::cli
