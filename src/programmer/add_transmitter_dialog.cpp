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
    if (m_services.installation)
        m_cipher.emplace(cipherKeysFrom(*m_services.installation));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const auto row = [&](int r, QLabel* label, QWidget* value) {
        grid->addWidget(label, r, 0);
        grid->addWidget(value, r, 1);
    };
    Label2 = named<QLabel>(this, "Label2");
    Label8 = named<QLabel>(this, "Label8");
    Label6 = named<QLabel>(this, "Label6");
    Label10 = named<QLabel>(this, "Label10");
    Label4 = named<QLabel>(this, "Label4");
    Label11 = named<QLabel>(this, "Label11");
    Label5 = named<QLabel>(this, "Label5");
    Label12 = named<QLabel>(this, "Label12");
    for (QLabel* value : {Label8, Label10, Label11, Label12}) {
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    row(0, Label2, Label8);
    row(1, Label6, Label10);
    row(2, Label4, Label11);
    row(3, Label5, Label12);

    Label1 = named<QLabel>(this, "Label1");
    Edit1 = named<QLineEdit>(this, "Edit1");
    Edit1->setMaxLength(4);
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), Edit1));
    Edit1->setMaximumWidth(70);
    row(4, Label1, Edit1);
    Label7 = named<QLabel>(this, "Label7");
    auto* relays = new QWidget(this);
    auto* relayLayout = new QHBoxLayout(relays);
    relayLayout->setContentsMargins(0, 0, 0, 0);
    RadioButton1 = named<QRadioButton>(relays, "RadioButton1", QStringLiteral("1"));
    RadioButton2 = named<QRadioButton>(relays, "RadioButton2", QStringLiteral("2"));
    relayLayout->addWidget(RadioButton1);
    relayLayout->addWidget(RadioButton2);
    relayLayout->addStretch(1);
    RadioButton1->setChecked(true);
    row(5, Label7, relays);
    Label3 = named<QLabel>(this, "Label3");
    Edit2 = named<QLineEdit>(this, "Edit2");
    receiver::showAsStored(Edit2, receiver::kNameLength);
    row(6, Label3, Edit2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    LabelInneOdbiorniki = named<QLabel>(this, "LabelInneOdbiorniki");
    LabelInneOdbiorniki->setWordWrap(true);
    LabelInneOdbiorniki->hide();
    layout->addWidget(LabelInneOdbiorniki);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    Button1 = named<QPushButton>(this, "Button1");
    Button3 = named<QPushButton>(this, "Button3");
    Button2 = named<QPushButton>(this, "Button2");
    Button3->setDefault(true);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    resize(400, 300);

    connect(Button1, &QPushButton::clicked, this, &AddTransmitterDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &AddTransmitterDialog::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &AddTransmitterDialog::Button3Click);

    CurrentDevice =
        new ProgrammerLink(m_services.transport, ProgrammerLink::Owner::AddTransmitter, this);
    CurrentDevice->setObjectName(QStringLiteral("CurrentDevice"));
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
    return open(table, [&numer]() -> std::optional<QString> { return numer; });
}

bool AddTransmitterDialog::open(std::vector<offline::Trecord_offline>& table,
                                const std::function<std::optional<QString>()>& numer) {
    // The dialog holds its own opening of the programmer only while it is open.
    CurrentDevice->start();
    if (!JestProgramator()) {
        CurrentDevice->release();
        ui::showWarning(parentWidget(), ui::BoxFamily::Bt,
                        say("Please connect TorvaLink programmer to PC"));
        return false;
    }
    const std::optional<QString> number = numer();
    if (!number) {
        CurrentDevice->release();
        return false;
    }
    m_table = &table;
    numer_odbiornika = *number;
    m_changed = false;
    exec();
    m_table = nullptr;
    CurrentDevice->release();
    return m_changed;
}

void AddTransmitterDialog::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void AddTransmitterDialog::FormShow() {
    m_listening = false;
    m_heard.reset();
    for (QLabel* value : {Label8, Label10, Label11, Label12})
        value->setText(QStringLiteral("-"));
    setWindowTitle(say("Add transmitter - receiver ") + numer_odbiornika);
    Label2->setText(say("Transmitter type:"));
    Label6->setText(say("Serial number:"));
    Label4->setText(say("Keycode:"));
    Label5->setText(say("Counter:"));
    Label1->setText(say("Transmitter number:"));
    Label7->setText(say("Relay:"));
    Label3->setText(say("Info:"));
    Button1->setText(say("Listen"));
    Button3->setText(say("Add"));
    Button2->setText(say("Close"));
    Button1->setEnabled(true);
    Button3->setEnabled(false); // nothing heard yet
}

