#pragma once

// A radio sending of configuration frames through the programmer: each frame is
// sent for two seconds, again after every acknowledgement the programmer gives
// (`wyslij`), while events keep flowing. The programmer's acknowledgement is the
// only sign that a frame went out, so each step counts them: a step without one
// was not confirmed.

#include "programmer/configuration_frame.h"

#include <QObject>
#include <array>
#include <cstdint>

class QTimer;

namespace torvalink::programmer {

class ProgrammerLink;

class ConfigurationSender : public QObject {
    Q_OBJECT

public:
    static constexpr int kStepMs = 2000;

    struct StepOutcome {
        int framesSent = 0; // writes the programmer took
        int acknowledgements = 0;
        bool confirmed() const { return acknowledgements > 0; }
    };
    using Outcome = std::array<StepOutcome, kConfigSteps>;

    explicit ConfigurationSender(ProgrammerLink& link, QObject* parent = nullptr);

    // Runs the three steps in turn; returns after six seconds whatever the
    // programmer does.
    Outcome send(const std::array<ConfigFrame, kConfigSteps>& frames);
    bool sending() const { return m_sending; }

    static bool allConfirmed(const Outcome& outcome);

signals:
    void stepStarted(int step); // 1..3

private:
    void wyslij(const ConfigFrame& frame, StepOutcome& outcome);
    void ConfigAck();

    ProgrammerLink& m_link;
    QTimer* Timer1 = nullptr;
    StepOutcome* m_step = nullptr; // the step being sent
    bool m_sending = false;
    bool flaga = false; // sent and not yet acknowledged
    bool m_done = false;
};

} // namespace torvalink::programmer
