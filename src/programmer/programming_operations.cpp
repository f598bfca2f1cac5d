// The programming view's two operations with the programmer: programming a
// transmitter and reading its record back. The sequence itself is the
// ProgrammingOperation's; here are the form, the wait panel and the texts.

#include "database/receiver_database.h"
#include "programmer/programming_layout.h"
#include "programmer/programming_view.h"
#include "programmer/transmitter_identification.h"
#include "ui/beep.h"
#include "ui/color_button.h"
#include "ui/language_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <limits>

namespace torvalink::programmer {

namespace {

// Receiver numbers are shown zero-padded to this width, e.g. 1234 becomes "00001234".
constexpr int kReceiverNumberDigits = 8;

} // namespace

QString ProgrammingView::text(const char* key) const {
    return m_services.language->text(key);
}

// Language 1 chooses the English text; every other value chooses the Polish one.
QString ProgrammingView::say(const QString& polish, const QString& english) const {
    return m_services.language->jezyk() == 1 ? english : polish;
}

QString ProgrammingView::coreText(const std::string& message) const {
    return m_services.language->coreText(message);
}

const QHash<QString, QString>& ProgrammingView::texts() const {
    return m_services.language->texts();
}

bool ProgrammingView::polish() const {
    return m_services.language->jezyk() == 0;
}

// Collects pointers into the database's receivers for those marked present (jest); without a
// database the list is empty.
std::vector<const Todbiornik*> ProgrammingView::presentReceivers() const {
    std::vector<const Todbiornik*> present;
    if (const ReceiverDatabase* db = m_services.database)
        for (const Todbiornik& r : db->baza())
            if (r.jest)
                present.push_back(&r);
    return present;
}

// Checks in order: keys, a kind in range, a receiver for every kind but local, then the position
// for the kind with a position. The first failing check gives the message; an empty string lets
// programming go ahead. Example: position 0 gives "Position 0 is outside the range 1..N", with N
// the record's maximum.
QString ProgrammingView::formRefusal() const {
    if (!m_services.operation.cipher)
        return say(
            QStringLiteral("Brak ustawień instalacji: nie ma kluczy do zaprogramowania pilota."),
            QStringLiteral("The installation settings are missing: there are no keys to "
                           "program a transmitter with."));
    const ProgrammingForm f = form();
    if (f.kindIndex < kKindIndexLocal || f.kindIndex > kKindIndexWithPosition)
        return say(QStringLiteral("Wybierz rodzaj pilota."),
                   QStringLiteral("Choose the kind of transmitter."));
    // A negative value from receiverNumberValue means the form names no usable receiver.
    if (f.kindIndex != kKindIndexLocal && receiverNumberValue(f.receiverNumber) < 0)
        return say(QStringLiteral("Wybierz obiekt, dla którego programujesz pilota."),
                   QStringLiteral("Choose the receiver this transmitter is for."));
    // 0 and positions beyond the record's reach come only from a read-back or the log.
    if (f.kindIndex == kKindIndexWithPosition && (f.position < 1 || f.position > kMaxPosition))
        return say(QStringLiteral("Pozycja %1 jest poza zakresem 1..%2."),
                   QStringLiteral("Position %1 is outside the range 1..%2."))
            .arg(f.position)
            .arg(kMaxPosition);
    return {};
}

// Ignored while an operation runs. Timer6 is stopped and its handler run once before the form is
// checked. On a refusal nothing reaches the programmer: the button turns red and Timer6 restarts.
// Otherwise programming mode is entered, the wait panel covers the whole window and the result is
// shown before the window is enabled again.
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
    m_operation->enterProgrammingMode();
    beginOperation("Ltrwazapis", true);
    const Outcome outcome = programOutcome(m_operation->program(form(), m_panel.layout));
    showOutcome(m_panel.btnProgramuj, outcome);
    endOperation(true);
}

