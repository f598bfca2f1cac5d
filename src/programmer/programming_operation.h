#pragma once

// The programming sequence with the USB programmer: the status read, the check
// that the transmitter in the programmer is the one read back, building and
// writing the record, comparing its echo, and recording the database entry;
// reading a record back. The programming view drives it with its widgets and
// texts around it; `torvalink-cli programmer` runs it without them.

#include "database/receiver_edits.h"
#include "programmer/programming_form.h"
#include "programmer/programming_record.h"
#include "programmer/record_building.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace torvalink::programmer {

class CipherBuffers;
class ProgrammerLink;

// How an operation with the programmer ended.
enum class ProgrammingStatus {
    Done,
    NoAnswer,        // no answer in time, or the echo was not what was written
    NotReady,        // no transmitter ready in the programmer
    RecordRefused,   // the record could not be built from the form
    UnknownReceiver, // a record read back names a receiver that is not in the list
    NotRecorded,     // programmed, but the database did not take its entry
};

struct ProgramResult {
    ProgrammingStatus status = ProgrammingStatus::NoAnswer;
    std::string refusal; // RecordRefused: why
    // Once written: the record and the entry the database got or waits for.
    std::optional<ProgrammingRecord> record;
    std::optional<ProgrammedTransmitter> entry;
    EditResult recorded{EditOutcome::Done, {}};

    bool ok() const { return status == ProgrammingStatus::Done; }
};

struct ReadResult {
    ProgrammingStatus status = ProgrammingStatus::NoAnswer;
    ProgrammingRecordBytes record{};
    ReadBackFill fill;

    bool ok() const { return status == ProgrammingStatus::Done; }
};

class ProgrammingOperation : public QObject {
    Q_OBJECT

public:
    // Records a programmed transmitter in the database; when it cannot, the
    // transmitter waits there to be recorded later.
    using Recorder = std::function<EditResult(ProgrammedTransmitter)>;

    struct Services {
        ProgrammerLink* link = nullptr;
        // Null without installation settings: nothing is built or read.
        CipherBuffers* cipher = nullptr;
        // The pending time-based serial, 0 when none is pending.
        std::function<std::uint32_t()> timeSerial;
        // The date text a new entry stores.
        std::function<std::string()> dateText;
        // Empty: nothing is recorded.
        Recorder record;
    };

    static constexpr int kModeSettleMs = 50;
    static constexpr int kAfterTransactionMs = 1000;

    explicit ProgrammingOperation(Services services, QObject* parent = nullptr);

    // Switches the programmer to programming and lets it settle.
    void enterProgrammingMode();
    // The status read: Done when a transmitter is ready.
    ProgrammingStatus readStatus();

    // Programs the transmitter in the programmer with the form; a remote one
    // is then recorded. The same transmitter read back keeps its serial and counter.
    ProgramResult program(const ProgrammingForm& form, ButtonLayout layout);
    // Reads the record back and works out the form it fills; `receiverNumbers`
    // are the present receivers the record's key is tried against.
    ReadResult readBack(ButtonLayout layout, std::span<const std::int32_t> receiverNumbers);

    // The transmitter read back last (or handed back by the log), while valid.
    bool identityKnown() const { return m_identityKnown; }
    const Todczyt_odb& identity() const { return m_identity; }
    void keepIdentity(const Todczyt_odb& identity);
    void forgetIdentity() { m_identityKnown = false; }

signals:
    // The record was written and its echo matched; the database entry follows.
    void recordWritten(const torvalink::programmer::ProgrammingForm& form);
    // A record was read back; the result follows.
    void recordRead(const torvalink::programmer::ReadBackFill& fill);

private:
    std::optional<bool> checkSameTransmitter();
    void settle(int ms);

    Services m_services;
    bool m_identityKnown = false;
    Todczyt_odb m_identity;
};

} // namespace torvalink::programmer
