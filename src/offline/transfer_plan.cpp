/*
 * Turns comparison entries and optional settings into a TransferPlan of receiver commands: all
 * deletions first, then writes, then settings and the service code. Each step carries its command,
 * the entry it stands for, if any, and its progress value out of twice the entry count.
 */
#include "offline/transfer_plan.h"

#include <unordered_map>

namespace torvalink::offline {

receiver::WriteTransmitter writeCommand(const Trecord_zestawienie& entry) {
    receiver::WriteTransmitter command;
    command.position = static_cast<std::uint16_t>(entry.lp);
    // The serial is cut to kSerialMask and the counter to its low 16 bits; the position is
    // truncated to 16 bits.
    command.serial = static_cast<std::uint32_t>(entry.serial) & receiver::kSerialMask;
    command.blocked = entry.zabl;
    command.remote = entry.zdal;
    command.counter = static_cast<std::uint16_t>(entry.licznik & 0xFFFF);
    command.mask = static_cast<std::uint32_t>(entry.maska);
    command.name = entry.nazwa;
    return command;
}

receiver::ReceiverSettings transferSettings(const SettingsForm& form) {
    receiver::ReceiverSettings s;
    s.number = fieldNumber(joinNumberFields(form.numer));
    s.relay1 =
        receiver::relayValue(form.mode[0], static_cast<std::int32_t>(fieldNumber(form.time[0])));
    s.relay2 =
        receiver::relayValue(form.mode[1], static_cast<std::int32_t>(fieldNumber(form.time[1])));
    // Entry numbers are narrowed to 8 bits.
    s.entry1 = static_cast<std::uint8_t>(fieldNumber(form.entry[0]));
    s.entry2 = static_cast<std::uint8_t>(fieldNumber(form.entry[1]));
    s.description = form.opis;
    return s;
}

receiver::ReceiverSettings transferSettings(const OfflineSettings& settings) {
    return transferSettings(settingsForm(settings));
}

TransferPlan planTransfer(std::span<const Trecord_zestawienie> summary,
                          const std::optional<SettingsToSend>& settings) {
    TransferPlan plan;
    const int n = static_cast<int>(summary.size());
    // Each entry owns two progress values, i + 1 in the delete pass and n + i + 1 in the write
    // pass, so skipped steps leave gaps but the last value is still 2n. For example, with n = 3,
    // entry 1 deletes at 2 and writes at 5.
    plan.progressMaximum = 2 * n;
    for (std::size_t i = 0; i < summary.size(); ++i) {
        const Trecord_zestawienie& e = summary[i];
        // All replaced and deleted positions are cleared before any write, so a replaced position
        // receives its new transmitter only after the old one is deleted.
        if (e.tmp == kReplaced || e.tmp == kDeleted)
            plan.steps.push_back({receiver::DeleteTransmitter{static_cast<std::uint16_t>(e.lp)}, i,
                                  static_cast<int>(i) + 1});
    }
    // Several entries at one position (the offline table may hold a position
    // twice) all write the first one, and leaving it unchanged leaves the position.
    std::unordered_map<std::int32_t, std::size_t> first;
    for (std::size_t i = 0; i < summary.size(); ++i)
        first.try_emplace(summary[i].lp, i);
    for (std::size_t i = 0; i < summary.size(); ++i) {
        const Trecord_zestawienie& e = summary[i];
        const std::size_t written = first.at(e.lp);
        if ((e.tmp == kNew || e.tmp == kReplaced || e.tmp == kModified) &&
            !isLeftUnchanged(summary[written]))
            plan.steps.push_back(
                {writeCommand(summary[written]), written, n + static_cast<int>(i) + 1});
    }
    // Settings and the service code come last, both at the maximum progress value and with no
    // entry index.
    if (settings) {
        plan.steps.push_back(
            {receiver::TransferSettings{settings->settings}, std::nullopt, plan.progressMaximum});
        if (settings->serviceCode)
            plan.steps.push_back({receiver::WriteServiceCode{*settings->serviceCode}, std::nullopt,
                                  plan.progressMaximum});
    }
    return plan;
}

} // namespace torvalink::offline
