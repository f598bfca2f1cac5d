#pragma once

// The maker's own transmitter format: KeeLoq under a device key derived from the
// transmitter's serial number with the own-format key and the two tags. The
// hopping part carries the counter (D0, D1), serial bits 0..7 (D2), and in D3
// the buttons (high nibble) over serial bits 8..9 (low two bits).

#include "programmer/cipher_buffers.h"
#include "programmer/received_code.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvalink::programmer {

struct OwnFormatTransmitter {
    std::uint32_t serialNumber = 0; // 28 bits
    std::string buttons;            // Klawisze of b7
    std::uint16_t counter = 0;
};

// Decodes a received code in the own format with the window's buffers; nothing
// when the code is not valid in it. Leaves the device key in the working key.
std::optional<OwnFormatTransmitter> DekodujPilotaVelmora(CipherBuffers& buffers,
                                                         const ReceivedCodeBytes& savedCode);

// What an own-format transmitter with this serial sends for a button press.
ReceivedCodeBytes encodeOwnFormatCode(const CipherKeys& keys, std::uint32_t serialNumber,
                                      std::uint8_t buttons, std::uint16_t counter);

} // namespace torvalink::programmer
