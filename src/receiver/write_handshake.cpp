/*
 * Counts the sends of one write and turns each event into the write's next action, while
 * AnswerSequence pairs each answer with the oldest unanswered send, first in, first out. Before
 * start() and after a Finish, waiting() is false, so every event returns Wait and changes nothing.
 */
#include "receiver/write_handshake.h"

#include <algorithm>

namespace torvalink::receiver {

// A zero or negative count still allows one send.
WriteHandshake::WriteHandshake(int maxAttempts) : m_maxAttempts(std::max(1, maxAttempts)) {}

HandshakeAction WriteHandshake::start() {
    m_attempts = 1;
    m_outcome = HandshakeOutcome::Pending;
    return HandshakeAction::Send;
}

HandshakeAction WriteHandshake::answered() {
    // An answer that comes when nothing waits belongs to someone else.
    if (!waiting())
        return HandshakeAction::Wait;
    return finish(HandshakeOutcome::Confirmed);
}

HandshakeAction WriteHandshake::writeAgain() {
    if (!waiting())
        return HandshakeAction::Wait;
    return again();
}

HandshakeAction WriteHandshake::timedOut() {
    if (!waiting())
        return HandshakeAction::Wait;
    return again();
}

HandshakeAction WriteHandshake::linkLost() {
    if (!waiting())
        return HandshakeAction::Wait;
    return finish(HandshakeOutcome::LinkLost);
}

// With maxAttempts 3: start() sets 1, two time-outs raise it to 2 and 3, and the third ends
// NotConfirmed.
HandshakeAction WriteHandshake::again() {
    if (m_attempts >= m_maxAttempts)
        return finish(HandshakeOutcome::NotConfirmed);
    ++m_attempts;
    return HandshakeAction::Send;
}

HandshakeAction WriteHandshake::finish(HandshakeOutcome outcome) {
    m_outcome = outcome;
    return HandshakeAction::Finish;
}

void AnswerSequence::sent(std::uint64_t command) {
    m_unanswered.push_back(command);
}

std::optional<std::uint64_t> AnswerSequence::answered() {
    if (m_unanswered.empty())
        return std::nullopt;
    const std::uint64_t command = m_unanswered.front();
    m_unanswered.pop_front();
    return command;
}

} // namespace torvalink::receiver