void AddTransmitterDialog::setListening(bool listening) {
    m_listening = listening;
    Button1->setEnabled(!listening);
    Button2->setText(listening ? say("Cancel") : say("Close"));
    ui::assignMnemonics(this);
}

void AddTransmitterDialog::Button1Click() {
    for (QLabel* value : {Label8, Label10, Label11, Label12})
        value->clear();
    LabelInneOdbiorniki->hide();
    m_heard.reset();
    if (JestProgramator()) {
        OutputReport report{};
        const std::uint8_t mode[] = {kModeListening};
        fillOutputReport(report, Command::SetMode, mode);
        for (int i = 0; i < kModeRequests; ++i)
            CurrentDevice->SendBufferToUsb(report);
    }
    Button3->setEnabled(false);
    setListening(true);
}

void AddTransmitterDialog::Button2Click() {
    if (!m_listening) {
        reject();
        return;
    }
    Button3->setEnabled(false);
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
    if (!m_listening || !m_cipher || !isNewCode(m_previous, code))
        return;
    m_previous = code;
    const auto heard =
        identifyForReceiver(*m_cipher, code, receiverNumberValue(numer_odbiornika.toStdString()));
    if (!heard)
        return; // managers and strangers: the user presses again
    m_heard = heard;
    if (!heard->remote() && !heard->singleButton()) {
        // Several buttons name no single mask bit; keep listening for one.
        QApplication::beep();
        warnSeveralButtons();
        return;
    }
    showHeard(*heard);
    showOtherReceivers(code);
    setListening(false);
    if (heard->kind != HeardKind::RemoteWithPosition)
        znajdz_numer();
    Button3->setEnabled(true);
    Edit2->setFocus();
    QApplication::beep();
}

void AddTransmitterDialog::showHeard(const HeardTransmitter& heard) {
    switch (heard.kind) {
    case HeardKind::Local:
    case HeardKind::OwnFormat:
        Label8->setText(say("Local transmitter"));
        break;
    case HeardKind::RemoteFirstFree:
        Label8->setText(say("Automatic transmitter general"));
        break;
    case HeardKind::RemoteWithPosition:
        Label8->setText(say("Automatic transmitter"));
        break;
    }
    Label10->setText(QString::number(heard.serial));
    Label11->setText(heard.remote() ? say("not concern")
                                    : QString::fromStdString(
                                          Klawisze(static_cast<std::uint8_t>(heard.buttons << 4))));
    Label12->setText(QString::number(heard.counter));
    const bool carriesPosition = heard.kind == HeardKind::RemoteWithPosition;
    Edit1->setEnabled(!carriesPosition);
    Edit1->setText(carriesPosition ? QString::number(*heard.position) : QString());
    RadioButton1->setEnabled(!heard.remote());
    RadioButton2->setEnabled(!heard.remote());
}

void AddTransmitterDialog::showOtherReceivers(const ReceivedCodeBytes& code) {
    LabelInneOdbiorniki->hide();
    const ReceiverDatabase* db = m_services.database;
    if (!m_heard || !m_heard->remote() || !db)
        return;
    const DatabaseCandidates candidates = presentCandidates(*db);
    const ReceiverCheck check = checkReceiver(
        *m_cipher, code, receiverNumberValue(numer_odbiornika.toStdString()), candidates);
    QStringList listed;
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
        line = line.isEmpty() ? also : line + QLatin1Char(' ') + also;
    }
    LabelInneOdbiorniki->setText(line);
    LabelInneOdbiorniki->setVisible(!line.isEmpty());
}

void AddTransmitterDialog::znajdz_numer() {
    if (!m_table || !m_heard)
        return;
    const PositionProposal p = programmer::znajdz_numer(*m_table, m_heard->serial);
    switch (p.kind) {
    case PositionProposal::Kind::Listed:
        Edit1->setText(QString::number(p.lp));
        Edit2->setText(QString::fromStdString(p.nazwa));
        break;
    case PositionProposal::Kind::Free:
        Edit1->setText(QString::number(p.lp));
        break;
    case PositionProposal::Kind::Full:
        ui::showWarning(this, ui::BoxFamily::Main, say("Full memmory"));
        break;
    }
}

void AddTransmitterDialog::Button3Click() {
    if (!m_table || !m_heard)
        return;
    AddRequest request;
    request.heard = *m_heard;
    request.position = Edit1->text().toStdString();
    request.nazwa = Edit2->text().toStdString();
    request.relay = RadioButton2->isChecked() ? 2 : 1;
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
    Button3->setEnabled(false);
    emit tableChanged(result.index);
}

} // namespace torvalink::programmer