// Steps only for the kind with a position when auto-increment is checked, and only below 1000. 41
// gives 42, and 999 gives 1000, which showPosition shows uncut.
void ProgrammingView::stepPosition(const ProgrammingForm& written) {
    if (written.kindIndex == kKindIndexWithPosition && m_panel.chbAutoInc->isChecked() &&
        written.position < 1000)
        showPosition(m_panel, written.position + 1);
}

// Maps the status to the button's colour and message. NoAnswer and UnknownReceiver fall through to
// the general failure text Kprog5.
ProgrammingView::Outcome ProgrammingView::programOutcome(const ProgramResult& result) const {
    switch (result.status) {
    case ProgrammingStatus::Done:
        return {true, {}};
    case ProgrammingStatus::NotReady:
        return {false, text("Kprog3")};
    case ProgrammingStatus::RecordRefused:
        return {false, QString::fromStdString(result.refusal)};
    case ProgrammingStatus::NotRecorded:
        // A transmitter that is not recorded is no success: it waits to be recorded.
        return {false, notRecordedText(result)};
    case ProgrammingStatus::NoAnswer:
    case ProgrammingStatus::UnknownReceiver:
        break;
    }
    return {false, text("Kprog5")};
}

// Drops the ", nothing was changed" suffix, e.g. "disk full, nothing was changed" becomes "disk
// full". That keeps the message from claiming nothing changed when the transmitter was written. A
// Failed outcome shows that error through coreText; any other outcome is reported as the entry's
// receiver missing from the database.
QString ProgrammingView::notRecordedText(const ProgramResult& result) const {
    // The database itself was left as it was; the transmitter was not.
    std::string error = result.recorded.error;
    if (constexpr std::string_view kUnchanged = ", nothing was changed";
        error.ends_with(kUnchanged))
        error.resize(error.size() - kUnchanged.size());
    const QString numer = result.entry ? QString::fromStdString(result.entry->numer) : QString();
    const QString reason = result.recorded.outcome == EditOutcome::Failed
                               ? coreText(error)
                               : say(QStringLiteral("odbiornika %1 nie ma w bazie"),
                                     QStringLiteral("receiver %1 is not in the database"))
                                     .arg(numer);
    return say(QStringLiteral("Pilot zaprogramowany, ale NIE zapisany w bazie danych (%1). "
                              "Zostanie zapisany, gdy tylko baza na to pozwoli."),
               QStringLiteral("The transmitter is programmed but NOT recorded in the "
                              "database (%1). It will be recorded as soon as the "
                              "database allows it."))
        .arg(reason);
}

// Without keys it shows the missing-keys text from formRefusal and sends nothing. Unlike
// programming, it disables only the view, not the whole window. After the read,
// comRodzajPilotaChange refreshes the fields for whatever kind the record filled in.
void ProgrammingView::btnOdczytajClick() {
    if (m_busy)
        return;
    if (!m_services.operation.cipher) {
        showOutcome(m_panel.btnOdczytaj, {false, formRefusal()});
        Timer6->start();
        return;
    }
    m_operation->enterProgrammingMode();
    Timer6->stop();
    Timer6Timer();
    beginOperation("Ltrwaodczyt", false);
    // The present receivers are kept for the length of the read, and numbers is built in the same
    // order, so a receiverIndex in the fill points back into m_readReceivers.
    m_readReceivers = presentReceivers();
    std::vector<std::int32_t> numbers;
    numbers.reserve(m_readReceivers.size());
    for (const Todbiornik* r : m_readReceivers)
        numbers.push_back(receiverNumberValue(r->numer));
    const ReadResult result = m_operation->readBack(m_panel.layout, numbers);
    showOutcome(m_panel.btnOdczytaj, readOutcome(result));
    m_readReceivers.clear();
    endOperation(false);
    comRodzajPilotaChange();
}

