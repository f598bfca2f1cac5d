/*
 * Keeps the receiver's Trecords in the order they arrived, with at most one per position. Storing
 * replaces an existing position, and every lookup is a linear scan over the vector.
 */
#include "receiver/online_table.h"

#include <algorithm>

namespace torvalink::receiver {

// The counter becomes decimal text, and the serial is stored as a signed 32-bit value.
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

// Storing position 5 twice leaves one entry holding the second record, and the second call returns
// false.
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

// Reuses the non-const search; nothing is changed through it.
const Trecord* OnlineTable::find(std::int32_t position) const {
    return const_cast<OnlineTable*>(this)->find(position);
}

} // namespace torvalink::receiver
