#include "programmer/serial_generator.h"

namespace torvalink::programmer {

std::uint32_t SerialGenerator::serialAt(const CivilTime& t, int divisor) {
    // 64-bit so that far dates and years before 2011 cannot overflow.
    const std::int64_t days =
        (std::int64_t{t.year} - 2011) * 372 + (t.month - 1) * 31 + (t.day - 1);
    const std::int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return static_cast<std::uint32_t>(seconds / divisor) & 0x0FFFFFFFu;
}

void SerialGenerator::WyznaczSerialPilota() {
    if (m_divisor <= 0)
        return;
    const CivilTime now = m_clock();
    if (now.second == m_lastSecond || now.second % m_divisor != 0)
        return;
    m_lastSecond = now.second;
    m_pending = serialAt(now, m_divisor);
    m_ready = true;
}

std::int32_t SerialGenerator::PobierzSerialPilota() {
    // Tick and take both run on the UI thread, so no computation can be in
    // progress here.
    if (!m_ready)
        return 0;
    m_ready = false;
    return static_cast<std::int32_t>(m_pending);
}

} // namespace torvalink::programmer
