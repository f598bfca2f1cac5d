#include "app/backup_commands.h"

#include "app/settings_store.h"
#include "common/atomic_file.h"
#include "common/installation_settings.h"
#include "database/backup_file.h"
#include "database/receiver_database.h"
#include "ui/file_path.h"
#include "ui/language_service.h"
#include "ui/message_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace torvalink::app {

namespace {

const QString kFilter = QStringLiteral("TORVA backup (*.bck)");
const QString kSuffix = QStringLiteral(".bck");

} // namespace

BackupCommands::BackupCommands(const programmer::ProgrammerServices& services, QWidget* window)
    : QObject(window), m_services(services), m_window(window) {}

QString BackupCommands::proposedFileName() const {
    const QDateTime now = clock();
    const DateTimeParts parts{now.date().year(), now.date().month(),  now.date().day(),
                              now.time().hour(), now.time().minute(), now.time().second()};
    return QString::fromStdString(backupFileName(parts));
}

QString BackupCommands::exportFolder() const {
    // The default is the program's folder, read-only once installed: then the
    // user's documents are the place to propose.
    const QFileInfo folder(m_folder);
    if (folder.isDir() && folder.isWritable())
        return m_folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void BackupCommands::Eksportuj1Click() {
    ReceiverDatabase* db = m_services.database;
    if (!db || !db->loaded())
        return;
    QString file = ui::chooseSaveFile(m_window, m_services.language->say("Export"),
                                      QDir(exportFolder()).filePath(proposedFileName()), kFilter);
    if (file.isEmpty())
        return;
    // The import lists *.bck only.
    if (!file.endsWith(kSuffix, Qt::CaseInsensitive))
        file += kSuffix;
    if (const Status status = exportBackup(*db, ui::toPath(file)); !status) {
        ui::showError(m_window, ui::BoxFamily::Main, m_services.language->coreText(status.error()));
        return;
    }
    m_folder = QFileInfo(file).absolutePath();
    auto key = openSettingsKey(kProgramKey);
    key->setValue(QStringLiteral("backup"), m_folder);
    ui::showInformation(m_window, ui::BoxFamily::Main,
                        m_services.language->say("The backup was saved to the file\n%1")
                            .arg(QDir::toNativeSeparators(file)));
}

void BackupCommands::Importuj1Click() {
    ReceiverDatabase* db = m_services.database;
    if (!db || !m_services.installation)
        return;
    if (!ui::askDestructive(m_window, ui::BoxFamily::Main, m_services.language->text("Kimp"),
                            ui::BoxIcon::Question))
        return;
    const QString file =
        ui::chooseOpenFile(m_window, m_services.language->say("Import"), m_folder, kFilter);
    if (file.isEmpty())
        return;
    const QString notChanged =
        m_services.language->say("%1\n\nThe receiver database was not changed.");
    // The replaced database stays beside it until the user removes it.
    const QString dbFile = QString::fromStdString(displayPath(db->DBfile()));
    const QString stem = dbFile + QStringLiteral(".before-import-") +
                         clock().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = stem;
    for (int n = 2; QFileInfo::exists(copy); ++n) // two imports within a second
        copy = stem + QLatin1Char('-') + QString::number(n);
    const bool hadFile = QFileInfo::exists(dbFile);
    if (hadFile && !QFile::copy(dbFile, copy)) {
        ui::showWarning(
            m_window, ui::BoxFamily::Main,
            notChanged.arg(
                m_services.language->say("Cannot keep a copy of the current database as %1.")
                    .arg(QDir::toNativeSeparators(copy))));
        return;
    }
    if (const Status status = importBackup(*db, *m_services.installation, ui::toPath(file));
        !status) {
        if (hadFile)
            QFile::remove(copy);
        ui::showWarning(m_window, ui::BoxFamily::Main,
                        notChanged.arg(m_services.language->coreText(status.error())));
        return;
    }
    emit databaseReplaced();
    QString done = m_services.language->say("The backup was imported from the file\n%1")
                       .arg(QDir::toNativeSeparators(file));
    if (hadFile)
        done += m_services.language->say("\n\nThe previous database was kept as\n%1")
                    .arg(QDir::toNativeSeparators(copy));
    ui::showInformation(m_window, ui::BoxFamily::Main, done);
}

} // namespace torvalink::app
