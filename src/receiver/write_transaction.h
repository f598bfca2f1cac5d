#pragma once

// One write to the receiver that waits for its answer: the command goes out,
// an answer timer runs, WriteAgain or the time-out send it again, and the
// write ends with the answer, after its last attempt, or when the port closes.
// Only an answer that belongs to this command counts: answers still owed to
// an earlier write are let in first (for at most one answer time), and an
// answer to an earlier write that comes later is passed over.
// The settings write and the transfer both run their commands through this.

#include "receiver/receiver_protocol.h"
#include "receiver/write_handshake.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <chrono>
#include <optional>

class QTimer;

namespace torvalink::receiver {

class ReceiverConnection;

class WriteTransaction : public QObject {
    Q_OBJECT

public:
    enum class Answer {
        WriteDone,          // settings and table positions
        TransmitterDeleted, // a deletion: the receiver reports the position gone
    };
    enum class Polling {
        Pause, // pause the polling while the frame is queued (settings, positions)
        Keep,  // leave it running (the transfer's settings step)
    };

    WriteTransaction(ReceiverConnection& connection, Frame frame, Answer answer,
                     std::chrono::milliseconds timeout, int maxAttempts,
                     Polling polling = Polling::Pause, QObject* parent = nullptr);

    // Sends the command; finished() follows exactly once (at once when the port is closed).
    void start();

    bool running() const { return m_settling || m_handshake.waiting(); }
    HandshakeOutcome outcome() const { return m_handshake.outcome(); }
    int attempts() const { return m_handshake.attempts(); }

    // Position awaited by a deletion; another position's report does not end it.
    std::optional<std::uint16_t> deletedPosition;

signals:
    void finished(torvalink::receiver::HandshakeOutcome outcome);
    // Each time the command goes out; attempt counts from 1.
    void sent(int attempt);

private:
    void act(HandshakeAction action);
    void answer(quint64 command, bool writeAgain);
    void settled();

    ReceiverConnection& m_connection;
    Frame m_frame;
    Answer m_answer;
    Polling m_polling;
    QTimer* m_timer;
    WriteHandshake m_handshake;
    QList<QMetaObject::Connection> m_links;
    std::uint64_t m_command = 0;
    bool m_settling = false; // waiting for answers owed to earlier writes
};

} // namespace torvalink::receiver
