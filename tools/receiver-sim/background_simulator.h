#pragma once

// A simulated receiver on its own pseudo-terminal and thread, for tests and
// benchmarks that connect the real serial component to it.

#include "pty_link.h"

#include <future>
#include <memory>
#include <thread>
#include <type_traits>

namespace torvalink::receiver::sim {

class BackgroundSimulator {
public:
    static Result<std::unique_ptr<BackgroundSimulator>> start(ReceiverState state, Faults faults,
                                                              RunOptions options);
    ~BackgroundSimulator();
    BackgroundSimulator(const BackgroundSimulator&) = delete;
    BackgroundSimulator& operator=(const BackgroundSimulator&) = delete;

    const std::string& path() const { return m_link.path(); }
    SimulatorLoop& loop() { return m_loop; }

    // Runs action on the simulator's thread and waits for it to finish.
    template <class Action> auto call(Action action) {
        std::promise<decltype(action(std::declval<SimulatedReceiver&>()))> done;
        auto result = done.get_future();
        m_loop.post([&](SimulatedReceiver& r) {
            if constexpr (std::is_void_v<decltype(action(r))>) {
                action(r);
                done.set_value();
            } else {
                done.set_value(action(r));
            }
        });
        return result.get();
    }

private:
    BackgroundSimulator(PtyLink link, ReceiverState state, Faults faults, RunOptions options);

    PtyLink m_link;
    SimulatedReceiver m_receiver;
    SimulatorLoop m_loop;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace torvalink::receiver::sim
