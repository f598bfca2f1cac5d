#pragma once

// Backups are copies of the database file (extension .bck). An export writes
// the document as it is; an import takes a backup as the database only when
// it is a readable receiver database, else nothing changes.

#include "common/installation_settings.h"
#include "common/result.h"
#include "database/sort_and_filter.h"

#include <filesystem>
#include <string>

namespace torvalink {

class ReceiverDatabase;

// "TORVA_mm_dd_yyyy__hh_mm_Velmora.bck" for the given local time.
std::string backupFileName(const DateTimeParts& now);

// Writes the database document to `path`, creating its folder (one level).
Status exportBackup(const ReceiverDatabase& db, const std::filesystem::path& path);

// Reads `path` as a receiver database and checks that its values can be read
// (each receiver a state letter and eight digits, a PIN of digits), writes it
// over db.DBfile() and only then makes it the database in memory. On any
// failure the file and `db` stay as they were.
Status importBackup(ReceiverDatabase& db, const InstallationSettings& settings,
                    const std::filesystem::path& path);

} // namespace torvalink
