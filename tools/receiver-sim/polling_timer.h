#pragma once

// The receiver window's polling timer, for tests and benchmarks that stand in
// for the window: each tick takes up to 21 bytes from the port into the
// collector; the next tick comes 1 ms after a byte and 10 ms after none.

#include "receiver/frame_collector.h"
#include "receiver/wcom.h"

#include <chrono>
#include <thread>

namespace torvalink::receiver::sim {

inline void pollTick(TWcom& port, FrameCollector& collector) {
    for (int i = 0; i < 21; ++i) {
        bool tr = false;
        const std::uint8_t byte = port.ReadByte(tr);
        if (!tr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return;
        }
        collector.collect_byte(byte);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Polls until the condition holds or the timeout passes; returns the condition.
template <class Condition>
bool pollUntil(TWcom& port, FrameCollector& collector, Condition condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pollTick(port, collector);
    }
    return true;
}

} // namespace torvalink::receiver::sim