// For UnknownReceiver, the message adds the stored number zero-padded, e.g. 42 shows as
// "00000042".
ProgrammingView::Outcome ProgrammingView::readOutcome(const ReadResult& result) const {
    switch (result.status) {
    case ProgrammingStatus::Done:
        return {true, {}};
    case ProgrammingStatus::NotReady:
        return {false, text("Kprog3")};
    case ProgrammingStatus::UnknownReceiver: {
        const QString numer = QString::number(result.fill.receiverNumber)
                                  .rightJustified(kReceiverNumberDigits, QLatin1Char('0'));
        const QString which = say(QStringLiteral("Numer obiektu zapisany w pilocie: %1"),
                                  QStringLiteral("Receiver number stored in the transmitter: %1"));
        return {false, text("Knieznanynrodb") + QLatin1Char('\n') + which.arg(numer)};
    }
    case ProgrammingStatus::NoAnswer:
    case ProgrammingStatus::RecordRefused:
    case ProgrammingStatus::NotRecorded:
        break;
    }
    return {false, text("Kprog5")};
}

// Applies a read-back fill to the form: the receiver, the position, the kind, then the eight
// selectors, each only when the fill carries it.
void ProgrammingView::applyReadBack(const ReadBackFill& fill) {
    m_panel.pnlKomunikat->clear();
    if (fill.unknownReceiver) {
        // Nobody chose a receiver for this transmitter: none stays chosen.
        Timer5->stop();
        m_panel.comNrOdbiornika->setCurrentIndex(-1);
        m_panel.edtOpis->clear();
        return;
    }
    // The index is bounds-checked against the receivers kept for this read, because the fill's
    // index refers to that list.
    if (fill.identity && fill.receiverIndex && *fill.receiverIndex < m_readReceivers.size()) {
        const Todbiornik* r = m_readReceivers[*fill.receiverIndex];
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
    // The kind kKindIndexNone becomes index -1, which leaves the kind combo with no selection.
    if (fill.kindIndex)
        m_panel.comRodzajPilota->setCurrentIndex(
            *fill.kindIndex == kKindIndexNone ? -1 : *fill.kindIndex);
    if (fill.selectors)
        for (std::size_t i = 0; i < m_panel.cb.size(); ++i)
            m_panel.cb[i]->setCurrentIndex((*fill.selectors)[i]);
}

// Marks the view busy, remembers the focus and centres the wait panel in panel4; e.g. an 800×600
// area and a 360×80 panel place it at (220, 260). wholeWindow disables the top-level window,
// otherwise only panel4.
void ProgrammingView::beginOperation(const char* textKey, bool wholeWindow) {
    m_busy = true;
    m_focusBefore = QApplication::focusWidget();
    m_panel.Label5->setText(text(textKey));
    m_panel.Panel7->adjustSize();
    const QSize area = m_panel.panel4->size();
    m_panel.Panel7->move((area.width() - m_panel.Panel7->width()) / 2,
                         (area.height() - m_panel.Panel7->height()) / 2);
    m_panel.Panel7->raise();
    m_panel.Panel7->show();
    m_panel.ProgressBar->setValue(0);
    Timer4->start();
    if (wholeWindow)
        m_panel.panel4->window()->setEnabled(false);
    else
        m_panel.panel4->setEnabled(false);
    emit operationRunning(true);
    if (wholeWindow)
        setNeutral(m_panel.btnProgramuj);
}

// Must get the same wholeWindow as beginOperation, or the part that was disabled stays disabled.
// Focus goes back to the widget that had it, Timer6 restarts, and m_busy is cleared last.
void ProgrammingView::endOperation(bool wholeWindow) {
    m_panel.Panel7->hide();
    Timer4->stop();
    if (wholeWindow)
        m_panel.panel4->window()->setEnabled(true);
    else
        m_panel.panel4->setEnabled(true);
    emit operationRunning(false);
    if (m_focusBefore)
        m_focusBefore->setFocus();
    Timer6->start();
    m_busy = false;
}

// Success turns the button green with a plain beep and leaves the message label as it is. Failure
// turns it red, beeps an error and shows the message.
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
