// The management window against the receiver simulator on a pseudo-terminal:
// connection, download, the online editor's changes, settings writes and
// the link faults. Link intervals run five times faster than in the program.

#include "app/settings_store.h"
#include "background_simulator.h"
#include "offline/offline_editor_tab.h"
#include "offline/offline_file.h"
#include "receiver/download_progress.h"
#include "receiver/history_model.h"
#include "receiver/link_timing.h"
#include "receiver/management_window.h"
#include "receiver/monitoring_tab.h"
#include "receiver/online_editor_tab.h"
#include "receiver/receiver_connection.h"
#include "receiver/receiver_settings_panel.h"
#include "receiver/remote_control_strip.h"
#include "receiver/transmitter_list_model.h"
#include "receiver/transmitter_table_view.h"
#include "support/gui_fixture.h"
#include "ui/mnemonics.h"
#include "ui/wait.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace torvalink::receiver {
namespace {

using sim::BackgroundSimulator;
using sim::Faults;
using sim::ReceiverState;

class ManagementWindowTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        setLinkTimeScale(0.2);
    }
    void TearDown() override {
        window.reset();
        simulator.reset();
        setLinkTimeScale(1.0);
        qunsetenv("TORVALINK_EXTRA_PORTS");
        GuiTest::TearDown();
    }

    void startSimulator(ReceiverState state = sim::generateReceiver(40), Faults faults = {},
                        bool hangUpWhenDropped = false) {
        sim::RunOptions options;
        options.connectDelay = std::chrono::milliseconds(20);
        options.hangUpWhenDropped = hangUpWhenDropped;
        auto started = BackgroundSimulator::start(std::move(state), faults, options);
        ASSERT_TRUE(started) << started.error();
        simulator = std::move(*started);
        qputenv("TORVALINK_EXTRA_PORTS", QByteArray::fromStdString(simulator->path()));
    }

    void openWindow() {
        window = std::make_unique<ManagementWindow>();
        offline::addOfflineEditor(*window); // it answers the online tab's "Zapisz na dysk"
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void connectToSimulator() {
        auto* ports = find<QComboBox>(window.get(), "ComboBox1");
        ports->setCurrentIndex(ports->findText(QString::fromStdString(simulator->path())));
        ASSERT_GE(ports->currentIndex(), 0);
        QTest::mouseClick(find<QPushButton>(window.get(), "Button1"), Qt::LeftButton);
        ASSERT_TRUE(window->connection().isOpen());
    }

    bool waitForTable(std::size_t rows) {
        return ui::processEventsUntil(
            [&] {
                return window->connection().tableLoaded() &&
                       window->onlineEditor()->onlineTable().size() == rows;
            },
            20000);
    }

    ReceiverState simState() {
        return simulator->call([](sim::SimulatedReceiver& r) { return r.state(); });
    }

    template <class Condition> bool waitFor(Condition condition, int ms = 5000) {
        return ui::processEventsUntil(condition, ms);
    }

    void connectAndLoad(std::size_t rows = 40) {
        openWindow();
        connectToSimulator();
        ASSERT_TRUE(waitForTable(rows));
    }

    // A double click as a person makes it: the first click selects, the second opens.
    void doubleClick(std::int32_t position, ColumnKind kind) {
        const QPoint at = cellCentre(position, kind);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    }

    QTableView* list() { return find<QTableView>(window.get(), "ListView1"); }
    ReceiverSettingsPanel* panel() { return window->onlineEditor()->settingsPanel(); }
    TransmitterListModel* model() { return window->onlineEditor()->model(); }

    QPoint cellCentre(std::int32_t position, ColumnKind kind) {
        const QModelIndex index = model()->index(model()->rowOf(position), model()->columnOf(kind));
        list()->scrollTo(index);
        return list()->visualRect(index).center();
    }

    std::unique_ptr<BackgroundSimulator> simulator;
    std::unique_ptr<ManagementWindow> window;
};

