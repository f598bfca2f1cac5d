/*
 * Provides a hand-driven control window for a SimulatedProgrammer. Widget signals call the
 * simulator's setters, and the simulator's change listener calls refresh, which redraws every
 * label and check state from the simulator. Signal blockers inside refresh keep that redraw from
 * feeding back into the setters. Button presses and configuration frames are reported as text, the
 * frame decoded only once setConfigurationKeys has supplied keys.
 */
#include "programmer/programmer_simulator_window.h"

#include "programmer/configuration_frame.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace torvalink::programmer {

using ui::named;

namespace {

// Returns English text that callers pass through say; any mode other than the three named ones
// shows "?".
const char* modeName(std::uint8_t mode) {
    switch (mode) {
    case kModeProgramming:
        return "programming";
    case kModeListening:
        return "listening";
    case kModeReceiverList:
        return "receiver list";
    default:
        return "?";
    }
}

} // namespace

ProgrammerSimulatorWindow::ProgrammerSimulatorWindow(std::shared_ptr<SimulatedProgrammer> simulator,
                                                     QWidget* parent)
    : QWidget(parent, Qt::Window), m_simulator(std::move(simulator)) {
    setObjectName(QStringLiteral("ProgrammerSimulatorWindow"));
    auto* layout = new QVBoxLayout(this);

    // Widgets get object names through named, and setLanguage later finds the group box by its
    // name "grpPilot".
    chbPodlaczony = named<QCheckBox>(this, "chbPodlaczony");
    lblTryb = named<QLabel>(this, "lblTryb");
    layout->addWidget(chbPodlaczony);
    layout->addWidget(lblTryb);

    auto* placement = named<QGroupBox>(this, "grpPilot");
    auto* placementLayout = new QVBoxLayout(placement);
    rbBrak = named<QRadioButton>(placement, "rbBrak");
    rbGotowy = named<QRadioButton>(placement, "rbGotowy");
    rbNiegotowy = named<QRadioButton>(placement, "rbNiegotowy");
    for (QRadioButton* b : {rbBrak, rbGotowy, rbNiegotowy})
        placementLayout->addWidget(b);
    lblPilot = named<QLabel>(placement, "lblPilot");
    lblPilot->setTextInteractionFlags(Qt::TextSelectableByMouse);
    placementLayout->addWidget(lblPilot);
    layout->addWidget(placement);

    lblPrzyciski = named<QLabel>(this, "lblPrzyciski");
    layout->addWidget(lblPrzyciski);
    comUklad = named<QComboBox>(this, "comUklad");
    // Two empty items hold the places of the four-button and two-button choices; setLanguage fills
    // their texts.
    comUklad->addItems({QString(), QString()});
    layout->addWidget(comUklad);
    auto* times = new QHBoxLayout;
    lblRazy = named<QLabel>(this, "lblRazy");
    spnRazy = named<QSpinBox>(this, "spnRazy");
    spnRazy->setRange(1, 4);
    lblRazy->setBuddy(spnRazy);
    times->addWidget(lblRazy);
    times->addWidget(spnRazy);
    times->addStretch(1);
    layout->addLayout(times);
    auto* buttons = new QHBoxLayout;
    // Creates buttons A to D, named btnA..btnD; each click calls press with its own letter.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const char letter = static_cast<char>('A' + i);
        const QByteArray name = QByteArrayLiteral("btn") + letter;
        auto* b = named<QPushButton>(this, name.constData(), QString(QLatin1Char(letter)));
        b->setMinimumHeight(36);
        connect(b, &QPushButton::clicked, this, [this, letter] { press(letter); });
        buttons->addWidget(b);
        m_buttons[i] = b;
    }
    layout->addLayout(buttons);
    lblZdarzenie = named<QLabel>(this, "lblZdarzenie");
    layout->addWidget(lblZdarzenie);
    lblRamka = named<QLabel>(this, "lblRamka");
    lblRamka->setWordWrap(true);
    lblRamka->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblRamka);
    layout->addStretch(1);

    connect(chbPodlaczony, &QCheckBox::toggled, this,
            [this](bool on) { m_simulator->setPlugged(on); });
    const std::pair<QRadioButton*, SimulatedProgrammer::Placement> placements[] = {
        {rbBrak, SimulatedProgrammer::Placement::Absent},
        {rbGotowy, SimulatedProgrammer::Placement::Ready},
        {rbNiegotowy, SimulatedProgrammer::Placement::NotReady}};
    for (const auto& entry : placements) {
        const SimulatedProgrammer::Placement value = entry.second;
        // Toggling also fires for the button being unchecked, so only the newly checked one sets
        // the placement.
        connect(entry.first, &QRadioButton::toggled, this, [this, value](bool on) {
            if (on)
                m_simulator->setPlacement(value);
        });
    }

    connect(comUklad, &QComboBox::currentIndexChanged, this,
            &ProgrammerSimulatorWindow::layoutChosen);

    // Every simulator change redraws the window through refresh.
    m_simulator->setChangeListener([this] { refresh(); });
    // setLanguage also runs refresh, so the window shows the simulator's state before it is first
    // shown.
    setLanguage(ui::Language::Polish);
    // Pushes the combo box's starting choice (index 0, four buttons) into the simulator and sets
    // which controls are enabled.
    layoutChosen();
    resize(340, 420);
    ui::keepMnemonics(this);
}

