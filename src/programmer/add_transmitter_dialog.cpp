/*
 * Runs the add-transmitter window for one receiver. open() claims the programmer link, runs the
 * dialog modally over a caller's offline table, then releases the link. Listen puts the programmer
 * into listening mode. Each new code that arrives is identified for the receiver and shown with
 * its type, serial, keycode and counter. It is then checked against other receivers in the
 * database and given a proposed position. Add passes the shown transmitter, typed position, name
 * and relay to dodaj and reports the changed record through tableChanged. m_table is set only
 * during open().
 */
#include "programmer/add_transmitter_dialog.h"

#include "common/installation_settings.h"
#include "database/receiver_database.h"
#include "programmer/programmer_link.h"
#include "programmer/transmitter_identification.h"
#include "receiver/receiver_protocol.h"
#include "receiver/stored_text_edit.h"
#include "ui/language_service.h"
#include "ui/message_box.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace torvalink::programmer {

using ui::named;

namespace {

constexpr int kModeRequests = 4; // SetMode 254, sent without waiting for echoes

} // namespace

AddTransmitterDialog::AddTransmitterDialog(const ProgrammerServices& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
    setObjectName(QStringLiteral("TForm5"));
    setModal(true);
    // Without installation settings there are no cipher keys, and ReceiveUsb then ignores every
    // code.
    if (m_services.installation)
        m_cipher.emplace(cipherKeysFrom(*m_services.installation));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Puts a label in column 0 and its value in column 1 of grid row r.
    const auto row = [&](int r, QLabel* label, QWidget* value) {
        grid->addWidget(label, r, 0);
        grid->addWidget(value, r, 1);
    };
    typeLabel = named<QLabel>(this, "Label2");
    typeValue = named<QLabel>(this, "Label8");
    serialLabel = named<QLabel>(this, "Label6");
    serialValue = named<QLabel>(this, "Label10");
    keycodeLabel = named<QLabel>(this, "Label4");
    keycodeValue = named<QLabel>(this, "Label11");
    counterLabel = named<QLabel>(this, "Label5");
    counterValue = named<QLabel>(this, "Label12");
    for (QLabel* value : {typeValue, serialValue, keycodeValue, counterValue}) {
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    row(0, typeLabel, typeValue);
    row(1, serialLabel, serialValue);
    row(2, keycodeLabel, keycodeValue);
    row(3, counterLabel, counterValue);

    transmitterNumberLabel = named<QLabel>(this, "Label1");
    transmitterNumberEdit = named<QLineEdit>(this, "Edit1");
    // Allows four digits at most, matching the positions positionValue accepts. The validator also
    // lets the field be empty, which dodaj reports as NoPosition.
    transmitterNumberEdit->setMaxLength(4);
    transmitterNumberEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}")), transmitterNumberEdit));
    transmitterNumberEdit->setMaximumWidth(70);
    row(4, transmitterNumberLabel, transmitterNumberEdit);
    relayLabel = named<QLabel>(this, "Label7");
    auto* relays = new QWidget(this);
    auto* relayLayout = new QHBoxLayout(relays);
    relayLayout->setContentsMargins(0, 0, 0, 0);
    relay1Radio = named<QRadioButton>(relays, "RadioButton1", QStringLiteral("1"));
    relay2Radio = named<QRadioButton>(relays, "RadioButton2", QStringLiteral("2"));
    relayLayout->addWidget(relay1Radio);
    relayLayout->addWidget(relay2Radio);
    relayLayout->addStretch(1);
    // Relay 1 is the default; onAddClicked asks for relay 2 only when the second button is
    // checked.
    relay1Radio->setChecked(true);
    row(5, relayLabel, relays);
    infoLabel = named<QLabel>(this, "Label3");
    infoEdit = named<QLineEdit>(this, "Edit2");
    receiver::showAsStored(infoEdit, receiver::kNameLength);
    row(6, infoLabel, infoEdit);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    otherReceiversLabel = named<QLabel>(this, "LabelInneOdbiorniki");
    otherReceiversLabel->setWordWrap(true);
    // Stays hidden until showOtherReceivers has something to say.
    otherReceiversLabel->hide();
    layout->addWidget(otherReceiversLabel);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    listenButton = named<QPushButton>(this, "Button1");
    addButton = named<QPushButton>(this, "Button3");
    closeButton = named<QPushButton>(this, "Button2");
    addButton->setDefault(true);
    buttons->addWidget(listenButton);
    buttons->addStretch(1);
    buttons->addWidget(addButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    resize(400, 300);

    connect(listenButton, &QPushButton::clicked, this, &AddTransmitterDialog::onListenClicked);
    connect(closeButton, &QPushButton::clicked, this, &AddTransmitterDialog::onCloseClicked);
    connect(addButton, &QPushButton::clicked, this, &AddTransmitterDialog::onAddClicked);

    // The dialog is the link's Qt parent. The link is started and released around each open(), and
    // the destructor releases it once more.
    CurrentDevice =
        new ProgrammerLink(m_services.transport, ProgrammerLink::Owner::AddTransmitter, this);
    CurrentDevice->setObjectName(QStringLiteral("CurrentDevice"));
    // Codes from the programmer arrive through this signal.
    connect(CurrentDevice, &ProgrammerLink::codeReceived, this, &AddTransmitterDialog::ReceiveUsb);
    ui::keepMnemonics(this);
}

AddTransmitterDialog::~AddTransmitterDialog() {
    CurrentDevice->release();
}

bool AddTransmitterDialog::JestProgramator() const {
    return CurrentDevice->present();
}

QString AddTransmitterDialog::say(const char* english, const char* disambiguation) const {
    return m_services.language->say(english, disambiguation);
}

bool AddTransmitterDialog::open(std::vector<offline::Trecord_offline>& table,
                                const QString& numer) {
    // Wraps the fixed receiver number in a callback that always supplies it.
    return open(table, [&numer]() -> std::optional<QString> { return numer; });
}

bool AddTransmitterDialog::open(std::vector<offline::Trecord_offline>& table,
                                const std::function<std::optional<QString>()>& numer) {
    // The dialog holds its own opening of the programmer only while it is open.
    CurrentDevice->start();
    // With no programmer, the link is released at once and the caller gets false before any
    // receiver number is asked for.
    if (!JestProgramator()) {
        CurrentDevice->release();
        ui::showWarning(parentWidget(), ui::BoxFamily::Bt,
                        say("Please connect TorvaLink programmer to PC"));
        return false;
    }
    // The callback may give no number, which cancels the opening without a message.
    const std::optional<QString> number = numer();
    if (!number) {
        CurrentDevice->release();
        return false;
    }
    // The table is borrowed only for the time of exec(). Once m_table is cleared, adding and
    // proposing a position do nothing.
    m_table = &table;
    numer_odbiornika = *number;
    m_changed = false;
    exec();
    m_table = nullptr;
    CurrentDevice->release();
    // True when at least one add changed the table during this opening.
    return m_changed;
}

void AddTransmitterDialog::showEvent(QShowEvent* event) {
    // Resets the window each time it is shown, so a reopened dialog starts with nothing heard.
    FormShow();
    QDialog::showEvent(event);
}

void AddTransmitterDialog::FormShow() {
    m_listening = false;
    m_heard.reset();
    for (QLabel* value : {typeValue, serialValue, keycodeValue, counterValue})
        value->setText(QStringLiteral("-"));
    // Texts are set at each showing, so they follow the language in force when the dialog opens.
    setWindowTitle(say("Add transmitter - receiver ") + numer_odbiornika);
    typeLabel->setText(say("Transmitter type:"));
    serialLabel->setText(say("Serial number:"));
    keycodeLabel->setText(say("Keycode:"));
    counterLabel->setText(say("Counter:"));
    transmitterNumberLabel->setText(say("Transmitter number:"));
    relayLabel->setText(say("Relay:"));
    infoLabel->setText(say("Info:"));
    listenButton->setText(say("Listen"));
    addButton->setText(say("Add"));
    closeButton->setText(say("Close"));
    listenButton->setEnabled(true);
    addButton->setEnabled(false); // nothing heard yet
}

void AddTransmitterDialog::setListening(bool listening) {
    m_listening = listening;
    listenButton->setEnabled(!listening);
    closeButton->setText(listening ? say("Cancel") : say("Close"));
    ui::assignMnemonics(this);
}

void AddTransmitterDialog::onListenClicked() {
    // Values are cleared and m_heard is reset before listening, so Add can only use a code heard
    // in this round.
    for (QLabel* value : {typeValue, serialValue, keycodeValue, counterValue})
        value->clear();
    otherReceiversLabel->hide();
    m_heard.reset();
    if (JestProgramator()) {
        // The mode request goes out only when the programmer is present, but the dialog enters
        // listening either way.
        OutputReport report{};
        const std::uint8_t mode[] = {kModeListening};
        fillOutputReport(report, Command::SetMode, mode);
        for (int i = 0; i < kModeRequests; ++i)
            CurrentDevice->SendBufferToUsb(report);
    }
    addButton->setEnabled(false);
    setListening(true);
}

void AddTransmitterDialog::onCloseClicked() {
    // While listening, the button reads Cancel and only stops listening; when idle it closes the
    // dialog.
    if (!m_listening) {
        reject();
        return;
    }
    addButton->setEnabled(false);
    setListening(false);
}

void AddTransmitterDialog::warnSeveralButtons() {
    ui::showWarning(this, ui::BoxFamily::Bt,
                    say("Several buttons of the transmitter were held at once (keycode %1).\n"
                        "Press one button: the one that is to drive the relay.")
                        .arg(QString::fromStdString(Klawisze(
                            m_heard ? static_cast<std::uint8_t>(m_heard->buttons << 4) : 0))));
}

void AddTransmitterDialog::ReceiveUsb(const ReceivedCodeBytes& code) {
    // m_previous is kept across Listen presses, so a code that repeats the last one heard is
    // ignored even in a new round.
    if (!m_listening || !m_cipher || !isNewCode(m_previous, code))
        return;
    // Stored before identifying, so a repeat of an unrecognised code is not decoded again.
    m_previous = code;
    const auto heard =
        identifyForReceiver(*m_cipher, code, receiverNumberValue(numer_odbiornika.toStdString()));
    if (!heard)
        return; // managers and strangers: the user presses again
    // Kept even for a several-buttons code so the warning can show its keycode; Add stays
    // disabled.
    m_heard = heard;
    if (!heard->remote() && !heard->singleButton()) {
        // Several buttons name no single mask bit; keep listening for one.
        QApplication::beep();
        warnSeveralButtons();
        return;
    }
    showHeard(*heard);
    showOtherReceivers(code);
    // Listening stops after the first usable code, and pressing Listen again starts a new round.
    setListening(false);
    // A remote code with a position has already filled the field in showHeard. Every other kind
    // gets a proposal from the table.
    if (heard->kind != HeardKind::RemoteWithPosition)
        znajdz_numer();
    addButton->setEnabled(true);
    infoEdit->setFocus();
    QApplication::beep();
}

void AddTransmitterDialog::showHeard(const HeardTransmitter& heard) {
    switch (heard.kind) {
    case HeardKind::Local:
    case HeardKind::OwnFormat:
        typeValue->setText(say("Local transmitter"));
        break;
    case HeardKind::RemoteFirstFree:
        typeValue->setText(say("Automatic transmitter general"));
        break;
    case HeardKind::RemoteWithPosition:
        typeValue->setText(say("Automatic transmitter"));
        break;
    }
    serialValue->setText(QString::number(heard.serial));
    keycodeValue->setText(heard.remote() ? say("not concern")
                                         : QString::fromStdString(Klawisze(
                                               static_cast<std::uint8_t>(heard.buttons << 4))));
    counterValue->setText(QString::number(heard.counter));
    const bool carriesPosition = heard.kind == HeardKind::RemoteWithPosition;
    // A carried position cannot be edited. Otherwise the field is cleared for znajdz_numer to
    // fill.
    transmitterNumberEdit->setEnabled(!carriesPosition);
    transmitterNumberEdit->setText(carriesPosition ? QString::number(*heard.position) : QString());
    // Remote transmitters get mask 0 from maskFor, so the relay choice does not apply to them.
    relay1Radio->setEnabled(!heard.remote());
    relay2Radio->setEnabled(!heard.remote());
}

void AddTransmitterDialog::showOtherReceivers(const ReceivedCodeBytes& code) {
    otherReceiversLabel->hide();
    const ReceiverDatabase* db = m_services.database;
    // Only remote codes are checked against other receivers, and only when a database is
    // available.
    if (!m_heard || !m_heard->remote() || !db)
        return;
    const DatabaseCandidates candidates = presentCandidates(*db);
    const ReceiverCheck check = checkReceiver(
        *m_cipher, code, receiverNumberValue(numer_odbiornika.toStdString()), candidates);
    QStringList listed;
    // Each index points into candidates.receivers. A receiver with a description reads as its
    // number followed by the description in brackets.
    for (const std::size_t i : check.otherFits) {
        const Todbiornik& r = *candidates.receivers[i];
        listed << QString::fromStdString(r.opis.empty() ? r.numer : r.numer + " (" + r.opis + ")");
    }
    QString line;
    if (!check.certain)
        line = say("It is not certain that the transmitter belongs to this receiver.");
    if (!listed.isEmpty()) {
        const QString also =
            listed.size() == 1
                ? say("The code also fits 1 other receiver: %1").arg(listed.front())
                : say("The code also fits %1 other receivers: %2")
                      .arg(QString::number(listed.size()), listed.join(QStringLiteral(", ")));
        // Both sentences can appear together, with the uncertainty first.
        line = line.isEmpty() ? also : line + QLatin1Char(' ') + also;
    }
    otherReceiversLabel->setText(line);
    otherReceiversLabel->setVisible(!line.isEmpty());
}

void AddTransmitterDialog::znajdz_numer() {
    if (!m_table || !m_heard)
        return;
    // Listed also fills in the name already stored for this serial, so adding again keeps that
    // name unless it is edited.
    const PositionProposal p = programmer::znajdz_numer(*m_table, m_heard->serial);
    switch (p.kind) {
    case PositionProposal::Kind::Listed:
        transmitterNumberEdit->setText(QString::number(p.lp));
        infoEdit->setText(QString::fromStdString(p.nazwa));
        break;
    case PositionProposal::Kind::Free:
        transmitterNumberEdit->setText(QString::number(p.lp));
        break;
    case PositionProposal::Kind::Full:
        // On Full the position field stays empty, so Add reports a missing number until one is
        // typed.
        ui::showWarning(this, ui::BoxFamily::Main, say("Full memmory"));
        break;
    }
}

void AddTransmitterDialog::onAddClicked() {
    if (!m_table || !m_heard)
        return;
    AddRequest request;
    request.heard = *m_heard;
    request.position = transmitterNumberEdit->text().toStdString();
    request.nazwa = infoEdit->text().toStdString();
    request.relay = relay2Radio->isChecked() ? 2 : 1;
    // Failures leave the table untouched and Add enabled, so the installer can correct the entry
    // and press again.
    const AddResult result = dodaj(*m_table, request);
    switch (result.outcome) {
    case AddOutcome::NoPosition:
        ui::showWarning(this, ui::BoxFamily::Bt, say("Type transmitter number!"));
        return;
    case AddOutcome::AlreadyListed:
        ui::showWarning(this, ui::BoxFamily::Bt, say("Transmitter already exists"));
        return;
    case AddOutcome::SeveralButtons:
        warnSeveralButtons();
        return;
    case AddOutcome::Merged:
    case AddOutcome::Replaced:
    case AddOutcome::Appended:
        break;
    }
    m_changed = true;
    // Once in the table, a second "Dodaj" would only repeat it.
    addButton->setEnabled(false);
    // index is the record that was merged, replaced or appended, for the caller to refresh.
    emit tableChanged(result.index);
}

} // namespace torvalink::programmer