TEST_F(ManagementWindowTest, ConnectsAndDownloadsTheTable) {
    startSimulator();
    openWindow();
    auto* progress = window->progressWindow();
    int shownAtRecord = -1;
    QObject::connect(&window->connection(), &ReceiverConnection::transmitterRecord, progress, [&] {
        if (shownAtRecord < 0 && progress->isVisible())
            shownAtRecord = progress->progressBar->value();
    });
    connectToSimulator();
    EXPECT_EQ(find<QLabel>(window.get(), "Panel6")->text(), QStringLiteral("online"));
    EXPECT_FALSE(find<QComboBox>(window.get(), "ComboBox1")->isEnabled());
    ASSERT_TRUE(waitForTable(40));

    EXPECT_EQ(shownAtRecord, 1);
    EXPECT_EQ(progress->progressBar->maximum(), 40);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(model()->rowCount(), 40);
    EXPECT_EQ(model()->rowAt(0).position, 1);
    EXPECT_EQ(model()->rowAt(39).position, 40);
    const ReceiverState state = simState();
    const auto& seventh = state.table.at(7);
    const TransmitterRow& row = model()->rowAt(model()->rowOf(7));
    EXPECT_EQ(row.serial, static_cast<std::int32_t>(seventh.serial));
    EXPECT_EQ(row.name.toStdString(), seventh.name);
    EXPECT_EQ(row.blocked, seventh.blocked);
    EXPECT_EQ(row.counter, QString::number(seventh.counter));
    EXPECT_EQ(panel()->countEdit->text(), QStringLiteral("40"));
    EXPECT_EQ(panel()->numberFirstEdit->text() + panel()->numberMiddleEdit->text() +
                  panel()->numberLastEdit->text(),
              QStringLiteral("01234567"));
    EXPECT_EQ(window->windowTitle(),
              QString::fromUtf8("Velmora TorvaLink_BT - Zarządzanie obiektem - "
                                "01234567 - Osiedle Słoneczne"));
    // The status request goes 3 s (scaled) after the opening and is answered with the service code.
    EXPECT_TRUE(
        waitFor([&] { return panel()->serviceCodeEdit->text() == QStringLiteral("4660"); }));
    EXPECT_TRUE(panel()->editButton->isEnabled());

    QTest::mouseClick(find<QPushButton>(window.get(), "Button1"), Qt::LeftButton);
    EXPECT_FALSE(window->connection().isOpen());
    EXPECT_EQ(find<QLabel>(window.get(), "Panel6")->text(), QStringLiteral("offline"));
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_TRUE(panel()->numberFirstEdit->text().isEmpty());
    EXPECT_FALSE(panel()->editButton->isEnabled());
    EXPECT_TRUE(find<QComboBox>(window.get(), "ComboBox1")->isEnabled());
    EXPECT_TRUE(responder.boxes.isEmpty());
}

TEST_F(ManagementWindowTest, FailedOpenIsShownBesideTheStatusWithoutABox) {
    qputenv("TORVALINK_EXTRA_PORTS", "/dev/torvalink-no-such-port");
    openWindow();
    auto* ports = find<QComboBox>(window.get(), "ComboBox1");
    ports->setCurrentIndex(ports->findText(QStringLiteral("/dev/torvalink-no-such-port")));
    ASSERT_GE(ports->currentIndex(), 0);
    QTest::mouseClick(find<QPushButton>(window.get(), "Button1"), Qt::LeftButton);
    EXPECT_FALSE(window->connection().isOpen());
    EXPECT_EQ(find<QLabel>(window.get(), "Panel6")->text(), QStringLiteral("offline"));
    // The system's reason in the window's language, the port's name kept.
    EXPECT_EQ(
        find<QLabel>(window.get(), "lblPortError")->text(),
        QString::fromUtf8("/dev/torvalink-no-such-port: nie można otworzyć: nie ma takiego pliku "
                          "ani folderu"));
    window->setLanguage(ui::Language::English);
    QTest::mouseClick(find<QPushButton>(window.get(), "Button1"), Qt::LeftButton);
    EXPECT_EQ(
        find<QLabel>(window.get(), "lblPortError")->text(),
        QStringLiteral("/dev/torvalink-no-such-port: cannot open: No such file or directory"));
    EXPECT_TRUE(responder.boxes.isEmpty());
}

