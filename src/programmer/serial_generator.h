#pragma once

// Time-based serial numbers for new transmitters: three-second periods since
// 1 January 2011 in a calendar of twelve 31-day months, wrapping at 28 bits. The
// main window's 100 ms timer ticks the generator; programming takes the pending
// serial, so each value is handed out at most once.

#include "common/civil_time.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace torvalink::programmer {

using torvalink::CivilTime;
using torvalink::localCivilTime;

class SerialGenerator {
public:
    using Clock = std::function<CivilTime()>;

    inline static constexpr int kDivisor = 3;

    explicit SerialGenerator(Clock clock) : m_clock(std::move(clock)) {}

    // Until a divisor is set the tick computes nothing.
    void setDivisor(int divisor) { m_divisor = divisor; }

    // The timer's tick: on a new second that is a multiple of the divisor, the
    // pending serial becomes the serial of that moment.
    void WyznaczSerialPilota();
    // Takes the pending serial, 0 when none is pending.
    std::int32_t PobierzSerialPilota();

    static std::uint32_t serialAt(const CivilTime& time, int divisor);

private:
    Clock m_clock;
    int m_divisor = 0;
    int m_lastSecond = 0;
    std::uint32_t m_pending = 0;
    bool m_ready = false;
};

} // namespace torvalink::programmer
