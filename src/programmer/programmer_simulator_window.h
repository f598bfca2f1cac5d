#pragma once

// A small window that drives the programmer simulator by hand: plug and unplug
// the programmer, place the virtual transmitter in it (ready or not ready) or
// take it out, and press its buttons A to D. It shows the programmer's mode and
// what the transmitter holds, so a whole programming and reading flow can be
// shown without hardware.

#include "programmer/simulated_programmer.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace torvalink::programmer {

class ProgrammerSimulatorWindow : public QWidget {
    Q_OBJECT

public:
    explicit ProgrammerSimulatorWindow(std::shared_ptr<SimulatedProgrammer> simulator,
                                       QWidget* parent = nullptr);
    ~ProgrammerSimulatorWindow() override;

    // English texts instead of Polish ones.
    void setEnglish(bool english);

private:
    void refresh();
    void press(char letter);
    QString say(const char* polish, const char* english) const;

    std::shared_ptr<SimulatedProgrammer> m_simulator;
    bool m_english = false;
    QString m_lastPress;
    QCheckBox* chbPodlaczony = nullptr;
    QRadioButton* rbBrak = nullptr;
    QRadioButton* rbGotowy = nullptr;
    QRadioButton* rbNiegotowy = nullptr;
    QLabel* lblTryb = nullptr;
    QLabel* lblPilot = nullptr;
    QLabel* lblZdarzenie = nullptr;
    QLabel* lblPrzyciski = nullptr;
};

} // namespace torvalink::programmer