TEST_F(ManagementWindowTest, RenamesBlocksAndDeletesInTheReceiver) {
    startSimulator();
    connectAndLoad();
    auto* viewport = list()->viewport();

    // Rename position 2 in the name editor, committed with Enter.
    doubleClick(2, ColumnKind::Name);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        editor = window->onlineEditor()->transmitterList->nameEditor();
        return editor && editor->isVisible();
    }));
    EXPECT_EQ(editor->objectName(), QStringLiteral("nameEditor"));
    editor->setText(QString::fromUtf8("Bożena"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(window->onlineEditor()->transmitterList->nameEditor(), nullptr) << "closed";
    EXPECT_TRUE(waitFor([&] { return simState().table.at(2).name == "Bożena"; }));
    EXPECT_EQ(model()->rowAt(model()->rowOf(2)).name, QString::fromUtf8("Bożena"));

    // Block position 3 with a click on its check box.
    ASSERT_FALSE(simState().table.at(3).blocked);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cellCentre(3, ColumnKind::Blocked));
    EXPECT_TRUE(model()->rowAt(model()->rowOf(3)).blocked);
    EXPECT_TRUE(waitFor([&] { return simState().table.at(3).blocked; }));
    EXPECT_EQ(simState().table.at(3).counter, 39); // an edit leaves the counter alone

    // Delete: No keeps everything; Yes removes the row once the receiver reports it.
    responder.answers = {false};
    doubleClick(5, ColumnKind::Delete);
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(responder.boxes.last().text,
              QString::fromUtf8("Czy na pewno usunąć pilota z obiektu?"));
    responder.answers = {true};
    doubleClick(6, ColumnKind::Delete);
    EXPECT_NE(model()->rowOf(6), -1); // until TransmitterDeleted
    EXPECT_TRUE(waitFor([&] { return model()->rowOf(6) == -1; }));
    const ReceiverState state = simState();
    EXPECT_EQ(state.table.count(5), 1u);
    EXPECT_EQ(state.table.count(6), 0u);
    EXPECT_EQ(panel()->countEdit->text(), QStringLiteral("39"));
}

TEST_F(ManagementWindowTest, KeyboardRenamesBlocksAndDeletes) {
    startSimulator(sim::generateReceiver(5));
    connectAndLoad(5);
    list()->setFocus();
    list()->setCurrentIndex(model()->index(model()->rowOf(4), 0));

    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return simState().table.at(4).blocked; }));

    QTest::keyClick(list(), Qt::Key_F2);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        editor = window->onlineEditor()->transmitterList->nameEditor();
        return editor && editor->isVisible();
    }));
    editor->setText(QStringLiteral("Furtka"));
    QTest::keyClick(editor, Qt::Key_Escape); // Esc hides the editor, and the name goes as typed
    EXPECT_TRUE(waitFor([&] { return simState().table.at(4).name == "Furtka"; }));

    responder.answers = {true};
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_TRUE(waitFor([&] { return model()->rowOf(4) == -1; }));
    EXPECT_EQ(simState().table.count(4), 0u);
}

