#include "database/receiver_edits.h"

#include "database/programming_log.h"
#include "database/receiver_database.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace torvalink {

namespace {

EditResult fromStatus(const Status& status, EditOutcome success = EditOutcome::Done) {
    if (status)
        return {success, {}};
    return {EditOutcome::Failed, status.error()};
}

} // namespace

namespace {

bool isDigits(const std::string& text, std::size_t length) {
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool isReceiverNumber(const std::string& numer) {
    return isDigits(numer, 8);
}

bool isPinText(const std::string& pin) {
    return isDigits(pin, 6);
}

namespace {

EditResult addReceiverOnce(ReceiverDatabase& db, const std::string& numer,
                           const std::string& opis) {
    if (!isReceiverNumber(numer))
        return {EditOutcome::NotEightDigits, {}};
    const auto& baza = db.baza();
    // Any active record refuses, even when a deleted one comes first: reviving
    // it would give the number twice.
    if (std::any_of(baza.begin(), baza.end(),
                    [&](const Todbiornik& r) { return r.jest && r.numer == numer; }))
        return {EditOutcome::NumberExists, {}};
    for (const Todbiornik& r : baza)
        if (r.numer == numer)
            return fromStatus(db.setReceiver(r.zakodowany, numer, opis, true),
                              EditOutcome::Revived);
    return fromStatus(db.dodaj_wpis(numer, opis));
}

EditResult setReceiverDescriptionOnce(ReceiverDatabase& db, const std::string& numer,
                                      const std::string& opis) {
    if (!isReceiverNumber(numer))
        return {EditOutcome::NotEightDigits, {}};
    for (const Todbiornik& r : db.baza())
        if (r.jest && r.numer == numer)
            return fromStatus(db.setReceiver(r.zakodowany, numer, opis, true));
    return {EditOutcome::NoSuchReceiver, {}};
}

EditResult deleteReceiverOnce(ReceiverDatabase& db, const std::string& numer) {
    // Every writer loads the file again, so the handles are taken first.
    std::vector<std::string> handles;
    for (const Todbiornik& r : db.baza())
        if (r.jest && r.numer == numer)
            handles.push_back(r.zakodowany);
    if (handles.empty())
        return {EditOutcome::NoSuchReceiver, {}};
    for (const std::string& handle : handles)
        if (const Status status = db.setReceiverActive(handle, false); !status)
            return fromStatus(status);
    return {EditOutcome::Done, {}};
}

EditResult setTransmitterNoteOnce(ReceiverDatabase& db, const std::string& numer,
                                  const std::string& serial, const std::string& data,
                                  const std::string& note) {
    const auto handle = logReceiverHandle(db.baza(), numer);
    if (!handle)
        return {EditOutcome::NoSuchReceiver, {}};
    if (!findLogEntry(db.entries(*handle), serial, data))
        return {EditOutcome::NoSuchEntry, {}};
    return fromStatus(db.setEntryNote(*handle, serial, data, note));
}

EditResult changeProgramPasswordOnce(ReceiverDatabase& db, const std::string& oldPassword,
                                     const std::string& newPassword, const std::string& repeated) {
    if (oldPassword != db.haslo())
        return {EditOutcome::WrongPassword, {}};
    if (newPassword != repeated)
        return {EditOutcome::PasswordsDiffer, {}};
    if (newPassword.empty())
        return {EditOutcome::EmptyPassword, {}};
    return fromStatus(db.changePassword(newPassword));
}

EditResult addTransmitterOnce(ReceiverDatabase& db, const std::string& numer,
                              const TransmitterEntry& entry) {
    // The active receiver with this number; one deleted meanwhile by another
    // program still takes the transmitter, which is programmed for it.
    const auto& baza = db.baza();
    const auto active = std::find_if(
        baza.begin(), baza.end(), [&](const Todbiornik& r) { return r.jest && r.numer == numer; });
    const auto handle = active != baza.end() ? std::optional<std::string>(active->zakodowany)
                                             : logReceiverHandle(baza, numer);
    if (!handle)
        return {EditOutcome::NoSuchReceiver, {}};
    return fromStatus(db.addTransmitterEntry(*handle, entry));
}

EditResult setAskPasswordOnce(ReceiverDatabase& db, bool ask) {
    return fromStatus(db.setAskPassword(ask));
}

EditResult setDefaultPinOnce(ReceiverDatabase& db, const std::string& pin) {
    return fromStatus(db.setDefaultPin(pin));
}

// A save refused because another program changed the file since it was read:
// the file is read again and the same change made on what it holds now, once,
// under the file's lock so that nobody changes it in between.
template <class Edit> EditResult withOneRetry(ReceiverDatabase& db, const Edit& edit) {
    EditResult result = edit();
    if (result.outcome != EditOutcome::Failed || db.holdsLock())
        return result;
    const auto changed = db.changedOnDisk();
    if (!changed || !*changed)
        return result;
    if (!db.lockDBfile())
        return result;
    const Status reloaded = db.wczytaj_dane(db.DBfile());
    result = reloaded ? edit() : EditResult{EditOutcome::Failed, reloaded.error()};
    db.unlockDBfile();
    return result;
}

} // namespace

EditResult addReceiver(ReceiverDatabase& db, const std::string& numer, const std::string& opis) {
    return withOneRetry(db, [&] { return addReceiverOnce(db, numer, opis); });
}

EditResult setReceiverDescription(ReceiverDatabase& db, const std::string& numer,
                                  const std::string& opis) {
    return withOneRetry(db, [&] { return setReceiverDescriptionOnce(db, numer, opis); });
}

EditResult deleteReceiver(ReceiverDatabase& db, const std::string& numer) {
    return withOneRetry(db, [&] { return deleteReceiverOnce(db, numer); });
}

EditResult setTransmitterNote(ReceiverDatabase& db, const std::string& numer,
                              const std::string& serial, const std::string& data,
                              const std::string& note) {
    return withOneRetry(db, [&] { return setTransmitterNoteOnce(db, numer, serial, data, note); });
}

EditResult changeProgramPassword(ReceiverDatabase& db, const std::string& oldPassword,
                                 const std::string& newPassword, const std::string& repeated) {
    return withOneRetry(
        db, [&] { return changeProgramPasswordOnce(db, oldPassword, newPassword, repeated); });
}

EditResult addTransmitter(ReceiverDatabase& db, const std::string& numer,
                          const TransmitterEntry& entry) {
    return withOneRetry(db, [&] { return addTransmitterOnce(db, numer, entry); });
}

EditResult setAskPassword(ReceiverDatabase& db, bool ask) {
    return withOneRetry(db, [&] { return setAskPasswordOnce(db, ask); });
}

EditResult setDefaultPin(ReceiverDatabase& db, const std::string& pin) {
    return withOneRetry(db, [&] { return setDefaultPinOnce(db, pin); });
}

EditResult TransmitterRecorder::record(ReceiverDatabase& db, ProgrammedTransmitter programmed) {
    recordWaiting(db);
    EditResult result = addTransmitter(db, programmed.numer, programmed.entry);
    if (!result.ok())
        m_waiting.push_back(std::move(programmed));
    return result;
}

EditResult TransmitterRecorder::recordWaiting(ReceiverDatabase& db) {
    EditResult first{EditOutcome::Done, {}};
    std::vector<ProgrammedTransmitter> still;
    for (ProgrammedTransmitter& programmed : m_waiting) {
        EditResult result = addTransmitter(db, programmed.numer, programmed.entry);
        if (result.ok())
            continue;
        if (first.ok())
            first = std::move(result);
        still.push_back(std::move(programmed));
    }
    m_waiting = std::move(still);
    return first;
}

std::string describe(const EditResult& result) {
    switch (result.outcome) {
    case EditOutcome::Done:
        return "done";
    case EditOutcome::Revived:
        return "the deleted receiver is back, with its transmitter history";
    case EditOutcome::NotEightDigits:
        return "a receiver number has exactly eight digits";
    case EditOutcome::NumberExists:
        return "a receiver with this number exists already";
    case EditOutcome::NoSuchReceiver:
        return "there is no receiver with this number";
    case EditOutcome::NoSuchEntry:
        return "the receiver has no transmitter with this serial number and date";
    case EditOutcome::WrongPassword:
        return "the old password is wrong";
    case EditOutcome::PasswordsDiffer:
        return "the new passwords differ";
    case EditOutcome::EmptyPassword:
        return "the new password cannot be empty";
    case EditOutcome::Failed:
        break;
    }
    return result.error;
}

} // namespace torvalink