ProgrammerSimulatorWindow::~ProgrammerSimulatorWindow() {
    // The simulator is shared and can outlive this window, so its listener is cleared before the
    // window goes away.
    m_simulator->setChangeListener({});
}

QString ProgrammerSimulatorWindow::say(const char* english) const {
    return ui::say(m_language, english);
}

void ProgrammerSimulatorWindow::setLanguage(ui::Language language) {
    m_language = language;
    setWindowTitle(say("Programmer simulator"));
    chbPodlaczony->setText(say("Programmer plugged into USB"));
    findChild<QGroupBox*>(QStringLiteral("grpPilot"))->setTitle(say("Transmitter"));
    rbBrak->setText(say("not in the programmer"));
    rbGotowy->setText(say("in the programmer, ready"));
    rbNiegotowy->setText(say("in the programmer, not ready"));
    lblPrzyciski->setText(say("Transmitter buttons:"));
    comUklad->setItemText(0, say("Four-button transmitter"));
    comUklad->setItemText(1, say("Two-button transmitter"));
    lblRazy->setText(say("Presses in a row:"));
    refresh();
}

void ProgrammerSimulatorWindow::layoutChosen() {
    // Index 1 is the two-button choice; buttons C and D are disabled for it, and only it enables
    // the presses-in-a-row spin box.
    const bool twoButtons = comUklad->currentIndex() == 1;
    m_simulator->setButtonLayout(twoButtons ? ButtonLayout::TwoButton : ButtonLayout::FourButton);
    m_buttons[2]->setEnabled(!twoButtons);
    m_buttons[3]->setEnabled(!twoButtons);
    lblRazy->setEnabled(twoButtons);
    spnRazy->setEnabled(twoButtons);
}

