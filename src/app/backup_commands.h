#pragma once

// The "Kopia zapasowa" menu: export the database to a .bck file and import
// one in its place. Both dialogs open in the backup folder; an export moves
// that folder to where the file went. An import keeps the replaced database
// beside it (<file>.before-import-<date>-<time>).

#include <QDateTime>
#include <QObject>
#include <functional>

namespace torvalink::app {

class MainWindow;

class BackupCommands : public QObject {
    Q_OBJECT

public:
    explicit BackupCommands(MainWindow& main);

    // The clock of the proposed file name; tests set their own.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QString proposedFileName() const;
    // Where the export dialog opens: the backup folder, or the user's
    // documents when that folder cannot be written.
    QString exportFolder() const;

    void Eksportuj1Click();
    void Importuj1Click();

private:
    MainWindow& m_main;
};

} // namespace torvalink::app
