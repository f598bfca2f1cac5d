#include "database/backup_file.h"

#include "common/atomic_file.h"
#include "database/receiver_database.h"

#include <cstdio>

namespace torvalink {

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
    // Loading refuses what cannot be read back: another installation's
    // backup or a damaged one.
    if (Status status = backup.wczytaj_dane(path); !status)
        return status;
    backup.setDBfile(db.DBfile());
    if (Status status = backup.replaceDBfile(); !status)
        return status;
    db = std::move(backup);
    return {};
}

} // namespace torvalink
