#include "receiver/frame_collector.h"

#include <algorithm>
#include <utility>

namespace torvalink::receiver {

FrameCollector::FrameCollector(BodyHandler onBody) : m_onBody(std::move(onBody)) {}

FrameCollector::FrameCollector(ReplyHandler& replies)
    : m_onBody([&replies](std::span<const std::uint8_t> body) { dispatch_frame(body, replies); }) {}

void FrameCollector::collect_byte(std::uint8_t byte) {
    if (byte == kFrameStart) {
        m_count = 0;
        return;
    }
    if (byte == kFrameEnd) {
        if (m_count == 0)
            return;
        // The handler gets its own copy so it may feed this collector again.
        std::array<std::uint8_t, kCapacity> body;
        const std::size_t length = std::exchange(m_count, 0);
        std::copy_n(m_body.begin(), length, body.begin());
        if (m_onBody)
            m_onBody(std::span<const std::uint8_t>(body.data(), length));
        return;
    }
    if (m_count == kCapacity)
        m_count = 0;
    m_body[m_count++] = byte;
}

void FrameCollector::collect(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes)
        collect_byte(b);
}

} // namespace torvalink::receiver
