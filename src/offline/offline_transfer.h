#pragma once

// Runs a transfer plan over the receiver connection, one command at a time:
// each waits for its answer (1 s for a transmitter, 3 s for the settings),
// is sent again on WriteAgain or a time-out, and the transfer stops at once
// when the port closes or a command stays unanswered after its last attempt.
// The window and torvalink-cli both run transfers through this.

#include "offline/transfer_report.h"

#include <QObject>
#include <QPointer>
#include <vector>

namespace torvalink::receiver {
class ReceiverConnection;
class WriteTransaction;
} // namespace torvalink::receiver

namespace torvalink::offline {

class OfflineTransfer : public QObject {
    Q_OBJECT

public:
    // Sends of one command before the transfer gives up on it.
    static constexpr int kAttempts = 10;

    OfflineTransfer(receiver::ReceiverConnection& connection, TransferPlan plan,
                    QObject* parent = nullptr);

    // finished() follows exactly once.
    void start();

    // Stops once the command in flight has its answer (or gives up); the
    // rest stays NotSent and finished(false) follows.
    void stop();
    bool stopRequested() const { return m_stopRequested; }

    bool running() const { return m_running; }
    const TransferPlan& plan() const { return m_plan; }
    const std::vector<StepOutcome>& outcomes() const { return m_outcomes; }

signals:
    void progress(int value);
    // Every send of a step; attempt counts from 1.
    void stepSent(std::size_t step, int attempt);
    void stepFinished(std::size_t step, torvalink::offline::StepOutcome outcome);
    void finished(bool complete);

private:
    void runStep();
    void stepDone(StepOutcome outcome);

    receiver::ReceiverConnection& m_connection;
    TransferPlan m_plan;
    std::vector<StepOutcome> m_outcomes;
    std::size_t m_next = 0;
    QPointer<receiver::WriteTransaction> m_write;
    bool m_running = false;
    bool m_stopRequested = false;
};

} // namespace torvalink::offline
