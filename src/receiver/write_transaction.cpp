/*
 * Runs one command through a WriteHandshake, using the connection's signals and one single-shot
 * timer. The timer first bounds the wait for answers still owed to earlier writes, then serves as
 * the answer timer. Each action the handshake returns is carried out by act(), which sends,
 * restarts the timer or ends the write.
 */
#include "receiver/write_transaction.h"

#include "receiver/link_timing.h"
#include "receiver/receiver_connection.h"

#include <QTimer>

namespace torvalink::receiver {

WriteTransaction::WriteTransaction(ReceiverConnection& connection, Frame frame, Answer answer,
                                   std::chrono::milliseconds timeout, int maxAttempts,
                                   Polling polling, QObject* parent)
    : QObject(parent), m_connection(connection), m_frame(std::move(frame)), m_answer(answer),
      m_polling(polling), m_timer(new QTimer(this)), m_handshake(maxAttempts) {
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    const auto scaled =
        std::chrono::duration_cast<std::chrono::milliseconds>(linkInterval(timeout));
    // Kept at 1 ms or more, so a scaled time-out that rounds to 0 still waits.
    m_timer->setInterval(std::max<int>(1, static_cast<int>(scaled.count())));
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_settling) {
            // The settling wait is over: owed answers still missing count as lost, and this
            // write's own first send starts.
            m_connection.forgetOwedAnswers(); // lost, not late
            settled();
            return;
        }
        act(m_handshake.timedOut());
    });
}

void WriteTransaction::start() {
    // A repeated start() drops the earlier connections, so each signal reaches this object only
    // once.
    for (const auto& link : m_links)
        disconnect(link);
    m_links.clear();
    m_command = m_connection.newCommand();
    if (m_answer == Answer::TransmitterDeleted) {
        // The deletion's answer names its position.
        m_links << connect(&m_connection, &ReceiverConnection::transmitterDeleted, this,
                           [this](const TransmitterDeleted& r) {
                               // Without a deletedPosition, any position's report ends the
                               // deletion.
                               if (!deletedPosition || *deletedPosition == r.position)
                                   act(m_handshake.answered());
                           });
    }
    m_links << connect(&m_connection, &ReceiverConnection::writeAnswered, this,
                       &WriteTransaction::answer);
    m_links << connect(&m_connection, &ReceiverConnection::closed, this, [this] {
        if (m_settling) {
            m_settling = false;
            // Starting the handshake makes waiting() true, so linkLost() below can finish with
            // LinkLost and finished() is still emitted.
            m_handshake.start(); // the write ends unsent
        }
        act(m_handshake.linkLost());
    });
    // A write with answers still owed lets them arrive first.
    if (m_answer == Answer::WriteDone && m_connection.isOpen() && m_connection.answersOwed() > 0) {
        m_settling = true;
        m_timer->start();
        return;
    }
    act(m_handshake.start());
    // On a closed port, act() skips the frame but emits sent(1), then the write finishes at once
    // with LinkLost.
    if (!m_connection.isOpen())
        act(m_handshake.linkLost());
}

void WriteTransaction::answer(quint64 command, bool writeAgain) {
    if (m_settling) {
        // No answer in the settling phase counts for this write; it only checks whether the last
        // owed one has come.
        if (m_connection.answersOwed() == 0)
            settled();
        return;
    }
    // A deletion is asked for again by an answer that no write is owed; a
    // write listens to its own answers only.
    const std::uint64_t mine = m_answer == Answer::WriteDone ? m_command : 0;
    if (command != mine)
        return;
    if (writeAgain)
        act(m_handshake.writeAgain());
    else if (m_answer == Answer::WriteDone)
        act(m_handshake.answered());
}

void WriteTransaction::settled() {
    m_settling = false;
    m_timer->stop();
    act(m_handshake.start());
}

void WriteTransaction::act(HandshakeAction action) {
    switch (action) {
    case HandshakeAction::Wait:
        return;
    case HandshakeAction::Send:
        if (m_connection.isOpen()) {
            if (m_polling == Polling::Pause)
                m_connection.send(m_frame, m_command);
            else
                m_connection.sendWhilePolling(m_frame, m_command);
        }
        // The timer also runs when the port is closed, so a time-out still uses up an attempt.
        m_timer->start();
        emit sent(m_handshake.attempts());
        return;
    case HandshakeAction::Finish:
        // Once the write is over, late answers, time-outs and a close no longer reach the
        // handshake.
        m_timer->stop();
        for (const auto& link : m_links)
            disconnect(link);
        m_links.clear();
        emit finished(m_handshake.outcome());
        return;
    }
}

} // namespace torvalink::receiver
