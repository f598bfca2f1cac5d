#pragma once

// The wait of one write to the receiver (settings, a table position, a
// deletion in a transfer): send, wait for the answer, send the same command
// again on WriteAgain or when the answer does not come in time. The machine
// owns no timer; its driver feeds it the events and does what it answers.
// Unlike a bare "repeat until answered" it ends: after maxAttempts sends, and
// at once when the link is lost.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace torvalink::receiver {

enum class HandshakeAction {
    Send,   // send the command (again) and start the answer timer
    Wait,   // nothing to do; keep waiting (an event that does not concern this write)
    Finish, // the write is over; see outcome()
};

enum class HandshakeOutcome {
    Pending,      // still running
    Confirmed,    // the receiver answered
    NotConfirmed, // every attempt went unanswered or was refused with WriteAgain
    LinkLost,     // the port closed while waiting
};

// Attempts of a settings write: one every 3 s for about 30 s.
inline constexpr int kSettingsWriteAttempts = 10;

class WriteHandshake {
public:
    explicit WriteHandshake(int maxAttempts);

    // Begins a write: always Send.
    HandshakeAction start();
    // WriteDone, or TransmitterDeleted for a deletion.
    HandshakeAction answered();
    // The receiver asks for the same command again.
    HandshakeAction writeAgain();
    // The answer timer ran out.
    HandshakeAction timedOut();
    // The port closed.
    HandshakeAction linkLost();

    HandshakeOutcome outcome() const { return m_outcome; }
    bool waiting() const { return m_outcome == HandshakeOutcome::Pending && m_attempts > 0; }
    // Sends so far, the first one included.
    int attempts() const { return m_attempts; }
    int maxAttempts() const { return m_maxAttempts; }

private:
    HandshakeAction again();
    HandshakeAction finish(HandshakeOutcome outcome);

    int m_maxAttempts;
    int m_attempts = 0;
    HandshakeOutcome m_outcome = HandshakeOutcome::Pending;
};

// Which command an answer belongs to. WriteDone and WriteAgain name no
// command, but the receiver answers the writes it gets one by one, in order:
// the first answer that comes belongs to the oldest send still unanswered.
// A send whose answer is lost stays owed until the next command has let it
// come (or given up on it and forgotten it), so a late answer is never taken
// for the next command's.
class AnswerSequence {
public:
    // A write went out for `command` (0: a command nobody waits for).
    void sent(std::uint64_t command);
    // An answer came: the command it belongs to, or nothing when no send waits.
    std::optional<std::uint64_t> answered();
    // Sends still without an answer.
    std::size_t owed() const { return m_unanswered.size(); }
    // The owed answers are taken as lost (after a wait for them, or a new link).
    void forget() { m_unanswered.clear(); }

private:
    std::deque<std::uint64_t> m_unanswered;
};

} // namespace torvalink::receiver
