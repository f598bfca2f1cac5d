#pragma once

// A small window that drives the programmer simulator by hand: plug and unplug
// the programmer, place the virtual transmitter in it (ready or not ready) or
// take it out, choose whether it has four buttons or two, and press its
// buttons (those of a two-button one up to four times in a row). It shows the programmer's mode and
// what the transmitter holds, so a whole programming and reading flow can be
// shown without hardware.

#include "programmer/simulated_programmer.h"
#include "ui/language.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace torvalink::programmer {

class ProgrammerSimulatorWindow : public QWidget {
    Q_OBJECT

public:
    explicit ProgrammerSimulatorWindow(std::shared_ptr<SimulatedProgrammer> simulator,
                                       QWidget* parent = nullptr);
    ~ProgrammerSimulatorWindow() override;

    void setLanguage(ui::Language language);
    // The keys with which the last configuration frame is read back.
    void setConfigurationKeys(const std::array<Key64, 2>& keys);

private:
    void refresh();
    void press(char letter);
    void layoutChosen();
    QString say(const char* english) const;
    QString configFrameText() const;

    std::shared_ptr<SimulatedProgrammer> m_simulator;
    ui::Language m_language = ui::Language::Polish;
    std::optional<std::array<Key64, 2>> m_configKeys;
    QString m_lastPress;
    QCheckBox* chbPodlaczony = nullptr;
    QRadioButton* rbBrak = nullptr;
    QRadioButton* rbGotowy = nullptr;
    QRadioButton* rbNiegotowy = nullptr;
    QLabel* lblTryb = nullptr;
    QLabel* lblPilot = nullptr;
    QLabel* lblZdarzenie = nullptr;
    QLabel* lblPrzyciski = nullptr;
    QComboBox* comUklad = nullptr; // four or two buttons
    QLabel* lblRazy = nullptr;
    QSpinBox* spnRazy = nullptr; // presses in a row, two buttons only
    std::array<QPushButton*, 4> m_buttons{};
    QLabel* lblRamka = nullptr; // the last configuration frame, decoded
};

} // namespace torvalink::programmer
