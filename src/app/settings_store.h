#pragma once

// The settings store: on Windows the registry keys HKEY_CURRENT_USER\TorvaLink_VELMORA
// and HKEY_CURRENT_USER\TorvaLink_BT, elsewhere an INI file of the same name in the
// user's configuration folder, with the same groups and values. Booleans are
// stored as integers 0 and 1; any non-zero value reads as true.

#include <QString>
#include <memory>

class QSettings;
class QWidget;

namespace torvalink::app {

inline constexpr auto kProgramKey = "TorvaLink_VELMORA";
inline constexpr auto kBtKey = "TorvaLink_BT";

std::unique_ptr<QSettings> openSettingsKey(const char* key);

// The values the start-up sequence reads, defaults filled in and written back.
struct StartupSettings {
    QString backupFolder;
    int lng = 0;
    bool anglik = false;
    bool hasAutoInc = false; // autoinc_1 existed
    bool autoInc = false;
    bool firstRun = true; // the main window's placement group did not exist yet
    QString dbFile;
};

// Reads backup, LNG, anglik, autoinc_1 and DB as the start-up sequence does and
// writes each back. DB lives in the mainWindow group once that group exists,
// otherwise in the program key itself.
StartupSettings readStartupSettings(QSettings& programKey, const QString& programFolder,
                                    const QString& defaultDbFile, bool autoIncDesignState);

void writeBool(QSettings& settings, const QString& name, bool value);
bool readBool(QSettings& settings, const QString& name, bool fallback);

// Window placement under a group path such as "frm_main" or "H/frm_haslo".
void storeWindowPlacement(QSettings& settings, const QString& group, const QWidget& window);
// False when none is stored, or when the stored one does not lie on the free
// area of a screen (stored on a larger screen or at a smaller scale): the
// window then takes its first placement.
bool restoreWindowPlacement(QSettings& settings, const QString& group, QWidget& window);

// The default database file: application-data folder + Velmora/DBfile_Power_VELMORA.xml.
QString defaultDatabaseFile();

} // namespace torvalink::app
