#pragma once

// The commands that write a summary into a receiver, in the order the
// receiver needs them: every deletion first (a replaced transmitter loses its
// position before it is written anew), then the transmitters, then the
// settings and the service code.

#include "offline/comparison.h"
#include "receiver/receiver_commands.h"

#include <cstddef>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace torvalink::offline {

using TransferCommand = std::variant<receiver::DeleteTransmitter, receiver::WriteTransmitter,
                                     receiver::TransferSettings, receiver::WriteServiceCode>;

struct TransferStep {
    TransferCommand command;
    std::optional<std::size_t> entry; // summary entry written or deleted
    int progress = 0;                 // progress-bar value once the step is done
};

struct TransferPlan {
    std::vector<TransferStep> steps;
    int progressMaximum = 0; // two passes over the whole summary
};

// Settings to send; none when the installer leaves the receiver's settings.
struct SettingsToSend {
    receiver::ReceiverSettings settings;
    // The receiver's own code goes back unchanged; nothing is sent when it
    // has not been read, so an unknown code never overwrites it.
    std::optional<std::uint32_t> serviceCode;
};

TransferPlan planTransfer(std::span<const Trecord_zestawienie> summary,
                          const std::optional<SettingsToSend>& settings);

// The receiver's settings frame from the new settings as the editor holds
// them; the receiver number must be eight digits.
receiver::ReceiverSettings transferSettings(const SettingsForm& form);

// The same from a file's settings.
receiver::ReceiverSettings transferSettings(const OfflineSettings& settings);

// The command that writes one summary entry to its position.
receiver::WriteTransmitter writeCommand(const Trecord_zestawienie& entry);

} // namespace torvalink::offline
