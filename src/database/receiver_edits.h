#pragma once

// The changes the receiver list, the settings dialog and torvalink-cli make to
// a receiver database, with the same refusals everywhere. The windows turn an
// outcome into their language's message; `error` carries the file's message
// when a save failed (nothing was changed then). A save refused because
// another program changed the file since it was read loads the file again and
// makes the same change on what it holds now (once).

#include "database/receiver_records.h"

#include <string>
#include <vector>

namespace torvalink {

class ReceiverDatabase;

enum class EditOutcome {
    Done,
    Revived,        // adding a deleted number brought it back with its history
    NotEightDigits, // a receiver number is exactly eight decimal digits
    NumberExists,   // an active receiver has this number already
    NoSuchReceiver, // no active receiver with this number
    NoSuchEntry,    // the receiver has no transmitter entry with this serial and date
    WrongPassword,  // the old password differs (exact comparison)
    PasswordsDiffer,
    EmptyPassword, // the scrambler needs a key of at least one character
    Failed,        // reading or writing the file failed; see error
};

struct EditResult {
    EditOutcome outcome;
    std::string error;

    bool ok() const { return outcome == EditOutcome::Done || outcome == EditOutcome::Revived; }
};

bool isReceiverNumber(const std::string& numer);
// A receiver PIN is exactly six decimal digits.
bool isPinText(const std::string& pin);

// Adds a receiver, or revives a deleted one with the same number (new
// description, earlier transmitter entries kept).
EditResult addReceiver(ReceiverDatabase& db, const std::string& numer, const std::string& opis);
// New description of the active receiver with this number.
EditResult setReceiverDescription(ReceiverDatabase& db, const std::string& numer,
                                  const std::string& opis);
// Marks every active receiver with this number deleted; its element and
// history stay in the file.
EditResult deleteReceiver(ReceiverDatabase& db, const std::string& numer);
// The note of a transmitter entry in the programming log of this receiver
// number (its element as the log finds it, active or deleted), found by serial
// and date; saved scrambled, all or nothing.
EditResult setTransmitterNote(ReceiverDatabase& db, const std::string& numer,
                              const std::string& serial, const std::string& data,
                              const std::string& note);
// Rescrambles the whole file with the new password, all or nothing.
EditResult changeProgramPassword(ReceiverDatabase& db, const std::string& oldPassword,
                                 const std::string& newPassword, const std::string& repeated);

// Adds a programmed transmitter to the programming log of the receiver with
// this number: the active one, else a deleted one (the transmitter is
// programmed for it all the same).
EditResult addTransmitter(ReceiverDatabase& db, const std::string& numer,
                          const TransmitterEntry& entry);
// The ask-at-start flag and the default receiver PIN.
EditResult setAskPassword(ReceiverDatabase& db, bool ask);
EditResult setDefaultPin(ReceiverDatabase& db, const std::string& pin);

struct ProgrammedTransmitter {
    std::string numer; // the receiver it was programmed for
    TransmitterEntry entry;
};

// Transmitters that were programmed while the database could not be written.
// Each waits until it is recorded; none is dropped.
class TransmitterRecorder {
public:
    // Records the ones waiting, then this one. The result is this one's; when
    // it failed, it waits too.
    EditResult record(ReceiverDatabase& db, ProgrammedTransmitter programmed);
    // Records those waiting; the first failure, or Done when none is left.
    EditResult recordWaiting(ReceiverDatabase& db);
    const std::vector<ProgrammedTransmitter>& waiting() const { return m_waiting; }

private:
    std::vector<ProgrammedTransmitter> m_waiting;
};

// An English text of an outcome, for torvalink-cli and logs of tests.
std::string describe(const EditResult& result);

} // namespace torvalink
