// Feeds arbitrary input reports of arbitrary sizes to the receiving half of a
// programmer link, for both owners and several receive buffer sizes, and
// checks that a report the link accepts agrees with its length rule.

#include "programmer/programmer_reports.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace torvalink::programmer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the receive buffer size (0..255), the rest is reports
    // split at every 0xA5 byte, so that one run sees a sequence of them.
    const std::size_t bufferSize = data[0];
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    for (const auto owner :
         {ProgrammerReplyState::Owner::MainWindow, ProgrammerReplyState::Owner::AddTransmitter}) {
        ProgrammerReplyState state(owner, bufferSize);
        std::size_t start = 0;
        for (std::size_t i = 0; i <= rest.size(); ++i) {
            if (i < rest.size() && rest[i] != 0xA5)
                continue;
            const auto report = rest.subspan(start, i - start);
            start = i + 1;
            state.clearReplyFlags();
            const ReplyEvent event = state.ReceiveUsb(0, report);
            const std::size_t held = std::min(report.size(), bufferSize);
            if (event == ReplyEvent::Reply && state.ok()) {
                const std::uint8_t length = report[1];
                const bool rule = (report[0] == 0xFB && length == 30) ||
                                  (report[0] == 0xF8 && length == 27) ||
                                  (report[0] == 0xFC && length == 9);
                if (!rule || held < 2u + (length == 30 ? 30u : length))
                    __builtin_trap();
            }
            if (event == ReplyEvent::ReceivedCode && (report[1] != 9 || held < 11))
                __builtin_trap();
            if (owner == ProgrammerReplyState::Owner::AddTransmitter &&
                event != ReplyEvent::Ignored && event != ReplyEvent::ReceivedCode)
                __builtin_trap();
            (void)state.recordEcho();
            if (isTransmitterReady(state.codeBuffer()) && state.codeBuffer()[11] != 0)
                __builtin_trap();
        }
    }
    return 0;
}
