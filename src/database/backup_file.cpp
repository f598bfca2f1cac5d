#include "database/backup_file.h"

#include "common/atomic_file.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"

#include <algorithm>
#include <cstdio>

namespace torvalink {

namespace {

bool isHexText(const std::string& text) {
    return text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

// A backup of another installation (another scrambler key) or a damaged one
// still parses, but its values come out as noise; taking it would lock the
// user out of the data.
Status checkReadable(const ReceiverDatabase& db, const std::string& name) {
    const std::string& pin = db.pin_dom();
    if (!std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return makeError(name + ": not a usable receiver database: its values cannot be read "
                                "(made by another installation, or damaged)");
    for (const Todbiornik& r : db.baza()) {
        if (!isHexText(r.zakodowany) || !isReceiverNumber(r.numer))
            return makeError(name + ": not a usable receiver database: receiver #" +
                             std::to_string(r.index + 1) +
                             " cannot be read (made by another installation, or damaged)");
    }
    return {};
}

} // namespace

std::string backupFileName(const DateTimeParts& now) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "TORVA_%02d_%02d_%04d__%02d_%02d_Velmora.bck", now.month,
                  now.day, now.year, now.hour, now.minute);
    return buffer;
}

Status exportBackup(const ReceiverDatabase& db, const std::filesystem::path& path) {
    return db.zapisz_dane(path);
}

Status importBackup(ReceiverDatabase& db, const InstallationSettings& settings,
                    const std::filesystem::path& path) {
    if (db.DBfile().empty())
        return makeError("no database file is chosen, nothing was imported");
    ReceiverDatabase backup(settings);
    if (Status status = backup.wczytaj_dane(path); !status)
        return status;
    if (Status status = checkReadable(backup, displayPath(path)); !status)
        return status;
    if (Status status = backup.zapisz_dane(db.DBfile()); !status)
        return status;
    backup.setDBfile(db.DBfile());
    db = std::move(backup);
    return {};
}

} // namespace torvalink
