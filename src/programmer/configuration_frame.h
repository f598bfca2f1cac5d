#pragma once

// The frames that change a receiver's settings by radio. The programmer sends
// each one like a transmitter code: a KeeLoq-enciphered block followed by the
// parameters in clear, so the receiver in its learning state can check them
// against its model's configuration key. A sending is three steps: PIN and
// channel entries, the new receiver number, the channel modes.

#include "common/installation_settings.h"
#include "programmer/programmer_reports.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace torvalink::programmer {

using ConfigFrame = std::array<std::uint8_t, kConfigFrameSize>; // F0..F8
using ConfigParameters = std::array<std::uint8_t, 6>;           // P0..P5

// The two receiver models of the configuration dialog; each has its own key.
enum class ConfigPage { First = 0, Second = 1 };

inline constexpr int kConfigSteps = 3;
inline constexpr std::size_t kPinDigits = 6;
inline constexpr int kMaxConfigEntry = 99;
inline constexpr int kMaxRelayMode = 999;          // 0 bistable, 1..998 seconds, 999 hold-to-run
inline constexpr std::uint8_t kConfigFrameTag = 2; // F8

struct ConfigurationSettings {
    ConfigPage page = ConfigPage::First;
    std::uint32_t pin = 0;   // the second model takes no PIN: it sends zeros
    std::uint8_t entry1 = 1; // entries of the first model's channels, sent on both pages
    std::uint8_t entry2 = 0;
    std::uint32_t receiver = 0; // the new receiver number
    std::uint16_t mode1 = 1;    // channel 1 (the page's own mode field)
    std::uint16_t mode2 = 1;    // channel 2
};

// P0..P5 of step 1, 2 or 3.
ConfigParameters configParameters(const ConfigurationSettings& settings, int step);

// F0..F3: P4, P5, P0, P1 AND 3 enciphered with the key; F4..F7: P0..P3; F8: 2.
ConfigFrame buildConfigFrame(const ConfigParameters& p, const Key64& key);

// The three frames of a sending, under the key of the settings' page.
std::array<ConfigFrame, kConfigSteps> configurationFrames(const ConfigurationSettings& settings,
                                                          const std::array<Key64, 2>& keys);

// Exactly six digits; leading zeros do not change the value.
std::optional<std::uint32_t> parsePin(std::string_view text);
// Exactly eight digits.
std::optional<std::uint32_t> parseReceiverNumber(std::string_view text);

// A frame read back as a receiver would: which key deciphers it to a block
// that agrees with the clear bytes, and what the step carries.
struct DecodedConfigFrame {
    ConfigPage page = ConfigPage::First;
    int step = 0; // 1..3
    ConfigParameters p{};

    std::uint32_t pin() const;      // step 1
    std::uint8_t entry1() const;    // step 1
    std::uint8_t entry2() const;    // step 1
    std::uint32_t receiver() const; // step 2
    std::uint16_t mode1() const;    // step 3
    std::uint16_t mode2() const;    // step 3
};

// Empty when the frame is not one of ours (wrong tag or step, or no key agrees).
std::optional<DecodedConfigFrame> decodeConfigFrame(const ConfigFrame& frame,
                                                    const std::array<Key64, 2>& keys);

} // namespace torvalink::programmer
