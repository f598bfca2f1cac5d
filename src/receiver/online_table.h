#pragma once

// The receiver's transmitter table as read over the link, and the rules of
// the settings fields that show it: relay modes and the receiver number split
// into 2 + 3 + 3 digits.

#include "receiver/receiver_replies.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvalink::receiver {

// One position of the receiver's table.
struct Trecord {
    std::int32_t serial = 0; // 28 bits
    std::int32_t lp = 0;     // position in the receiver's table
    std::uint32_t maska = 0; // bit k: button k drives relay 1; bit 16 + k: relay 2
    std::string licznik;     // counter as decimal text
    std::string nazwa;       // at most 22 characters
    bool zabl = false;       // blocked
    bool zdal = false;       // remote transmitter

    bool operator==(const Trecord&) const = default;
};

Trecord recordOf(const TransmitterRecord& reply);

// Positions in the order they arrived; each position at most once.
class OnlineTable {
public:
    // Replaces the entry with the record's position or appends it; true when appended.
    bool store_transmitter(const Trecord& record);
    // Removes the position; false when it was not there.
    bool remove_transmitter(std::int32_t position);
    Trecord* find(std::int32_t position);
    const Trecord* find(std::int32_t position) const;
    void clear() { m_records.clear(); }

    const std::vector<Trecord>& records() const { return m_records; }
    std::size_t size() const { return m_records.size(); }

private:
    std::vector<Trecord> m_records;
};

// Relay mode as the mode lists offer it.
enum class RelayMode { Bistable = 0, Monostable = 1, HoldToRun = 2 };

RelayMode relayModeOf(std::uint16_t value);
// Item 0 gives 0, item 2 gives 999, any other item (or none) the seconds.
std::uint16_t relayValue(int modeIndex, int seconds);

// Settings as read from a receiver, within what the editors and the files
// take: a monostable time beyond 998 s reads as 998, an entry number beyond
// 99 as 99. The window shows these and every save of them writes these.
ReceiverSettings settingsWithinRange(const ReceiverSettings& settings);

// The three number fields (2, 3 and 3 digits) of a received receiver number:
// nine digits with leading zeros, of which the last eight are shown.
struct NumberFields {
    std::string first, second, third;
    std::string joined() const { return first + second + third; }
};
NumberFields numberFields(std::uint32_t number);

// The number the fields stand for: first·1 000 000 + second·1 000 + third.
// Empty when a field is empty, not all digits, or longer than its width.
std::optional<std::uint32_t> numberOfFields(const NumberFields& fields);

} // namespace torvalink::receiver