TEST_F(ManagementWindowTest, SettingsWriteAsksOnlyWhenTheNumberChanges) {
    Faults faults;
    faults.writeAgain = 2; // every write is asked for twice more before it is taken
    startSimulator(sim::generateReceiver(5), faults);
    connectAndLoad(5);
    ASSERT_TRUE(
        waitFor([&] { return panel()->serviceCodeEdit->text() == QStringLiteral("4660"); }));

    const auto send = [&] {
        QTest::mouseClick(panel()->editButton, Qt::LeftButton);
        ASSERT_TRUE(panel()->sendButton->isEnabled());
        QTest::mouseClick(panel()->sendButton, Qt::LeftButton);
    };
    QSignalSpy finished(panel(), &ReceiverSettingsPanel::writeFinished);

    // Unchanged number: no question; relay 1 to hold-to-run, new description and service code.
    panel()->editButton->click();
    panel()->relay1ModeCombo->setCurrentIndex(2);
    panel()->descriptionEdit->setText(QStringLiteral("Brama"));
    panel()->serviceCodeEdit->setText(QStringLiteral("77"));
    send();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_TRUE(responder.boxes.isEmpty());
    EXPECT_TRUE(waitFor([&] { return simState().serviceCode == 77; }));
    ReceiverState state = simState();
    EXPECT_EQ(state.settings.relay1, 999);
    EXPECT_EQ(state.settings.description, "Brama");
    EXPECT_EQ(state.settings.number, 1234567u);
    EXPECT_FALSE(panel()->sendButton->isEnabled());
    EXPECT_TRUE(panel()->editButton->isEnabled());
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("01234567 - Brama")));

    // Changed number, answered No: nothing goes out and the panel stays open.
    panel()->editButton->click();
    panel()->numberLastEdit->setText(QStringLiteral("999"));
    responder.answers = {false};
    QTest::mouseClick(panel()->sendButton, Qt::LeftButton);
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(responder.boxes.last().icon, ui::BoxIcon::Warning);
    EXPECT_TRUE(panel()->sendButton->isEnabled());
    ui::processEventsFor(300);
    EXPECT_EQ(simState().settings.number, 1234567u);

    // Answered Yes: the new number is written.
    responder.answers = {true};
    QTest::mouseClick(panel()->sendButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }));
    EXPECT_EQ(simState().settings.number, 1234999u);
    EXPECT_EQ(panel()->currentNumber(), QStringLiteral("01234999"));
}

TEST_F(ManagementWindowTest, UnconfirmedSettingsWriteGivesUpAndShowsWhatTheReceiverHas) {
    struct Case {
        const char* name;
        Faults faults;
        bool linkStays;
    };
    Faults silent;
    silent.silent = true;
    Faults refusing;
    refusing.writeAgain = 1000; // asks for every write again, for ever
    for (const Case& c : {Case{"silent", silent, false}, Case{"asks again", refusing, true}}) {
        SCOPED_TRACE(c.name);
        window.reset();
        responder.boxes.clear();
        startSimulator(sim::generateReceiver(3), c.faults);
        connectAndLoad(3);
        const ReceiverState before = simState();
        QSignalSpy finished(panel(), &ReceiverSettingsPanel::writeFinished);
        panel()->editButton->click();
        panel()->descriptionEdit->setText(QStringLiteral("Inna"));
        panel()->relay1ModeCombo->setCurrentIndex(2);
        panel()->sendButton->click();
        EXPECT_FALSE(panel()->editButton->isEnabled());
        ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 20000));
        const auto outcome = finished.at(0).at(0).value<HandshakeOutcome>();
        // The silent receiver also misses keep-alives; either ending is a clear stop.
        EXPECT_TRUE(outcome == HandshakeOutcome::NotConfirmed ||
                    outcome == HandshakeOutcome::LinkLost);
        if (c.linkStays) {
            EXPECT_EQ(outcome, HandshakeOutcome::NotConfirmed);
        }
        ASSERT_EQ(responder.boxes.size(), 1);
        EXPECT_TRUE(responder.boxes.last().text.contains(QStringLiteral("nie potwierdził")));
        // The panel never goes on showing values the receiver did not take.
        EXPECT_NE(panel()->descriptionEdit->text(), QStringLiteral("Inna"));
        if (outcome == HandshakeOutcome::NotConfirmed) {
            EXPECT_EQ(panel()->descriptionEdit->text().toStdString(), before.settings.description);
            EXPECT_EQ(panel()->settingsInFields()->relay1, before.settings.relay1);
            EXPECT_EQ(panel()->currentNumber(), QStringLiteral("01234567"));
        }
    }
}

