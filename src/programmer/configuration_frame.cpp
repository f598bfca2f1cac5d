#include "programmer/configuration_frame.h"

#include "programmer/keeloq.h"

#include <algorithm>

namespace torvalink::programmer {

namespace {

std::uint8_t byteOf(std::uint32_t value, int index) {
    return static_cast<std::uint8_t>(value >> (8 * index));
}

std::optional<std::uint32_t> parseDigits(std::string_view text, std::size_t count) {
    if (text.size() != count ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text)
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    return value;
}

BlockBytes blockOf(const ConfigParameters& p) {
    return {p[4], p[5], p[0], static_cast<std::uint8_t>(p[1] & 0x03)};
}

} // namespace

ConfigParameters configParameters(const ConfigurationSettings& s, int step) {
    switch (step) {
    case 1: {
        const std::uint32_t pin = s.page == ConfigPage::First ? s.pin : 0;
        return {byteOf(pin, 0), byteOf(pin, 1), byteOf(pin, 2), 1, s.entry1, s.entry2};
    }
    case 2:
        return {byteOf(s.receiver, 0), byteOf(s.receiver, 1), 0, 2,
                byteOf(s.receiver, 2), byteOf(s.receiver, 3)};
    default:
        return {byteOf(s.mode1, 0), byteOf(s.mode1, 1), 0, 3,
                byteOf(s.mode2, 0), byteOf(s.mode2, 1)};
    }
}

ConfigFrame buildConfigFrame(const ConfigParameters& p, const Key64& key) {
    BlockBytes block = blockOf(p);
    keeloqEncryptInPlace(block, key);
    return {block[0], block[1], block[2], block[3], p[0], p[1], p[2], p[3], kConfigFrameTag};
}

std::array<ConfigFrame, kConfigSteps> configurationFrames(const ConfigurationSettings& settings,
                                                          const std::array<Key64, 2>& keys) {
    const Key64& key = keys[static_cast<std::size_t>(settings.page)];
    std::array<ConfigFrame, kConfigSteps> frames{};
    for (int step = 1; step <= kConfigSteps; ++step)
        frames[static_cast<std::size_t>(step - 1)] =
            buildConfigFrame(configParameters(settings, step), key);
    return frames;
}

std::optional<std::uint32_t> parsePin(std::string_view text) {
    return parseDigits(text, kPinDigits);
}

std::optional<std::uint32_t> parseReceiverNumber(std::string_view text) {
    return parseDigits(text, 8);
}

std::uint32_t DecodedConfigFrame::pin() const {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
}
std::uint8_t DecodedConfigFrame::entry1() const {
    return p[4];
}
std::uint8_t DecodedConfigFrame::entry2() const {
    return p[5];
}
std::uint32_t DecodedConfigFrame::receiver() const {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[4]} << 16 |
           std::uint32_t{p[5]} << 24;
}
std::uint16_t DecodedConfigFrame::mode1() const {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint16_t DecodedConfigFrame::mode2() const {
    return static_cast<std::uint16_t>(p[4] | p[5] << 8);
}

std::optional<DecodedConfigFrame> decodeConfigFrame(const ConfigFrame& frame,
                                                    const std::array<Key64, 2>& keys) {
    const int step = frame[7];
    if (frame[8] != kConfigFrameTag || step < 1 || step > kConfigSteps)
        return std::nullopt;
    for (const ConfigPage page : {ConfigPage::First, ConfigPage::Second}) {
        BlockBytes block{frame[0], frame[1], frame[2], frame[3]};
        blockToBytes(keeloqDecrypt(blockFromBytes(block),
                                   keyFromBytes(keys[static_cast<std::size_t>(page)])),
                     block);
        // The receiver's own check: the enciphered copy of P0 and P1's low
        // bits must agree with the clear ones.
        if (block[2] != frame[4] || block[3] != (frame[5] & 0x03))
            continue;
        DecodedConfigFrame decoded;
        decoded.page = page;
        decoded.step = step;
        decoded.p = {frame[4], frame[5], frame[6], frame[7], block[0], block[1]};
        return decoded;
    }
    return std::nullopt;
}

} // namespace torvalink::programmer
