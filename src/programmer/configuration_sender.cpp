#include "programmer/configuration_sender.h"

#include "programmer/programmer_link.h"
#include "ui/wait.h"

#include <QTimer>
#include <algorithm>

namespace torvalink::programmer {

ConfigurationSender::ConfigurationSender(ProgrammerLink& link, QObject* parent)
    : QObject(parent), m_link(link) {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { m_done = true; });
    connect(&m_link, &ProgrammerLink::configAcknowledged, this, &ConfigurationSender::ConfigAck);
}

void ConfigurationSender::ConfigAck() {
    // Only a frame of this step that the programmer took can be acknowledged:
    // an answer to an earlier step's frame neither confirms this step nor
    // counts twice.
    if (!m_step || !flaga || m_step->acknowledgements >= m_step->framesSent)
        return;
    ++m_step->acknowledgements;
    flaga = false;
}

ConfigurationSender::Outcome
ConfigurationSender::send(const std::array<ConfigFrame, kConfigSteps>& frames) {
    Outcome outcome{};
    m_sending = true;
    for (int step = 0; step < kConfigSteps; ++step) {
        emit stepStarted(step + 1);
        wyslij(frames[static_cast<std::size_t>(step)], outcome[static_cast<std::size_t>(step)]);
    }
    m_sending = false;
    return outcome;
}

void ConfigurationSender::wyslij(const ConfigFrame& frame, StepOutcome& outcome) {
    flaga = false;
    m_done = false;
    m_step = &outcome;
    const int stepMs = ui::scaledInterval(kStepMs);
    Timer1->start(stepMs);
    while (!m_done) {
        if (!flaga) {
            if (m_link.sendConfigFrame(frame))
                ++outcome.framesSent;
            // A failed write is lost, as on the device: the step waits out its time.
            flaga = true;
        }
        // The timer ends the step; the loop's own limit only guards a starved timer.
        ui::processEventsUntil([this] { return m_done || !flaga; }, 2 * stepMs + 100);
    }
    Timer1->stop();
    // An acknowledgement already delivered while the step ended still counts.
    if (flaga)
        ui::processEventsUntil([this] { return !flaga; }, 0);
    m_step = nullptr;
}

bool ConfigurationSender::allConfirmed(const Outcome& outcome) {
    return std::all_of(outcome.begin(), outcome.end(),
                       [](const StepOutcome& s) { return s.confirmed(); });
}

} // namespace torvalink::programmer