// A service code still shown from before this link is not this receiver's:
// it goes back only once read from the receiver or typed for it.
TEST_F(ManagementWindowTest, SettingsWriteSendsOnlyAServiceCodeReadOrTypedForThisReceiver) {
    startSimulator(sim::generateReceiver(3));
    openWindow();
    panel()->serviceCodeEdit->setText(QStringLiteral("99")); // left from the previous receiver
    connectToSimulator();
    window->connection()
        .statusRequestTimer->stop(); // the status request (and so the code) never comes
    ASSERT_TRUE(waitForTable(3));
    QSignalSpy finished(panel(), &ReceiverSettingsPanel::writeFinished);
    panel()->editButton->click();
    panel()->descriptionEdit->setText(QStringLiteral("Bez kodu"));
    panel()->sendButton->click();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_TRUE(waitFor([&] { return simState().settings.description == "Bez kodu"; }));
    ui::processEventsFor(200);
    EXPECT_EQ(simState().serviceCode, 4660u) << "the receiver keeps its own code";

    panel()->editButton->click();
    panel()->serviceCodeEdit->clear();
    QTest::keyClicks(panel()->serviceCodeEdit, QStringLiteral("55"));
    panel()->sendButton->click();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }));
    EXPECT_TRUE(waitFor([&] { return simState().serviceCode == 55; }));
    EXPECT_TRUE(responder.boxes.isEmpty())
        << responder.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ManagementWindowTest, IncompleteDownloadIsSavedOnlyWhenTheInstallerSaysSo) {
    Faults faults;
    faults.missingRecords = 2;
    startSimulator(sim::generateReceiver(6), faults);
    connectAndLoad(4);
    EXPECT_FALSE(window->connection().downloadComplete());
    const QString target = dataFolder() + QStringLiteral("/niepelna");
    responder.fileNames = {target};
    responder.answers = {false};
    QTest::mouseClick(window->onlineEditor()->saveToDiskButton, Qt::LeftButton);
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_TRUE(responder.boxes.last().noIsDefault);
    EXPECT_TRUE(responder.boxes.last().text.contains(QStringLiteral("4 z 6")))
        << responder.boxes.last().text.toStdString();
    EXPECT_TRUE(responder.files.isEmpty()) << "nothing is saved on No";

    responder.answers = {true};
    QTest::mouseClick(window->onlineEditor()->saveToDiskButton, Qt::LeftButton);
    ASSERT_EQ(responder.files.size(), 1);
    const auto loaded = offline::loadOfflineFile((target + QStringLiteral(".tvl")).toStdString());
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->transmitters.size(), 4u);
}

// An adapter pulled out during a settings write: the write ends at once as a
// lost link, long before its repeats or the watchdog would have ended it.
TEST_F(ManagementWindowTest, PulledLinkEndsASettingsWriteAtOnceAsALostLink) {
    setLinkTimeScale(3.0); // repeats take 30 s, the watchdog at least as long
    Faults faults;
    faults.dropAfterWrites = 0; // the settings write finds the link gone
    startSimulator(sim::generateReceiver(3), faults, true);
    connectAndLoad(3);
    QSignalSpy finished(panel(), &ReceiverSettingsPanel::writeFinished);
    QSignalSpy lost(&window->connection(), &ReceiverConnection::linkLost);
    panel()->editButton->click();
    panel()->sendButton->click();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 15000));
    EXPECT_EQ(finished.at(0).at(0).value<HandshakeOutcome>(), HandshakeOutcome::LinkLost);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(window->connection().isOpen());
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_TRUE(responder.boxes.last().text.contains(QStringLiteral("przerwane")));
}

TEST_F(ManagementWindowTest, KeepAliveSilenceGoesOfflineAndReopensOnce) {
    Faults faults;
    faults.silent = true;
    startSimulator(sim::generateReceiver(3), faults);
    connectAndLoad(3);
    QSignalSpy lost(&window->connection(), &ReceiverConnection::linkLost);
    QSignalSpy opened(&window->connection(), &ReceiverConnection::opened);
    // Keep-alive at 0.7 s, watchdog 2 s later (scaled): offline.
    ASSERT_TRUE(waitFor([&] { return lost.count() == 1; }, 10000));
    EXPECT_FALSE(window->connection().isOpen());
    EXPECT_EQ(find<QLabel>(window.get(), "Panel6")->text(), QStringLiteral("offline"));
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_TRUE(window->connection().reopenPending());
    // One reopen 20 s (scaled 4 s) later, on the same port, with a fresh download.
    ASSERT_TRUE(waitFor([&] { return opened.count() == 1; }, 10000));
    EXPECT_EQ(window->connection().portName(), QString::fromStdString(simulator->path()));
    EXPECT_TRUE(waitForTable(3));
    EXPECT_FALSE(window->connection().reopenPending());
}

