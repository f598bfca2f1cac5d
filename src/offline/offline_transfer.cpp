/*
 * Walks the plan's steps in order and keeps one outcome per step, each starting as NotSent.
 * runStep sends the step at m_next. A service code is written and drained directly, and any other
 * command goes through a WriteTransaction whose finished signal leads to stepDone. stepDone
 * records the outcome and ends the transfer on anything but Confirmed or Sent; otherwise it
 * reports progress and queues runStep on the event loop. A stop request is checked only between
 * steps.
 */
#include "offline/offline_transfer.h"

#include "receiver/receiver_connection.h"
#include "receiver/write_transaction.h"

#include <QTimer>

namespace torvalink::offline {

using receiver::HandshakeOutcome;
using receiver::WriteTransaction;

namespace {

constexpr std::chrono::milliseconds kTransmitterTimeout{1000};
constexpr std::chrono::milliseconds kSettingsTimeout{3000};

// LinkLost is kept apart from the other failures. Every other handshake outcome besides Confirmed
// becomes NotConfirmed, and that ends the transfer in stepDone.
StepOutcome outcomeOf(HandshakeOutcome outcome) {
    switch (outcome) {
    case HandshakeOutcome::Confirmed:
        return StepOutcome::Confirmed;
    case HandshakeOutcome::LinkLost:
        return StepOutcome::LinkLost;
    default:
        return StepOutcome::NotConfirmed;
    }
}

} // namespace

OfflineTransfer::OfflineTransfer(receiver::ReceiverConnection& connection, TransferPlan plan,
                                 QObject* parent)
    : QObject(parent), m_connection(connection), m_plan(std::move(plan)),
      m_outcomes(m_plan.steps.size(), StepOutcome::NotSent) {}

void OfflineTransfer::start() {
    m_running = true;
    m_next = 0;
    runStep();
}

void OfflineTransfer::stop() {
    if (m_running)
        m_stopRequested = true;
}

void OfflineTransfer::runStep() {
    // The end check comes before the stop check. So a stop requested during the last step still
    // finishes with transferComplete of the outcomes rather than with false.
    if (m_next == m_plan.steps.size()) {
        m_running = false;
        emit progress(m_plan.progressMaximum);
        emit finished(transferComplete(m_outcomes));
        return;
    }
    if (m_stopRequested) {
        m_running = false;
        emit finished(false);
        return;
    }
    const TransferStep& step = m_plan.steps[m_next];
    const std::size_t index = m_next;
    if (const auto* code = std::get_if<receiver::WriteServiceCode>(&step.command)) {
        // The receiver does not answer the service code: it counts as sent
        // once it has left the port.
        const bool open = m_connection.isOpen();
        const bool left = open && m_connection.sendAndDrain(receiver::encode(*code));
        // A service code is sent once, so stepSent reports attempt 1 before the outcome is known.
        emit stepSent(index, 1);
        // A closed port gives LinkLost, and an open port whose drain fails gives NotSent. Both end
        // the transfer.
        stepDone(left ? StepOutcome::Sent : open ? StepOutcome::NotSent : StepOutcome::LinkLost);
        return;
    }
    receiver::Frame frame =
        std::visit([](const auto& c) { return receiver::encode(c); }, step.command);
    const auto* deletion = std::get_if<receiver::DeleteTransmitter>(&step.command);
    const bool settings = std::holds_alternative<receiver::TransferSettings>(step.command);
    m_write = new WriteTransaction(
        m_connection, std::move(frame),
        deletion ? WriteTransaction::Answer::TransmitterDeleted
                 : WriteTransaction::Answer::WriteDone,
        settings ? kSettingsTimeout : kTransmitterTimeout, kAttempts,
        // Polling goes on while a command is out, so its answer is read as soon
        // as it arrives and the next command follows without an idle pause.
        WriteTransaction::Polling::Keep, this);
    // The deleted position goes to the transaction together with the TransmitterDeleted answer it
    // waits for.
    if (deletion)
        m_write->deletedPosition = deletion->position;
    connect(m_write, &WriteTransaction::sent, this,
            [this, index](int attempt) { emit stepSent(index, attempt); });
    connect(m_write, &WriteTransaction::finished, this, [this](HandshakeOutcome outcome) {
        // deleteLater is used because the transaction is still emitting this signal. m_write is a
        // QPointer, so it becomes null once the object is gone.
        m_write->deleteLater();
        stepDone(outcomeOf(outcome));
    });
    m_write->start();
}

void OfflineTransfer::stepDone(StepOutcome outcome) {
    // The index is taken before m_next advances, so the outcome lands on the step that just ran.
    const std::size_t index = m_next++;
    m_outcomes[index] = outcome;
    emit stepFinished(index, outcome);
    if (outcome != StepOutcome::Confirmed && outcome != StepOutcome::Sent) {
        m_running = false;
        emit finished(false);
        return;
    }
    // Each step carries its own progress value from the plan. runStep is queued rather than
    // called, so the transaction's finished handler returns before the next command starts.
    emit progress(m_plan.steps[index].progress);
    // The next command goes as soon as this answer has been handled.
    QTimer::singleShot(0, this, &OfflineTransfer::runStep);
}

} // namespace torvalink::offline
