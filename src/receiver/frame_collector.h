#pragma once

// Assembles reply bodies from the bytes of the link, one byte at a time:
// 0x0A starts a body, 0x0D ends it, and bytes after a 0x0D count as a body
// too, so a reply needs no start byte. The count is 8 bits wide, as on the
// receiver side: a body holds at most 256 bytes and the 257th starts over.

#include "receiver/receiver_replies.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace torvalink::receiver {

class FrameCollector {
public:
    using BodyHandler = std::function<void(std::span<const std::uint8_t> body)>;

    explicit FrameCollector(BodyHandler onBody);
    // Collects bytes and dispatches every complete reply to the handler.
    explicit FrameCollector(ReplyHandler& replies);

    void collect_byte(std::uint8_t byte);
    void collect(std::span<const std::uint8_t> bytes);

    // Drops a half-collected body (the link was closed).
    void reset() { m_count = 0; }

    std::span<const std::uint8_t> frame_body() const { return {m_body.data(), m_count}; }

    static constexpr std::size_t kCapacity = 256;

private:
    BodyHandler m_onBody;
    std::array<std::uint8_t, kCapacity> m_body{};
    std::size_t m_count = 0;
};

} // namespace torvalink::receiver