void ProgrammerSimulatorWindow::refresh() {
    // Blocking signals keeps setChecked from calling back into setPlugged or setPlacement while
    // the view is redrawn.
    const QSignalBlocker blockPlug(chbPodlaczony);
    chbPodlaczony->setChecked(m_simulator->plugged());
    const auto placement = m_simulator->placement();
    for (QRadioButton* b : {rbBrak, rbGotowy, rbNiegotowy}) {
        const QSignalBlocker block(b);
        b->setChecked((b == rbBrak && placement == SimulatedProgrammer::Placement::Absent) ||
                      (b == rbGotowy && placement == SimulatedProgrammer::Placement::Ready) ||
                      (b == rbNiegotowy && placement == SimulatedProgrammer::Placement::NotReady));
    }
    const std::uint8_t mode = m_simulator->mode();
    lblTryb->setText(m_simulator->plugged()
                         ? say("Mode: %1 (%2)").arg(mode).arg(say(modeName(mode)))
                         : say("Programmer unplugged"));

    const ProgrammingRecord& r = m_simulator->transmitter().record();
    // Indexed by the record's kind; a kind of 4 or more shows "?".
    const char* kinds[] = {"local", "remote, first free", "manager", "remote with position"};
    QString entries;
    // An inactive slot shows as "-"; any other slot shows its number.
    for (const std::uint8_t s : r.entrySlots)
        entries += s == kInactiveSlot ? QStringLiteral(" -") : QStringLiteral(" %1").arg(s);
    lblPilot->setText(say("Kind: %1\nSerial number: %2\nCounter: %3\nEntries:%4")
                          .arg(say(r.kind < 4 ? kinds[r.kind] : "?"))
                          .arg(r.serialNumber())
                          .arg(r.counter)
                          .arg(entries));
    lblZdarzenie->setText(m_lastPress);
    lblRamka->setText(configFrameText());
}

void ProgrammerSimulatorWindow::setConfigurationKeys(const std::array<Key64, 2>& keys) {
    m_configKeys = keys;
    refresh();
}

QString ProgrammerSimulatorWindow::configFrameText() const {
    const auto frame = m_simulator->lastConfigFrame();
    if (!frame)
        return say("Configuration frame: none yet");
    QString hex;
    // Each byte is written as two upper-case hex digits followed by a space; the last space is
    // trimmed below.
    for (const std::uint8_t b : *frame)
        hex += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    // Without keys, or when no key decodes the frame, only the hex bytes are shown.
    const auto decoded = m_configKeys ? decodeConfigFrame(*frame, *m_configKeys) : std::nullopt;
    if (!decoded)
        return say("Configuration frame: %1\n(no configuration key matches it)").arg(hex.trimmed());
    QString content;
    switch (decoded->step) {
    case 1:
        content = say("relay 1: entry %1, relay 2: entry %2")
                      .arg(decoded->entry1())
                      .arg(decoded->entry2());
        // The PIN prefix appears only on the first page and is padded to six digits; 42 shows as
        // PIN 000042.
        if (decoded->page == ConfigPage::First)
            content =
                QStringLiteral("PIN %1, ").arg(decoded->pin(), 6, 10, QLatin1Char('0')) + content;
        break;
    case 2:
        // The receiver number is padded to eight digits.
        content = say("new receiver number %1").arg(decoded->receiver(), 8, 10, QLatin1Char('0'));
        break;
    default:
        content =
            say("relay 1 mode: %1, relay 2 mode: %2").arg(decoded->mode1()).arg(decoded->mode2());
        break;
    }
    // The page picks the model name shown in the heading.
    const char* model = decoded->page == ConfigPage::First ? "TORVALINK" : "ZENTARO";
    return say("Last configuration frame (%1), step %2/3:\n%3")
        .arg(QLatin1String(model))
        .arg(decoded->step)
        .arg(content);
}

void ProgrammerSimulatorWindow::press(char letter) {
    // The spin box counts only when it is enabled, which is in the two-button layout; otherwise a
    // press is single.
    const int times = spnRazy->isEnabled() ? spnRazy->value() : 1;
    const bool heard = m_simulator->press(buttonValueForLetter(letter), times);
    QString button{QLatin1Char(letter)};
    if (times > 1)
        button += QStringLiteral(" x%1").arg(times);
    // The simulator's result tells whether the programmer heard the press, which picks the
    // message.
    m_lastPress = heard ? say("Button %1: code sent to the PC").arg(button)
                        : say("Button %1: the programmer is not listening").arg(button);
    refresh();
}

} // namespace torvalink::programmer
