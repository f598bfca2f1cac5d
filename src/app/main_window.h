#pragma once

// The main window: owner of the receiver database, the language texts and
// (later) the USB programmer link. Three views share its client area: the
// receiver list, transmitter programming and transmitter reading.

#include "app/main_window_panels.h"
#include "common/installation_settings.h"
#include "database/receiver_records.h"
#include "programmer/cipher_buffers.h"
#include "programmer/hid_transport.h"
#include "programmer/programmer_services.h"
#include "programmer/serial_generator.h"
#include "ui/language_service.h"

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
struct ProgrammingViewServices;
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

    // First, as the members below read it.
    ui::LanguageService* m_language = new ui::LanguageService(this);

public:
    explicit MainWindow(AppContext context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence of the first showing. Returns false when the
    // program is to end (the login was cancelled or the user declined to go on).
    bool FormShow();

    // Applies lng.xml in "pl" or "en" to every window; a missing or broken file
    // is reported and the current texts stay.
    void wczytaj_jezyk(const QString& lng);
    // The language chosen by the user (0 Polish, 1 English): applied, and kept
    // as the interface language even when its file could not be read.
    void chooseLanguage(quint8 jezyk);
    // The interface language and its texts.
    ui::LanguageService& language() { return *m_language; }
    QString text(const char* key) const { return m_language->text(key); }
    const QHash<QString, QString>& texts() const { return m_language->texts(); }
    // What the views and dialogs use instead of the main window.
    programmer::ProgrammerServices services();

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

    const ReceiverListPanel& receiverList() const { return m_list; }

    QString say(const char* english, const char* disambiguation = nullptr) const {
        return m_language->say(english, disambiguation);
    }
    // The programming sequence still carries its texts in pairs.
    QString say(const QString& polish, const QString& english) const {
        return m_language->language() == ui::Language::Polish ? polish : english;
    }
    QString coreText(const std::string& message) const { return m_language->coreText(message); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildViews();
    programmer::ProgrammingViewServices programmingServices();
    void buildStatusBar();
    void layOutViewButtons();
    void layOutModeButtons();
    void fitMinimumSizeToScreen();
    void showView(QWidget* panel);

    void btnodbiornikiClick();
    void btnProgramowanieClick();
    void btnOdczytClick();
    void showAbout();
    void onStatusTimer();
    void onPresenceTimer();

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
    QTimer* statusTimer = nullptr; // 100 ms: serial numbers and the status line
    // 200 ms: controls that need the programmer follow its presence
    QTimer* presenceTimer = nullptr;
    programmer::ProgrammerLink* m_link = nullptr;
    programmer::SerialGenerator m_serials;
    bool m_followsScreen = false; // the minimum size follows the screen the window is on
};

} // namespace torvalink::app
