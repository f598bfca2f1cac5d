#pragma once

// The "Kopia zapasowa" menu: export the database to a .bck file and import
// one in its place. Both dialogs open in the backup folder; an export moves
// that folder to where the file went. An import keeps the replaced database
// beside it (<file>.before-import-<date>-<time>).

#include "programmer/programmer_services.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace torvalink::app {

class BackupCommands : public QObject {
    Q_OBJECT

public:
    // `window` is the parent of the dialogs and messages.
    BackupCommands(const programmer::ProgrammerServices& services, QWidget* window);

    // The folder where both dialogs open (the "backup" setting).
    const QString& folder() const { return m_folder; }
    void setFolder(const QString& folder) { m_folder = folder; }

    // The clock of the proposed file name; tests set their own.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QString proposedFileName() const;
    // Where the export dialog opens: the backup folder, or the user's
    // documents when that folder cannot be written.
    QString exportFolder() const;

    void Eksportuj1Click();
    void Importuj1Click();

signals:
    // An import put another database in place: the views show it.
    void databaseReplaced();

private:
    programmer::ProgrammerServices m_services;
    QWidget* m_window;
    QString m_folder;
};

} // namespace torvalink::app
