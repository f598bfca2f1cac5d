#include "app/backup_commands.h"

#include "app/main_window.h"
#include "app/settings_store.h"
#include "database/backup_file.h"
#include "database/receiver_database.h"
#include "ui/file_path.h"
#include "ui/message_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace torvalink::app {

namespace {

const QString kFilter = QStringLiteral("TORVA backup (*.bck)");

} // namespace

BackupCommands::BackupCommands(Tfrm_main& main) : QObject(&main), m_main(main) {}

QString BackupCommands::proposedFileName() const {
    const QDateTime now = clock();
    const DateTimeParts parts{now.date().year(), now.date().month(),  now.date().day(),
                              now.time().hour(), now.time().minute(), now.time().second()};
    return QString::fromStdString(backupFileName(parts));
}

void BackupCommands::Eksportuj1Click() {
    ReceiverDatabase* db = m_main.database();
    if (!db || !db->loaded())
        return;
    const QString file = ui::chooseSaveFile(
        &m_main, m_main.say(QStringLiteral("Eksportuj"), QStringLiteral("Export")),
        QDir(m_main.backupFolder).filePath(proposedFileName()), kFilter);
    if (file.isEmpty())
        return;
    if (const Status status = exportBackup(*db, ui::toPath(file)); !status) {
        ui::showError(&m_main, ui::BoxFamily::Main, QString::fromStdString(status.error()));
        return;
    }
    m_main.backupFolder = QFileInfo(file).absolutePath();
    auto key = openSettingsKey(kProgramKey);
    key->setValue(QStringLiteral("backup"), m_main.backupFolder);
}

void BackupCommands::Importuj1Click() {
    ReceiverDatabase* db = m_main.database();
    if (!db || !m_main.context().installation)
        return;
    if (!ui::askYesNo(&m_main, ui::BoxFamily::Main, m_main.text("Kimp")))
        return;
    const QString file = ui::chooseOpenFile(
        &m_main, m_main.say(QStringLiteral("Importuj"), QStringLiteral("Import")),
        m_main.backupFolder, kFilter);
    if (file.isEmpty())
        return;
    if (const Status status = importBackup(*db, *m_main.context().installation, ui::toPath(file));
        !status) {
        ui::showWarning(&m_main, ui::BoxFamily::Main,
                        m_main
                            .say(QStringLiteral("%1\n\nBaza obiektów nie została zmieniona."),
                                 QStringLiteral("%1\n\nThe receiver database was not changed."))
                            .arg(QString::fromStdString(status.error())));
        return;
    }
    m_main.wymagaj_hasla = db->wymagaj_hasla();
    m_main.wczytaj_tabelke();
}

} // namespace torvalink::app
