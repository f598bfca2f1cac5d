#pragma once

// What the program keeps in the settings store (ui/settings_key.h): the
// values of the start-up sequence and the placement of windows.

#include "ui/settings_key.h"

#include <QString>
#include <memory>

class QSettings;
class QWidget;

namespace torvalink::app {

using ui::kBtKey;
using ui::kProgramKey;
using ui::openSettingsKey;
using ui::readBool;
using ui::writeBool;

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

// Window placement under a group path such as "frm_main" or "H/frm_haslo".
void storeWindowPlacement(QSettings& settings, const QString& group, const QWidget& window);
// False when none is stored, or when the stored one does not lie on the free
// area of a screen (stored on a larger screen or at a smaller scale): the
// window then takes its first placement.
bool restoreWindowPlacement(QSettings& settings, const QString& group, QWidget& window);

// The default database file: application-data folder + Velmora/DBfile_Power_VELMORA.xml.
QString defaultDatabaseFile();

} // namespace torvalink::app
