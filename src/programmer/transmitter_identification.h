#pragma once

// Identifying a received code as the reading view does: the maker key (local and
// manager transmitters), then the maker's own format, and always the remote test
// that tries the key of every candidate receiver in order. Windows and the CLI
// call this; none of them parses code bytes themselves.

#include "programmer/cipher_buffers.h"
#include "programmer/own_format.h"
#include "programmer/received_code.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace torvalink::programmer {

// A local (kind 0) or manager (kind 2) transmitter under the maker key.
struct MakerKeyTransmitter {
    TransmitterKind kind = TransmitterKind::Local;
    std::uint32_t serialNumber = 0; // 28 bits (the manager number for a manager)
    std::string buttons;            // Klawisze of b7
    std::uint16_t counter = 0;
};

// A remote transmitter (kind 1 or 3) under one candidate receiver's key.
struct RemoteTransmitter {
    std::size_t receiverIndex = 0; // into the candidate list: the first receiver with that number
    std::int32_t receiverNumber = 0;
    TransmitterKind kind = TransmitterKind::RemoteFirstFree;
    std::uint32_t serialNumber = 0; // 20 bits
    std::uint8_t assignmentCode = 0;
    std::uint8_t buttonValue = 0;
    std::string entry;                     // okresl_br: empty when the button opens nothing shown
    std::optional<std::uint16_t> position; // kind 3 only; kind 1 takes the first free position
    std::uint16_t counter = 0;
};

struct TransmitterIdentification {
    std::optional<MakerKeyTransmitter> makerKey;
    std::optional<OwnFormatTransmitter> ownFormat;
    std::optional<RemoteTransmitter> remote;

    bool recognised() const { return makerKey || ownFormat || remote; }
};

// A receiver number as the program reads one from text: its value, or -1 when
// the text is not a decimal number that fits.
std::int32_t receiverNumberValue(std::string_view text);

// Maker key; only kinds 0 and 2 count.
std::optional<MakerKeyTransmitter> decodeWithMakerKey(CipherBuffers& buffers,
                                                      const ReceivedCodeBytes& code);

// Tries each candidate's key in order (negative numbers skipped) and stops at the
// first under which the code is valid and of kind 1 or 3.
std::optional<RemoteTransmitter>
OdczytPilotaAutomatycznego(CipherBuffers& buffers, const ReceivedCodeBytes& code,
                           std::span<const std::int32_t> receiverNumbers);

// The whole identification; the own format is tried only when the maker key did
// not recognise the code, the remote test always.
TransmitterIdentification identifyTransmitter(CipherBuffers& buffers, const ReceivedCodeBytes& code,
                                              std::span<const std::int32_t> receiverNumbers);

} // namespace torvalink::programmer
