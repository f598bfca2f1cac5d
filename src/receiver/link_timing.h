#pragma once

// Every interval of the receiver link (the serial reader's cycle, the
// waits of the window's transactions) passes through linkInterval, so a test
// can run the whole link faster with setLinkTimeScale.

#include <chrono>

namespace torvalink::receiver {

// One cycle of the serial reader thread: a queued frame leaves and received
// bytes are picked up at most this long after they arrive.
inline constexpr std::chrono::milliseconds kReaderCycle{100};

// The receiver window's waits, for the connection and transfers built on this.
inline constexpr std::chrono::milliseconds kStatusRequestDelay{3000}; // port open → StatusRequest
inline constexpr std::chrono::milliseconds kKeepAliveInterval{3500};
inline constexpr std::chrono::milliseconds kLinkWatchdog{10000}; // no answer → link lost
inline constexpr std::chrono::milliseconds kReconnectDelay{2000};
inline constexpr std::chrono::milliseconds kReopenAfterLostLink{20000};
inline constexpr std::chrono::milliseconds kSettingsAnswerTimeout{3000};
inline constexpr std::chrono::milliseconds kTransmitterAnswerTimeout{1000};

std::chrono::microseconds linkInterval(std::chrono::microseconds nominal);

// 1.0 is real time; 0.1 makes every interval ten times shorter.
void setLinkTimeScale(double scale);
double linkTimeScale();

} // namespace torvalink::receiver
