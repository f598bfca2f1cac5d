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

const char* modeName(std::uint8_t mode, bool english) {
    switch (mode) {
    case kModeProgramming:
        return english ? "programming" : "programowanie";
    case kModeListening:
        return english ? "listening" : "nasłuch";
    case kModeReceiverList:
        return english ? "receiver list" : "lista obiektów";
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
        connect(entry.first, &QRadioButton::toggled, this, [this, value](bool on) {
            if (on)
                m_simulator->setPlacement(value);
        });
    }

    connect(comUklad, &QComboBox::currentIndexChanged, this,
            &ProgrammerSimulatorWindow::layoutChosen);

    m_simulator->setChangeListener([this] { refresh(); });
    setEnglish(false);
    layoutChosen();
    resize(340, 420);
    ui::keepMnemonics(this);
}

ProgrammerSimulatorWindow::~ProgrammerSimulatorWindow() {
    m_simulator->setChangeListener({});
}

QString ProgrammerSimulatorWindow::say(const char* polish, const char* english) const {
    return QString::fromUtf8(m_english ? english : polish);
}

void ProgrammerSimulatorWindow::setEnglish(bool english) {
    m_english = english;
    setWindowTitle(say("Symulator programatora", "Programmer simulator"));
    chbPodlaczony->setText(say("Programator podłączony do USB", "Programmer plugged into USB"));
    findChild<QGroupBox*>(QStringLiteral("grpPilot"))->setTitle(say("Pilot", "Transmitter"));
    rbBrak->setText(say("poza programatorem", "not in the programmer"));
    rbGotowy->setText(say("w programatorze, gotowy", "in the programmer, ready"));
    rbNiegotowy->setText(say("w programatorze, niegotowy", "in the programmer, not ready"));
    lblPrzyciski->setText(say("Przyciski pilota:", "Transmitter buttons:"));
    comUklad->setItemText(0, say("Pilot czteroprzyciskowy", "Four-button transmitter"));
    comUklad->setItemText(1, say("Pilot dwuprzyciskowy", "Two-button transmitter"));
    lblRazy->setText(say("Naciśnięć po kolei:", "Presses in a row:"));
    refresh();
}

void ProgrammerSimulatorWindow::layoutChosen() {
    const bool twoButtons = comUklad->currentIndex() == 1;
    m_simulator->setButtonLayout(twoButtons ? ButtonLayout::TwoButton : ButtonLayout::FourButton);
    m_buttons[2]->setEnabled(!twoButtons);
    m_buttons[3]->setEnabled(!twoButtons);
    lblRazy->setEnabled(twoButtons);
    spnRazy->setEnabled(twoButtons);
}

void ProgrammerSimulatorWindow::refresh() {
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
    lblTryb->setText(m_simulator->plugged() ? say("Tryb: %1 (%2)", "Mode: %1 (%2)")
                                                  .arg(mode)
                                                  .arg(QString::fromUtf8(modeName(mode, m_english)))
                                            : say("Programator odłączony", "Programmer unplugged"));

    const ProgrammingRecord& r = m_simulator->transmitter().record();
    const char* kinds[] = {"lokalny|local", "zdalny - pierwsza wolna|remote, first free",
                           "manager|manager", "zdalny z pozycją|remote with position"};
    const QStringList kind =
        QString::fromUtf8(r.kind < 4 ? kinds[r.kind] : "?|?").split(QLatin1Char('|'));
    QString entries;
    for (const std::uint8_t s : r.entrySlots)
        entries += s == kInactiveSlot ? QStringLiteral(" -") : QStringLiteral(" %1").arg(s);
    lblPilot->setText(say("Rodzaj: %1\nNumer seryjny: %2\nLicznik: %3\nWejścia:%4",
                          "Kind: %1\nSerial number: %2\nCounter: %3\nEntries:%4")
                          .arg(kind.value(m_english ? 1 : 0))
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
        return say("Ramka konfiguracji: jeszcze żadnej", "Configuration frame: none yet");
    QString hex;
    for (const std::uint8_t b : *frame)
        hex += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    const auto decoded = m_configKeys ? decodeConfigFrame(*frame, *m_configKeys) : std::nullopt;
    if (!decoded)
        return say("Ramka konfiguracji: %1\n(żaden klucz konfiguracji do niej nie pasuje)",
                   "Configuration frame: %1\n(no configuration key matches it)")
            .arg(hex.trimmed());
    QString content;
    switch (decoded->step) {
    case 1:
        content =
            say("kanał 1: wjazd %1, kanał 2: wjazd %2", "relay 1: entry %1, relay 2: entry %2")
                .arg(decoded->entry1())
                .arg(decoded->entry2());
        if (decoded->page == ConfigPage::First)
            content =
                QStringLiteral("PIN %1, ").arg(decoded->pin(), 6, 10, QLatin1Char('0')) + content;
        break;
    case 2:
        content = say("nowy numer obiektu %1", "new receiver number %1")
                      .arg(decoded->receiver(), 8, 10, QLatin1Char('0'));
        break;
    default:
        content = say("tryb kanału 1: %1, tryb kanału 2: %2", "relay 1 mode: %1, relay 2 mode: %2")
                      .arg(decoded->mode1())
                      .arg(decoded->mode2());
        break;
    }
    const char* model = decoded->page == ConfigPage::First ? "TORVALINK" : "ZENTARO";
    return say("Ostatnia ramka konfiguracji (%1), krok %2/3:\n%3",
               "Last configuration frame (%1), step %2/3:\n%3")
        .arg(QLatin1String(model))
        .arg(decoded->step)
        .arg(content);
}

void ProgrammerSimulatorWindow::press(char letter) {
    const int times = spnRazy->isEnabled() ? spnRazy->value() : 1;
    const bool heard = m_simulator->press(buttonValueForLetter(letter), times);
    QString button{QLatin1Char(letter)};
    if (times > 1)
        button += QStringLiteral(" x%1").arg(times);
    m_lastPress =
        heard ? say("Przycisk %1: kod wysłany do komputera", "Button %1: code sent to the PC")
                    .arg(button)
              : say("Przycisk %1: programator nie nasłuchuje",
                    "Button %1: the programmer is not listening")
                    .arg(button);
    refresh();
}

} // namespace torvalink::programmer
