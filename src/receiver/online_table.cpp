#include "receiver/online_table.h"

#include <algorithm>
#include <cstdio>

namespace torvalink::receiver {

Trecord recordOf(const TransmitterRecord& reply) {
    Trecord r;
    r.serial = static_cast<std::int32_t>(reply.serial);
    r.lp = reply.position;
    r.maska = reply.mask;
    r.licznik = std::to_string(reply.counter);
    r.nazwa = reply.name;
    r.zabl = reply.blocked;
    r.zdal = reply.remote;
    return r;
}

bool OnlineTable::store_transmitter(const Trecord& record) {
    if (Trecord* existing = find(record.lp)) {
        *existing = record;
        return false;
    }
    m_records.push_back(record);
    return true;
}

bool OnlineTable::remove_transmitter(std::int32_t position) {
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [position](const Trecord& r) { return r.lp == position; });
    if (it == m_records.end())
        return false;
    m_records.erase(it);
    return true;
}

Trecord* OnlineTable::find(std::int32_t position) {
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [position](const Trecord& r) { return r.lp == position; });
    return it == m_records.end() ? nullptr : &*it;
}

const Trecord* OnlineTable::find(std::int32_t position) const {
    return const_cast<OnlineTable*>(this)->find(position);
}

RelayMode relayModeOf(std::uint16_t value) {
    if (value == kRelayBistable)
        return RelayMode::Bistable;
    if (value == kRelayHoldToRun)
        return RelayMode::HoldToRun;
    return RelayMode::Monostable;
}

std::uint16_t relayValue(int modeIndex, int seconds) {
    if (modeIndex == static_cast<int>(RelayMode::Bistable))
        return kRelayBistable;
    if (modeIndex == static_cast<int>(RelayMode::HoldToRun))
        return kRelayHoldToRun;
    return static_cast<std::uint16_t>(std::clamp(seconds, 0, 0xFFFF));
}

ReceiverSettings settingsWithinRange(const ReceiverSettings& settings) {
    constexpr std::uint16_t kLongestTime = kRelayHoldToRun - 1;
    constexpr std::uint8_t kLastEntry = 99;
    ReceiverSettings s = settings;
    for (std::uint16_t* relay : {&s.relay1, &s.relay2})
        if (*relay > kRelayHoldToRun)
            *relay = kLongestTime;
    s.entry1 = std::min(s.entry1, kLastEntry);
    s.entry2 = std::min(s.entry2, kLastEntry);
    return s;
}

NumberFields numberFields(std::uint32_t number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%09u", static_cast<unsigned>(number));
    const std::string text(digits);
    // The last eight digits; a number past eight digits shows its low ones.
    const std::string last8 = text.substr(text.size() - 8);
    return {last8.substr(0, 2), last8.substr(2, 3), last8.substr(5, 3)};
}

std::optional<std::uint32_t> numberOfFields(const NumberFields& fields) {
    const auto value = [](const std::string& text,
                          std::size_t width) -> std::optional<std::uint32_t> {
        if (text.empty() || text.size() > width)
            return std::nullopt;
        std::uint32_t v = 0;
        for (char c : text) {
            if (c < '0' || c > '9')
                return std::nullopt;
            v = v * 10 + static_cast<std::uint32_t>(c - '0');
        }
        return v;
    };
    const auto a = value(fields.first, 2), b = value(fields.second, 3), c = value(fields.third, 3);
    if (!a || !b || !c)
        return std::nullopt;
    return *a * 1000000u + *b * 1000u + *c;
}

} // namespace torvalink::receiver
