#include "programmer/own_format.h"

namespace torvalink::programmer {

namespace {

// Loads the device key of the serial in b4..b7 into the working key.
void loadDeviceKey(CipherBuffers& buffers, const ReceivedCodeBytes& code) {
    const CipherKeys& keys = buffers.keys();
    const auto half = [&](std::uint8_t tag) {
        buffers.setWorkingKey(keys.ownFormatKey);
        buffers.workingBlock() = {
            code[4], code[5], code[6],
            static_cast<std::uint8_t>((code[7] & 0x0Fu) | (tag & 0x0Fu) << 4)};
        buffers.DecryptVelmora();
        return buffers.workingBlock();
    };
    const BlockBytes low = half(keys.ownFormatTagA);
    const BlockBytes high = half(keys.ownFormatTagB);
    buffers.setWorkingKey({low[0], low[1], low[2], low[3], high[0], high[1], high[2], high[3]});
}

std::uint8_t ownFormatD3(std::uint8_t buttons, std::uint8_t b5) {
    return static_cast<std::uint8_t>((buttons & 0x0Fu) << 4 | (b5 & 0x03u));
}

} // namespace

std::optional<OwnFormatTransmitter> DekodujPilotaVelmora(CipherBuffers& buffers,
                                                         const ReceivedCodeBytes& savedCode) {
    buffers.codeBuffer() = savedCode;
    const ReceivedCodeBytes& b = buffers.codeBuffer();
    loadDeviceKey(buffers, b);
    buffers.workingBlock() = {b[0], b[1], b[2], b[3]};
    buffers.DecryptVelmora();
    const BlockBytes& d = buffers.workingBlock();
    const bool buttonsAgree = (b[7] >> 4) == (d[3] >> 4);
    const bool serialAgrees = b[4] == d[2] && (b[5] & 0x03u) == (d[3] & 0x03u);
    if (!buttonsAgree || !serialAgrees)
        return std::nullopt;
    ReceivedCode code{b};
    return OwnFormatTransmitter{code.serialNumber(), Klawisze(b[7]),
                                static_cast<std::uint16_t>(d[0] | d[1] << 8)};
}

ReceivedCodeBytes encodeOwnFormatCode(const CipherKeys& keys, std::uint32_t serialNumber,
                                      std::uint8_t buttons, std::uint16_t counter) {
    ReceivedCodeBytes code{};
    code[4] = static_cast<std::uint8_t>(serialNumber);
    code[5] = static_cast<std::uint8_t>(serialNumber >> 8);
    code[6] = static_cast<std::uint8_t>(serialNumber >> 16);
    code[7] = static_cast<std::uint8_t>(((serialNumber >> 24) & 0x0Fu) | (buttons & 0x0Fu) << 4);
    CipherBuffers buffers(keys);
    loadDeviceKey(buffers, code);
    const BlockBytes plain{static_cast<std::uint8_t>(counter),
                           static_cast<std::uint8_t>(counter >> 8), code[4],
                           ownFormatD3(buttons, code[5])};
    const std::uint32_t hopping =
        keeloqEncrypt(blockFromBytes(plain), keyFromBytes(buffers.workingKey()));
    blockToBytes(hopping, std::span<std::uint8_t, 4>(code.data(), 4));
    return code;
}

} // namespace torvalink::programmer
