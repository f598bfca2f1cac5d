#pragma once

// Settings of an installation, read once at start from installation.xml beside
// the program: the scrambler key of the database's password entry, what a new
// database starts with, and the key material of the transmitter cipher. These
// are secrets: nothing here is ever printed or logged, and error messages name
// the file and the item, never a value.

#include "common/result.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace torvalink {

using Key64 = std::array<std::uint8_t, 8>; // byte 0 first, as written in the file

struct InstallationSettings {
    std::string scramblerKey;       // 26 letters A..Z, each once
    std::string initialPassword;    // password of a new database (7 characters)
    std::string initialPin;         // default receiver PIN of a new database (6 digits)
    bool initialAskPassword = true; // ask for the password at start in a new database

    Key64 makerKey{};
    Key64 receiverMasks{}; // M0..M7
    Key64 ownFormatKey{};
    std::array<Key64, 2> configurationKeys{};
    std::uint8_t ownFormatTagA = 0; // 4-bit tags of the maker's own format, A != B
    std::uint8_t ownFormatTagB = 0;
};

inline constexpr std::string_view kInstallationSettingsFileName = "installation.xml";

Result<InstallationSettings> parseInstallationSettings(std::string_view xml,
                                                       const std::string& sourceName);
Result<InstallationSettings> loadInstallationSettings(const std::filesystem::path& path);

} // namespace torvalink
