#pragma once

// The receiver's transmitter table as read over the link.

#include "receiver/receiver_replies.h"

#include <cstdint>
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

} // namespace torvalink::receiver
