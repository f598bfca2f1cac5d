#include "database/receiver_edits.h"

#include "database/programming_log.h"
#include "database/receiver_database.h"

#include <algorithm>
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

EditResult addReceiver(ReceiverDatabase& db, const std::string& numer, const std::string& opis) {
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

EditResult setReceiverDescription(ReceiverDatabase& db, const std::string& numer,
                                  const std::string& opis) {
    if (!isReceiverNumber(numer))
        return {EditOutcome::NotEightDigits, {}};
    for (const Todbiornik& r : db.baza())
        if (r.jest && r.numer == numer)
            return fromStatus(db.setReceiver(r.zakodowany, numer, opis, true));
    return {EditOutcome::NoSuchReceiver, {}};
}

EditResult deleteReceiver(ReceiverDatabase& db, const std::string& numer) {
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

EditResult setTransmitterNote(ReceiverDatabase& db, const std::string& numer,
                              const std::string& serial, const std::string& data,
                              const std::string& note) {
    const auto handle = logReceiverHandle(db.baza(), numer);
    if (!handle)
        return {EditOutcome::NoSuchReceiver, {}};
    if (!findLogEntry(db.entries(*handle), serial, data))
        return {EditOutcome::NoSuchEntry, {}};
    return fromStatus(db.setEntryNote(*handle, serial, data, note));
}

EditResult changeProgramPassword(ReceiverDatabase& db, const std::string& oldPassword,
                                 const std::string& newPassword, const std::string& repeated) {
    if (oldPassword != db.haslo())
        return {EditOutcome::WrongPassword, {}};
    if (newPassword != repeated)
        return {EditOutcome::PasswordsDiffer, {}};
    if (newPassword.empty())
        return {EditOutcome::EmptyPassword, {}};
    return fromStatus(db.changePassword(newPassword));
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
