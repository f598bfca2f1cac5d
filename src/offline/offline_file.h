#pragma once

// Offline configuration files (*.tvl): a receiver's transmitter table and its
// settings as XML. Element and attribute names are case-sensitive, the reader
// finds children by name. A file is read whole before anything is handed out,
// so a broken file never replaces part of what the caller holds.

#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink::offline {

struct Trecord_offline {
    std::int32_t serial = 0;
    std::int32_t lp = 0; // position in the receiver's table
    std::int32_t licznik = 0;
    std::int32_t maska = 0; // bit k: button k drives relay 1; bit 16 + k: relay 2
    std::string nazwa{};
    bool zabl = false; // blocked
    bool zdal = false; // remote transmitter
    bool bylo = false; // comparison mark, never stored
};

struct OfflineSettings {
    std::string obiekt{}; // receiver number, eight digits as written
    std::string opis{};
    std::int32_t kanal1 = 0; // relay values: 0 bistable, 999 hold-to-run, else seconds
    std::int32_t kanal2 = 0;
    std::int32_t kanal1to = 0; // entry numbers of the relays
    std::int32_t kanal2to = 0;
    std::string rodzina{}; // service code as text; absent in files saved from the receiver
};

struct OfflineConfiguration {
    std::vector<Trecord_offline> transmitters; // in document order
    std::optional<OfflineSettings> settings;   // the last set element, if any
};

// What a receiver's table and its frames can hold. A file holding anything
// else is refused at load, naming the file, the line and the element, so
// nothing is cut or masked on its way to a receiver.
inline constexpr std::int32_t kMaxOfflinePosition = 1001; // positions run from 1
inline constexpr std::int32_t kMaxSerial = 0x0FFFFFFF;    // 28 bits
inline constexpr std::int32_t kMaxCounter = 0xFFFF;       // 16 bits travel
inline constexpr std::int32_t kMaxRelayValue = 999;       // 0, 1..998 seconds, 999
inline constexpr std::int32_t kMaxEntryNumber = 99;
inline constexpr std::uint32_t kMaxServiceCode = 0xFFFFFF; // three bytes
inline constexpr std::size_t kServiceCodeDigits = 8;

// One to eight digits within the receiver's three bytes.
bool isServiceCodeText(std::string_view text);

// Which save wrote the file: the receiver's table carries no service code.
enum class SaveKind { Offline, Online };

// The document's exact bytes: UTF-8 with its declaration, no indentation.
// A configuration without settings writes no set element, so it loads back
// as one (an empty set would name no receiver, which a load refuses).
std::string offlineFileText(const OfflineConfiguration& config, SaveKind kind);
// Written atomically: an existing file is replaced only by a complete one.
Status saveOfflineFile(const std::filesystem::path& path, const OfflineConfiguration& config,
                       SaveKind kind);

// sourceName names the file in messages.
Result<OfflineConfiguration> parseOfflineFile(std::string_view xml, const std::string& sourceName);
Result<OfflineConfiguration> loadOfflineFile(const std::filesystem::path& path);

// "01234567-Gate": the padded number and the description, with characters
// that cannot stand in a file name replaced in both, so neither chooses a
// folder.
std::string proposedFileName(std::string_view paddedNumber, std::string_view description);

} // namespace torvalink::offline
