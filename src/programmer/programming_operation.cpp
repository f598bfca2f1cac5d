/*
 * Runs the exchanges with the USB programmer behind programming a transmitter and reading one
 * back, through the link and cipher held in Services. program checks the keys and the status read.
 * When a kept identity names a receiver, it re-reads the record to see whether the same
 * transmitter still sits in the programmer. It then builds the record, writes it, compares the
 * echo and hands the entry to the recorder. readBack reads the record, works out the form it fills
 * and keeps the identity it yields. The two share m_identityKnown and m_identity: a write with a
 * matching echo, or any read back that does not end Done, forgets the identity.
 */
#include "programmer/programming_operation.h"

#include "programmer/cipher_buffers.h"
#include "programmer/programmed_entry.h"
#include "programmer/programmer_link.h"
#include "programmer/transmitter_identification.h"
#include "ui/wait.h"

#include <QRandomGenerator>

namespace torvalink::programmer {

namespace {

// QRandomGenerator::bounded excludes its limit, so random serials lie in 0..2^28−1, that is
// 0..268435455.
constexpr std::uint32_t kRandomSerialLimit = 1u << 28;

} // namespace

ProgrammingOperation::ProgrammingOperation(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

// Pauses by processing events for the scaled interval instead of blocking, so the window keeps
// painting, for example the wait panel, while the programmer settles.
void ProgrammingOperation::settle(int ms) {
    ui::processEventsFor(ui::scaledInterval(ms));
}

void ProgrammingOperation::enterProgrammingMode() {
    m_services.link->WyslijTrybProgramatora(kModeProgramming);
    settle(kModeSettleMs);
}

// The ready flag from R_EEPROM counts only once the link no longer has its status read pending; a
// read still pending is NoAnswer whatever the flag says.
ProgrammingStatus ProgrammingOperation::readStatus() {
    ProgrammerLink* link = m_services.link;
    const bool ready = link->R_EEPROM();
    if (link->statusReadPending())
        return ProgrammingStatus::NoAnswer;
    return ready ? ProgrammingStatus::Done : ProgrammingStatus::NotReady;
}

void ProgrammingOperation::keepIdentity(const Todczyt_odb& identity) {
    m_identityKnown = true;
    m_identity = identity;
}

// Returns nullopt when the record read got no answer, and false when the echo cannot be parsed or
// names another transmitter. On true, the kept counter is updated to the echo's, so a reused
// identity carries the transmitter's current counter into the new record.
std::optional<bool> ProgrammingOperation::checkSameTransmitter() {
    ProgrammerLink* link = m_services.link;
    if (!link->readRecord())
        return std::nullopt;
    const auto echo = ProgrammingRecord::fromBytes(link->recordEcho());
    if (!echo || !m_identity.isSameTransmitter(*echo))
        return false;
    m_identity.licznik = echo->counter;
    return true;
}

// The result starts as NoAnswer, so each bare early return reports NoAnswer: an unanswered
// same-transmitter check, a failed write or an echo that differs from the written bytes.
ProgramResult ProgrammingOperation::program(const ProgrammingForm& form, ButtonLayout layout) {
    ProgramResult result;
    if (!m_services.cipher) {
        result.status = ProgrammingStatus::RecordRefused;
        result.refusal = "there are no keys to program a transmitter with";
        return result;
    }
    if (const ProgrammingStatus status = readStatus(); status != ProgrammingStatus::Done) {
        result.status = status;
        return result;
    }

    std::optional<Todczyt_odb> reuse;
    // Only an identity that names a receiver is checked. readBack clears numer_odbiornika before
    // reading, so a read back without an identity leaves nothing to reuse here.
    if (m_identityKnown && m_identity.numer_odbiornika != 0) {
        const std::optional<bool> same = checkSameTransmitter();
        if (!same)
            return result; // unanswered: nothing is written
        if (*same)
            reuse = m_identity;
        settle(kAfterTransactionMs);
    }

    RecordRequest request;
    request.kindIndex = form.kindIndex;
    request.layout = layout;
    request.selectors = form.selectors;
    // The kind with a position takes a fresh random serial. Every other kind takes the pending
    // time-based serial, or 0 when no provider is set.
    request.serialSource = form.kindIndex == kKindIndexWithPosition
                               ? QRandomGenerator::global()->bounded(kRandomSerialLimit)
                           : m_services.timeSerial ? m_services.timeSerial()
                                                   : 0;
    request.receiverNumber = receiverNumberValue(form.receiverNumber);
    request.position = form.position;
    request.reuse = reuse;
    auto record = buildProgrammingRecord(request, *m_services.cipher);
    if (!record) {
        result.status = ProgrammingStatus::RecordRefused;
        result.refusal = record.error();
        return result;
    }
    const ProgrammingRecordBytes bytes = record->toBytes();
    ProgrammerLink* link = m_services.link;
    // The write counts only when the echo equals the written bytes exactly; otherwise nothing is
    // recorded and the kept identity stays.
    if (!link->writeRecord(bytes) || link->recordEcho() != bytes)
        return result;

    result.record = *record;
    emit recordWritten(form);
    settle(kAfterTransactionMs);
    // After a successful write the identity is forgotten, so the next program call builds a new
    // identity unless the transmitter is read back again.
    m_identityKnown = false;
    result.entry =
        programmedEntry(form, *record, m_services.dateText ? m_services.dateText() : std::string());
    // A transmitter that is not recorded is no success: it waits to be recorded.
    if (result.entry && m_services.record) {
        result.recorded = m_services.record(*result.entry);
        if (!result.recorded.ok()) {
            result.status = ProgrammingStatus::NotRecorded;
            return result;
        }
    }
    result.status = ProgrammingStatus::Done;
    return result;
}

ReadResult ProgrammingOperation::readBack(ButtonLayout layout,
                                          std::span<const std::int32_t> receiverNumbers) {
    ReadResult result;
    // The lambda gives every exit a status, so the single check after it forgets the identity on
    // anything but Done, UnknownReceiver included.
    result.status = [&] {
        if (!m_services.cipher)
            return ProgrammingStatus::RecordRefused;
        if (const ProgrammingStatus status = readStatus(); status != ProgrammingStatus::Done)
            return status;
        ProgrammerLink* link = m_services.link;
        // Gone since the status read: nothing was read, so nothing succeeded.
        if (!link->present())
            return ProgrammingStatus::NoAnswer;
        // The receiver stays as chosen until the record names one of the list.
        m_identity.numer_odbiornika = 0;
        if (!link->readRecord())
            return ProgrammingStatus::NoAnswer;
        result.record = link->recordEcho();
        result.fill = readBackFill(result.record, layout, receiverNumbers, *m_services.cipher);
        if (result.fill.identity)
            keepIdentity(*result.fill.identity);
        emit recordRead(result.fill);
        settle(kAfterTransactionMs);
        return result.fill.unknownReceiver ? ProgrammingStatus::UnknownReceiver
                                           : ProgrammingStatus::Done;
    }();
    if (!result.ok())
        m_identityKnown = false;
    return result;
}

} // namespace torvalink::programmer