TEST_F(ManagementWindowTest, ReconnectDuringTheDownloadStartsAFreshOne) {
    startSimulator(sim::generateReceiver(200));
    openWindow();
    connectToSimulator();
    ASSERT_TRUE(waitFor([&] { return window->onlineEditor()->onlineTable().size() >= 5; }));
    QTest::mouseClick(find<QPushButton>(window.get(), "Button14"), Qt::LeftButton);
    EXPECT_FALSE(window->connection().isOpen());
    EXPECT_EQ(model()->rowCount(), 0);
    ASSERT_TRUE(waitFor([&] { return window->connection().isOpen(); }, 3000));
    EXPECT_TRUE(waitForTable(200));
}

// Link faults of the simulator never leave the window stuck.
TEST_F(ManagementWindowTest, LinkFaultsEndInALoadedTable) {
    struct Case {
        const char* name;
        Faults faults;
    };
    Faults garbage;
    garbage.garbage = 30;
    Faults drop;
    drop.dropAfterRecords = 4; // the first connection goes dead half way
    for (const Case& c : {Case{"garbage", garbage}, Case{"drop after 4", drop}}) {
        SCOPED_TRACE(c.name);
        window.reset();
        startSimulator(sim::generateReceiver(10), c.faults);
        openWindow();
        connectToSimulator();
        // A dead link during the download counts as lost after 10 s (scaled);
        // the reopen 20 s (scaled) later downloads the whole table.
        EXPECT_TRUE(ui::processEventsUntil(
            [&] { return window->connection().tableLoaded() && model()->rowCount() == 10; },
            20000));
        EXPECT_FALSE(window->progressWindow()->isVisible());
    }
}

TEST_F(ManagementWindowTest, SavesTheReceiverConfigurationToAFile) {
    startSimulator(sim::generateReceiver(4));
    openWindow();
    auto* save = window->onlineEditor()->saveToDiskButton;
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(responder.boxes.last().text,
              QString::fromUtf8("Aktualna konfiguracja jest dostępna po połączeniu z obiektem!"));
    EXPECT_TRUE(responder.files.isEmpty());

    connectToSimulator();
    ASSERT_TRUE(waitForTable(4));
    panel()->numberLastEdit->setText(QStringLiteral("7"));
    const QString target = dataFolder() + QStringLiteral("/zapis");
    responder.fileNames = {target};
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(responder.files.size(), 1);
    EXPECT_TRUE(
        responder.files.last().proposed.endsWith(QString::fromUtf8("01234007-Osiedle Słoneczne")));
    EXPECT_EQ(panel()->numberLastEdit->text(), QStringLiteral("007")); // padded in place
    const auto loaded = offline::loadOfflineFile((target + QStringLiteral(".tvl")).toStdString());
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->transmitters.size(), 4u);
    EXPECT_EQ(loaded->settings->obiekt, "01234007");
    EXPECT_EQ(loaded->settings->kanal1, 5);
    EXPECT_EQ(app::openSettingsKey(app::kBtKey)->value(QStringLiteral("last_path")).toString(),
              dataFolder() + QStringLiteral("/"));
}

