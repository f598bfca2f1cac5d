#pragma once

// The main window: owner of the receiver database, the language texts and
// (later) the USB programmer link. Three views share its client area: the
// receiver list, transmitter programming and transmitter reading.

#include "app/main_window_panels.h"
#include "common/installation_settings.h"
#include "database/receiver_records.h"
#include "programmer/cipher_buffers.h"
#include "programmer/hid_transport.h"
#include "programmer/serial_generator.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSettings;
class QTimer;

namespace torvalink {
class ReceiverDatabase;
}
namespace torvalink::programmer {
class ProgrammerLink;
class ProgrammingView;
class ReadingView;
} // namespace torvalink::programmer

namespace torvalink::app {

class BackupCommands;
class DatabaseWatch;
class ReceiverListView;
class StringGridModel;

struct AppContext {
    QString programFolder; // lng.xml and installation.xml live here
    std::optional<InstallationSettings> installation;
    // The USB programmer (hidapi or the simulator); none: never a programmer.
    std::shared_ptr<programmer::HidTransport> hidTransport;
};

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(AppContext context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence of the first showing. Returns false when the
    // program is to end (the login was cancelled or the user declined to go on).
    bool FormShow();

    // Applies lng.xml in "pl" or "en" to every window; a missing or broken file
    // is reported and the current texts stay.
    void wczytaj_jezyk(const QString& lng);
    // A text of the language file by key; empty when no table is loaded.
    QString text(const char* key) const;
    // Every text of the loaded language table.
    const QHash<QString, QString>& texts() const { return m_texts; }

    void wczytaj_tabelke();
    ReceiverDatabase* database() { return m_database.get(); }
    // Follows the database file for other programs' changes; records
    // programmed transmitters. Null without installation settings.
    DatabaseWatch* databaseWatch() { return m_watch; }
    const AppContext& context() const { return m_context; }
    ReceiverListView* listView() { return m_listView; }
    programmer::ProgrammingView* programmingView() { return m_programmingView; }
    programmer::ReadingView* readingView() { return m_readingView; }
    BackupCommands* backupCommands() { return m_backup; }
    // The main window's own cipher buffers; empty without installation settings.
    programmer::CipherBuffers* cipher() { return m_cipher ? &*m_cipher : nullptr; }
    // The main window's link to the USB programmer.
    programmer::ProgrammerLink* link() { return m_link; }
    // The time-based serial numbers handed to new transmitters.
    programmer::SerialGenerator& serials() { return m_serials; }

    // Opens the programming view as its view button does.
    void showProgrammingView();
    // The three view buttons, disabled while a transmitter operation runs.
    void setViewButtonsEnabled(bool enabled);

    // State that other windows read and set.
    bool anglik = false;
    quint8 jezyk = 0;
    int FSortCol = 1;
    bool FSortAsc = true;
    bool wymagaj_hasla = true;
    QString backupFolder;

    const ReceiverListPanel& receiverList() const { return m_list; }

    // Text in the main window's language for messages the language file lacks.
    QString say(const QString& polish, const QString& english) const;
    // A message of the core (English) in the main window's language.
    QString coreText(const std::string& message) const;

signals:
    // Raised when the English-edition switch is known, so dialogs can adapt.
    void englishEditionChanged(bool anglik);
    // Raised whenever the interface language is applied.
    void languageChanged(bool english);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildViews();
    void buildStatusBar();
    void layOutViewButtons();
    void layOutModeButtons();
    void fitMinimumSizeToScreen();
    void showView(QWidget* panel);

    void btnodbiornikiClick();
    void btnProgramowanieClick();
    void btnOdczytClick();
    void showAbout();
    void Timer1Timer();
    void Timer3Timer();

    bool prepareDatabase();
    Status createDataFolder() const;
    bool createDatabaseIfMissing();
    bool loadDatabase();
    bool offerToMoveBrokenDatabase(const QString& reason);
    void showDatabaseState();
    void databaseReloaded(const std::vector<Todbiornik>& before);
    bool databaseIdle() const;
    bool mayCloseWithUnrecordedTransmitters();

    AppContext m_context;
    std::unique_ptr<ReceiverDatabase> m_database;
    DatabaseWatch* m_watch = nullptr;
    std::optional<programmer::CipherBuffers> m_cipher;
    QHash<QString, QString> m_texts;
    StringGridModel* m_receiverModel = nullptr;
    ReceiverListView* m_listView = nullptr;
    BackupCommands* m_backup = nullptr;

    QMenu* Menu1 = nullptr;
    QMenu* Kopiazapasowa1 = nullptr;
    QAction* Ustawienia1 = nullptr;
    QAction* Wyjcie1 = nullptr;
    QAction* Importuj1 = nullptr;
    QAction* Eksportuj1 = nullptr;
    QAction* Oprogramie1 = nullptr;

    QWidget* m_topBar = nullptr;
    QPushButton* btnodbiorniki = nullptr;
    QPushButton* btnProgramowanie = nullptr;
    QPushButton* btnOdczyt = nullptr;
    ReceiverListPanel m_list;
    programmer::ProgrammingView* m_programmingView = nullptr;
    programmer::ReadingView* m_readingView = nullptr;
    QLabel* m_statusPanels[3] = {};
    QTimer* Timer1 = nullptr; // 100 ms: serial numbers and the status line
    QTimer* Timer3 = nullptr; // 200 ms: controls that need the programmer follow its presence
    programmer::ProgrammerLink* m_link = nullptr;
    programmer::SerialGenerator m_serials;
    bool m_followsScreen = false; // the minimum size follows the screen the window is on
};

} // namespace torvalink::app
