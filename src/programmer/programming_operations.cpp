// The programming view's two operations with the programmer: programming a
// transmitter and reading its record back.

#include "app/database_watch.h"
#include "app/locale_date_reader.h"
#include "app/main_window.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"
#include "programmer/programmer_link.h"
#include "programmer/programming_layout.h"
#include "programmer/programming_view.h"
#include "programmer/record_building.h"
#include "programmer/transmitter_identification.h"
#include "ui/beep.h"
#include "ui/color_button.h"
#include "ui/message_box.h"
#include "ui/wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTimer>
#include <limits>

namespace torvalink::programmer {

namespace {

constexpr int kModeSettleMs = 50;
constexpr int kAfterTransactionMs = 1000;
constexpr std::uint32_t kRandomSerialLimit = 1u << 28;
constexpr int kReceiverNumberDigits = 8;

void pause(int ms) {
    ui::processEventsFor(ui::scaledInterval(ms));
}

} // namespace

std::vector<const Todbiornik*> ProgrammingView::presentReceivers() const {
    std::vector<const Todbiornik*> present;
    if (const ReceiverDatabase* db = m_main.database())
        for (const Todbiornik& r : db->baza())
            if (r.jest)
                present.push_back(&r);
    return present;
}

QString ProgrammingView::formRefusal() const {
    if (!m_main.cipher())
        return m_main.say(
            QStringLiteral("Brak ustawień instalacji: nie ma kluczy do zaprogramowania pilota."),
            QStringLiteral("The installation settings are missing: there are no keys to "
                           "program a transmitter with."));
    const ProgrammingForm f = form();
    if (f.kindIndex < kKindIndexLocal || f.kindIndex > kKindIndexWithPosition)
        return m_main.say(QStringLiteral("Wybierz rodzaj pilota."),
                          QStringLiteral("Choose the kind of transmitter."));
    if (f.kindIndex != kKindIndexLocal && receiverNumberValue(f.receiverNumber) < 0)
        return m_main.say(QStringLiteral("Wybierz obiekt, dla którego programujesz pilota."),
                          QStringLiteral("Choose the receiver this transmitter is for."));
    // 0 and positions beyond the record's reach come only from a read-back or the log.
    if (f.kindIndex == kKindIndexWithPosition && (f.position < 1 || f.position > kMaxPosition))
        return m_main
            .say(QStringLiteral("Pozycja %1 jest poza zakresem 1..%2."),
                 QStringLiteral("Position %1 is outside the range 1..%2."))
            .arg(f.position)
            .arg(kMaxPosition);
    return {};
}

void ProgrammingView::btnProgramujClick() {
    if (m_busy)
        return;
    Timer6->stop();
    Timer6Timer();
    if (const QString refusal = formRefusal(); !refusal.isEmpty()) {
        // Nothing is sent: the record would be built from a form that is not complete.
        showOutcome(m_panel.btnProgramuj, {false, refusal});
        Timer6->start();
        return;
    }
    m_main.link()->WyslijTrybProgramatora(kModeProgramming);
    pause(kModeSettleMs);
    beginOperation("Ltrwazapis", true);
    const Outcome outcome = programTransmitter();
    showOutcome(m_panel.btnProgramuj, outcome);
    endOperation(true);
}

std::optional<ProgrammingView::Outcome> ProgrammingView::statusFailure() {
    ProgrammerLink* link = m_main.link();
    const bool ready = link->R_EEPROM();
    if (link->statusReadPending())
        return Outcome{false, m_main.text("Kprog5")};
    if (!ready)
        return Outcome{false, m_main.text("Kprog3")};
    return std::nullopt;
}

ProgrammingView::Outcome ProgrammingView::programTransmitter() {
    ProgrammerLink* link = m_main.link();
    if (auto failure = statusFailure())
        return *failure;

    std::optional<Todczyt_odb> reuse;
    if (m_odczytano_pil && m_odczyt_odb.numer_odbiornika != 0) {
        const std::optional<bool> same = checkSameTransmitter();
        if (!same)
            return {false, m_main.text("Kprog5")}; // unanswered: nothing is written
        if (*same)
            reuse = m_odczyt_odb;
        pause(kAfterTransactionMs);
    }

    const ProgrammingForm f = form();
    RecordRequest request;
    request.kindIndex = f.kindIndex;
    request.layout = m_panel.layout;
    request.selectors = f.selectors;
    request.serialSource = f.kindIndex == kKindIndexWithPosition
                               ? QRandomGenerator::global()->bounded(kRandomSerialLimit)
                               : static_cast<std::uint32_t>(m_main.serials().PobierzSerialPilota());
    request.receiverNumber = receiverNumberValue(f.receiverNumber);
    request.position = f.position;
    request.reuse = reuse;
    const auto record = buildProgrammingRecord(request, *m_main.cipher());
    if (!record)
        return {false, QString::fromStdString(record.error())};
    const ProgrammingRecordBytes bytes = record->toBytes();
    if (!link->writeRecord(bytes) || link->recordEcho() != bytes)
        return {false, m_main.text("Kprog5")};

    if (f.kindIndex == kKindIndexWithPosition && m_panel.chbAutoInc->isChecked() &&
        f.position < 1000)
        showPosition(m_panel, f.position + 1);
    pause(kAfterTransactionMs);
    m_odczytano_pil = false;
    // A transmitter that is not recorded is no success: it waits to be recorded.
    if (f.kindIndex != kKindIndexLocal)
        if (QString unrecorded = recordInDatabase(f, *record); !unrecorded.isEmpty())
            return {false, unrecorded};
    return {true, {}};
}

std::optional<bool> ProgrammingView::checkSameTransmitter() {
    ProgrammerLink* link = m_main.link();
    if (!link->readRecord())
        return std::nullopt;
    const auto echo = ProgrammingRecord::fromBytes(link->recordEcho());
    if (!echo || !m_odczyt_odb.isSameTransmitter(*echo))
        return false;
    m_odczyt_odb.licznik = echo->counter;
    return true;
}

QString ProgrammingView::recordInDatabase(const ProgrammingForm& f,
                                          const ProgrammingRecord& record) {
    app::DatabaseWatch* watch = m_main.databaseWatch();
    if (!watch)
        return {};
    TransmitterEntry entry;
    entry.kr = std::to_string(f.kindIndex);
    for (std::size_t i = 0; i < entry.cb.size(); ++i)
        entry.cb[i] = std::to_string(f.selectors[i]);
    entry.nrp = std::to_string(f.position);
    entry.kb.assign(1, '0'); // wireless
    entry.data = app::localeDateText(QDateTime::currentDateTime()).toStdString();
    entry.serial = std::to_string(record.serialByte5 + 256u * record.serialByte4 +
                                  65536u * record.serialByte3);
    const EditResult recorded = watch->record({f.receiverNumber, std::move(entry)});
    if (recorded.ok())
        return {};
    // The database itself was left as it was; the transmitter was not.
    std::string error = recorded.error;
    if (constexpr std::string_view kUnchanged = ", nothing was changed";
        error.ends_with(kUnchanged))
        error.resize(error.size() - kUnchanged.size());
    const QString reason = recorded.outcome == EditOutcome::Failed
                               ? m_main.coreText(error)
                               : m_main
                                     .say(QStringLiteral("odbiornika %1 nie ma w bazie"),
                                          QStringLiteral("receiver %1 is not in the database"))
                                     .arg(QString::fromStdString(f.receiverNumber));
    return m_main
        .say(QStringLiteral("Pilot zaprogramowany, ale NIE zapisany w bazie danych (%1). "
                            "Zostanie zapisany, gdy tylko baza na to pozwoli."),
             QStringLiteral("The transmitter is programmed but NOT recorded in the "
                            "database (%1). It will be recorded as soon as the "
                            "database allows it."))
        .arg(reason);
}

void ProgrammingView::btnOdczytajClick() {
    if (m_busy)
        return;
    if (!m_main.cipher()) {
        showOutcome(m_panel.btnOdczytaj, {false, formRefusal()});
        Timer6->start();
        return;
    }
    m_main.link()->WyslijTrybProgramatora(kModeProgramming);
    pause(kModeSettleMs);
    Timer6->stop();
    Timer6Timer();
    beginOperation("Ltrwaodczyt", false);
    Outcome outcome = readTransmitterBack();
    if (!outcome.ok) {
        m_odczytano_pil = false;
        if (outcome.message.isEmpty())
            outcome.message = m_main.text("Kprog5");
    }
    showOutcome(m_panel.btnOdczytaj, outcome);
    endOperation(false);
    comRodzajPilotaChange();
}

ProgrammingView::Outcome ProgrammingView::readTransmitterBack() {
    ProgrammerLink* link = m_main.link();
    if (auto failure = statusFailure())
        return *failure;
    // Gone since the status read: nothing was read, so nothing succeeded.
    if (!link->present())
        return {false, m_main.text("Kprog5")};
    // The receiver stays as chosen until the record names one of the list.
    m_odczyt_odb.numer_odbiornika = 0;
    if (!link->readRecord())
        return {false, m_main.text("Kprog5")};
    Outcome outcome{true, {}};
    applyReadBack(link->recordEcho(), outcome);
    pause(kAfterTransactionMs);
    return outcome;
}

void ProgrammingView::applyReadBack(const ProgrammingRecordBytes& echo, Outcome& outcome) {
    m_panel.pnlKomunikat->clear();
    const std::vector<const Todbiornik*> receivers = presentReceivers();
    std::vector<std::int32_t> numbers;
    numbers.reserve(receivers.size());
    for (const Todbiornik* r : receivers)
        numbers.push_back(receiverNumberValue(r->numer));
    const ReadBackFill fill = readBackFill(echo, m_panel.layout, numbers, *m_main.cipher());
    if (fill.unknownReceiver) {
        // Nobody chose a receiver for this transmitter: none stays chosen.
        Timer5->stop();
        m_panel.comNrOdbiornika->setCurrentIndex(-1);
        m_panel.edtOpis->clear();
        const QString numer = QString::number(fill.receiverNumber)
                                  .rightJustified(kReceiverNumberDigits, QLatin1Char('0'));
        const QString which =
            m_main.say(QStringLiteral("Numer obiektu zapisany w pilocie: %1"),
                       QStringLiteral("Receiver number stored in the transmitter: %1"));
        outcome = {false, m_main.text("Knieznanynrodb") + QLatin1Char('\n') + which.arg(numer)};
        return;
    }
    if (fill.identity) {
        m_odczytano_pil = true;
        m_odczyt_odb = *fill.identity;
        const Todbiornik* r = receivers[*fill.receiverIndex];
        const QString item = QString::fromStdString(r->numer) + QStringLiteral(" : ") +
                             QString::fromStdString(r->opis);
        // A receiver added since the view was opened is not in the list yet.
        if (m_panel.comNrOdbiornika->findText(item) < 0)
            fillReceiverList();
        m_panel.comNrOdbiornika->setCurrentIndex(m_panel.comNrOdbiornika->findText(item));
        comNrOdbiornikaCloseUp();
    }
    if (fill.position) {
        // A manager number, a position above 999 or the 0 of the kinds
        // without a position is shown as it is.
        showPosition(m_panel, static_cast<int>(std::min<std::int64_t>(
                                  *fill.position, std::numeric_limits<int>::max())));
    }
    if (fill.kindIndex)
        m_panel.comRodzajPilota->setCurrentIndex(
            *fill.kindIndex == kKindIndexNone ? -1 : *fill.kindIndex);
    if (fill.selectors)
        for (std::size_t i = 0; i < m_panel.cb.size(); ++i)
            m_panel.cb[i]->setCurrentIndex((*fill.selectors)[i]);
}

void ProgrammingView::beginOperation(const char* textKey, bool wholeWindow) {
    m_busy = true;
    m_focusBefore = QApplication::focusWidget();
    m_panel.Label5->setText(m_main.text(textKey));
    m_panel.Panel7->adjustSize();
    const QSize area = m_panel.panel4->size();
    m_panel.Panel7->move((area.width() - m_panel.Panel7->width()) / 2,
                         (area.height() - m_panel.Panel7->height()) / 2);
    m_panel.Panel7->raise();
    m_panel.Panel7->show();
    m_panel.ProgressBar->setValue(0);
    Timer4->start();
    if (wholeWindow)
        m_main.setEnabled(false);
    else
        m_panel.panel4->setEnabled(false);
    m_main.setViewButtonsEnabled(false);
    if (wholeWindow)
        setNeutral(m_panel.btnProgramuj);
}

void ProgrammingView::endOperation(bool wholeWindow) {
    m_panel.Panel7->hide();
    Timer4->stop();
    if (wholeWindow)
        m_main.setEnabled(true);
    else
        m_panel.panel4->setEnabled(true);
    m_main.setViewButtonsEnabled(true);
    if (m_focusBefore)
        m_focusBefore->setFocus();
    Timer6->start();
    m_busy = false;
}

void ProgrammingView::showOutcome(ui::TColorButton* button, const Outcome& outcome) {
    const QColor colour = outcome.ok ? QColor(Qt::green) : QColor(Qt::red);
    button->setColor(colour);
    button->setHoverColor(colour);
    if (outcome.ok) {
        ui::beep(ui::Beep::Plain);
        return;
    }
    ui::beep(ui::Beep::Error);
    m_panel.pnlKomunikat->setText(outcome.message);
    m_panel.pnlKomunikat->show();
}

} // namespace torvalink::programmer