TEST_F(ManagementWindowTest, ThePortListIsReadWhenItOpensAndTakesATypedPort) {
    openWindow();
    auto* ports = find<QComboBox>(window.get(), "ComboBox1");
    startSimulator(sim::generateReceiver(2)); // plugged in after the window opened
    const QString path = QString::fromStdString(simulator->path());
    ASSERT_LT(ports->findText(path), 0);
    ports->showPopup();
    EXPECT_GE(ports->findText(path), 0);
    ports->hidePopup();

    // A port typed by hand, Enter connects.
    qunsetenv("TORVALINK_EXTRA_PORTS");
    ports->lineEdit()->clear();
    QTest::keyClicks(ports->lineEdit(), path);
    QTest::keyClick(ports->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(window->connection().isOpen());
    EXPECT_EQ(window->connection().portName(), path);
    EXPECT_TRUE(waitForTable(2));
}

TEST_F(ManagementWindowTest, EnglishEditionTexts) {
    openWindow();
    window->setLanguage(ui::Language::English);
    EXPECT_EQ(ui::withoutMnemonic(find<QPushButton>(window.get(), "Button1")->text()),
              QStringLiteral("Connect"));
    EXPECT_EQ(ui::withoutMnemonic(panel()->editButton->text()), QStringLiteral("Edit"));
    EXPECT_EQ(panel()->relay1ModeCombo->itemText(2), QStringLiteral("ALAYH"));
    EXPECT_EQ(model()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Blocked"));
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Velmora TorvaLink_BT - Receiver configuration"));
    EXPECT_EQ(window->progressWindow()->messageLabel->text(),
              QStringLiteral("Downloading data..."));
}

TEST_F(ManagementWindowTest, EntryEventsFromTheReceiverLandInTheListAndTodaysFile) {
    startSimulator();
    connectAndLoad();
    MonitoringTab* monitoring = window->monitoring();
    HistoryModel* history = monitoring->model();
    const std::string name = simState().table.at(12).name;
    const QString gate1 = panel()->relay1EntrySpin->text();

    simulator->call([](sim::SimulatedReceiver& r) { r.pressTransmitter(999, sim::Relay::One); });
    simulator->call([](sim::SimulatedReceiver& r) { r.pressTransmitter(12, sim::Relay::One); });
    ASSERT_TRUE(waitFor([&] { return history->rowCount() == 1; }));
    EXPECT_EQ(window->remoteControl()->displayText().trimmed(), QStringLiteral("012, kanał: 1"));
    simulator->call([](sim::SimulatedReceiver& r) { r.deactivate(-4); });
    ASSERT_TRUE(waitFor([&] { return history->rowCount() == 2; }));

    const HistoryEvent& entry = history->events()[0];
    EXPECT_EQ(entry.lp, 1);
    EXPECT_EQ(entry.poz, 12); // position 999 is not in the table: not recorded
    EXPECT_EQ(entry.opis, name);
    EXPECT_EQ(entry.wjazd, gate1.toStdString());
    EXPECT_EQ(history->events()[1].opis, "Pilot niekatywny - -4");
    const HistoryStore::Day file = monitoring->store().load(
        monitoring->receiverNumber().toStdString(), monitoring->store().now());
    EXPECT_EQ(file.events, history->events());
}

TEST_F(ManagementWindowTest, ButtonsAAndBWalkTheReceiversMenu) {
    startSimulator();
    connectAndLoad();
    RemoteControlStrip* strip = window->remoteControl();
    QTest::mouseClick(strip->buttonB, Qt::LeftButton);
    EXPECT_FALSE(strip->buttonB->isEnabled());
    ASSERT_TRUE(waitFor(
        [&] { return strip->displayText().contains(QStringLiteral("1.Kanal 1 to wjazd nr:")); }));
    EXPECT_TRUE(waitFor([&] { return strip->buttonB->isEnabled(); }));
    QTest::mouseClick(strip->buttonA, Qt::LeftButton); // into the item's prompt
    ASSERT_TRUE(waitFor([&] { return strip->buttonA->isEnabled(); }));
    QTest::mouseClick(strip->buttonA, Qt::LeftButton); // and confirm it
    EXPECT_TRUE(
        waitFor([&] { return strip->displayText().trimmed() == QStringLiteral("Gotowe"); }));

    window->connection().close();
    EXPECT_EQ(strip->displayText(), QString());
}

} // namespace
} // namespace torvalink::receiver
