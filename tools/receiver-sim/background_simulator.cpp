#include "background_simulator.h"

namespace torvalink::receiver::sim {

Result<std::unique_ptr<BackgroundSimulator>>
BackgroundSimulator::start(ReceiverState state, Faults faults, RunOptions options) {
    auto link = PtyLink::create();
    if (!link)
        return makeError(link.error());
    return std::unique_ptr<BackgroundSimulator>(
        new BackgroundSimulator(std::move(*link), std::move(state), faults, std::move(options)));
}

BackgroundSimulator::BackgroundSimulator(PtyLink link, ReceiverState state, Faults faults,
                                         RunOptions options)
    : m_link(std::move(link)), m_receiver(std::move(state), faults),
      m_loop(m_receiver, m_link, std::move(options)), m_thread([this] { m_loop.run(m_stop); }) {}

BackgroundSimulator::~BackgroundSimulator() {
    m_stop = true;
    m_thread.join();
}

} // namespace torvalink::receiver::sim
