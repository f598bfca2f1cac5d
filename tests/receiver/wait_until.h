#pragma once

// Waits for a condition that another thread (the serial reader, the
// simulator) makes true, checking it every millisecond up to a deadline.

#include <chrono>
#include <thread>

namespace torvalink::receiver::test {

template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace torvalink::receiver::test
