// The offline editor tab and the summary dialog in the management window,
// against the receiver simulator: copy, edit, files, comparison, transfer.
// Link intervals run five times faster than in the program.

#include "background_simulator.h"
#include "offline/offline_editor_tab.h"
#include "offline/offline_settings_panel.h"
#include "offline/summary_dialog.h"
#include "offline/summary_list_model.h"
#include "offline/transfer_result_dialog.h"
#include "receiver/link_timing.h"
#include "receiver/management_window.h"
#include "receiver/online_editor_tab.h"
#include "receiver/receiver_connection.h"
#include "receiver/receiver_number_prompt.h"
#include "receiver/receiver_settings_panel.h"
#include "receiver/settings_form_widget.h"
#include "receiver/transmitter_list_model.h"
#include "receiver/transmitter_table_view.h"
#include "support/gui_fixture.h"
#include "ui/wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace torvalink::offline {
namespace {

using receiver::ColumnKind;
using receiver::sim::BackgroundSimulator;
using receiver::sim::ReceiverState;

class OfflineEditorTest : public test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        receiver::setLinkTimeScale(0.2);
        ui::setIntervalScale(0.01);
        window = std::make_unique<receiver::ManagementWindow>();
        m_tab = addOfflineEditor(*window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->PageControl1->setCurrentIndex(2);
    }
    void TearDown() override {
        window.reset();
        simulator.reset();
        receiver::setLinkTimeScale(1.0);
        ui::setIntervalScale(1.0);
        GuiTest::TearDown();
    }

    void connectTo(ReceiverState state, receiver::sim::Faults faults = {}) {
        receiver::sim::RunOptions options;
        options.connectDelay = std::chrono::milliseconds(20);
        options.bitRate = 0;
        auto started = BackgroundSimulator::start(std::move(state), faults, options);
        ASSERT_TRUE(started) << started.error();
        simulator = std::move(*started);
        const std::size_t rows = simState().table.size();
        ASSERT_TRUE(window->connection().open(QString::fromStdString(simulator->path())));
        ASSERT_TRUE(ui::processEventsUntil(
            [&] {
                return window->connection().tableLoaded() &&
                       window->onlineEditor()->onlineTable().size() == rows;
            },
            10000));
        // The service code answers the status request a little later.
        const QString code = QString::number(simState().serviceCode);
        ASSERT_TRUE(ui::processEventsUntil(
            [&] {
                return window->onlineEditor()->settingsPanel()->serviceCodeEdit->text() == code;
            },
            5000));
    }

    ReceiverState simState() {
        return simulator->call([](receiver::sim::SimulatedReceiver& r) { return r.state(); });
    }

    OfflineEditorTab* tab() { return m_tab; }
    receiver::TransmitterListModel* model() { return tab()->model(); }

    QPoint cellCentre(int row, ColumnKind kind) {
        const QModelIndex index = model()->index(row, model()->columnOf(kind));
        tab()->transmitterList->scrollTo(index);
        return tab()->transmitterList->visualRect(index).center();
    }
    // The name field while a name is being edited, else null.
    QLineEdit* nameEditor() { return tab()->transmitterList->nameEditor(); }

    void doubleClick(int row, ColumnKind kind) {
        const QPoint at = cellCentre(row, kind);
        QTest::mouseClick(tab()->transmitterList->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tab()->transmitterList->viewport(), Qt::LeftButton, {}, at);
    }

    // Runs `action` on the summary dialog once it is open, and accepts the
    // result list of a transfer when that opens; returns the list's lines.
    QStringList showSummary(QPushButton* button, std::function<void(SummaryDialog*)> action) {
        auto results = std::make_shared<QStringList>();
        whenModalOpens([action](QWidget* modal) { action(qobject_cast<SummaryDialog*>(modal)); });
        auto* poll = new QTimer(qApp);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, results] {
            auto* dialog = qobject_cast<TransferResultDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (int i = 0; i < dialog->resultList->count(); ++i)
                *results << dialog->resultList->item(i)->text();
            dialog->accept();
        });
        poll->start();
        QTest::mouseClick(button, Qt::LeftButton);
        poll->deleteLater();
        return *results;
    }

    std::unique_ptr<BackgroundSimulator> simulator;
    std::unique_ptr<receiver::ManagementWindow> window;
    OfflineEditorTab* m_tab = nullptr;
};

TEST_F(OfflineEditorTest, CopyEditSaveOpenCompareAndSend) {
    const ReceiverState before = receiver::sim::generateReceiver(6);
    connectTo(before);

    responder.answers = {true};
    QTest::mouseClick(tab()->copyFromOnlineButton, Qt::LeftButton);
    ASSERT_EQ(model()->rowCount(), 6);
    EXPECT_FALSE(tab()->settingsPanel()->numberFirstEdit->isEnabled());
    EXPECT_EQ(tab()->table()[2].licznik, before.table.at(3).counter);

    // Rename row 0 in the name editor (Enter commits), block row 1, delete row 2.
    doubleClick(0, ColumnKind::Name);
    ASSERT_TRUE(nameEditor() && nameEditor()->isVisible());
    EXPECT_EQ(nameEditor()->objectName(), QStringLiteral("ListViewEditor_offline"));
    EXPECT_EQ(nameEditor()->maxLength(), 22);
    nameEditor()->setText(QString::fromUtf8("Bożena"));
    QTest::keyClick(nameEditor(), Qt::Key_Return);
    EXPECT_EQ(nameEditor(), nullptr) << "closed";
    EXPECT_EQ(tab()->table()[0].nazwa, "Bożena");
    const bool wasBlocked = tab()->table()[1].zabl;
    QTest::mouseClick(tab()->transmitterList->viewport(), Qt::LeftButton, {},
                      cellCentre(1, ColumnKind::Blocked));
    EXPECT_NE(tab()->table()[1].zabl, wasBlocked);
    responder.answers = {true};
    doubleClick(2, ColumnKind::Delete);
    ASSERT_EQ(tab()->table().size(), 5u);
    EXPECT_EQ(model()->rowAt(2).position, 4);

    // Save, clear, open again: the same table; last_path remembers the folder.
    const QString file = home() + QStringLiteral("/edited");
    responder.fileNames = {file};
    QTest::mouseClick(tab()->saveToDiskButton, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(file + QStringLiteral(".tvl")));
    EXPECT_EQ(responder.files.last().proposed, QStringLiteral("01234567-Osiedle Słoneczne"));
    responder.answers = {true};
    QTest::mouseClick(tab()->newButton, Qt::LeftButton);
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_TRUE(tab()->settingsPanel()->numberFirstEdit->isEnabled());
    responder.fileNames = {file + QStringLiteral(".tvl")};
    QTest::mouseClick(tab()->loadFromDiskButton, Qt::LeftButton);
    ASSERT_EQ(model()->rowCount(), 5);
    EXPECT_EQ(tab()->table()[0].nazwa, "Bożena");
    EXPECT_EQ(tab()->settingsPanel()->numberMiddleEdit->text(), QStringLiteral("234"));
    EXPECT_TRUE(responder.files.last().proposed.startsWith(home()));

    // Send, leaving the rename of position 1 out.
    const QStringList results = showSummary(tab()->sendButton, [&](SummaryDialog* dialog) {
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->continueButton->isVisible());
        EXPECT_EQ(dialog->pages->tabText(3),
                  QString::fromUtf8("Piloty które zostaną zmodyfikowane [2]"));
        EXPECT_EQ(dialog->pages->tabText(4),
                  QString::fromUtf8("Piloty które zostaną usunięte [1]"));
        EXPECT_EQ(dialog->pages->currentIndex(), 3);
        QTableView* modified = dialog->lists[2];
        const QModelIndex leave = modified->model()->index(0, 5);
        QTest::mouseClick(modified->viewport(), Qt::LeftButton, {},
                          modified->visualRect(leave).center());
        EXPECT_EQ(leave.data().toString(), QStringLiteral("True"));
        responder.answers = {true, true};
        QTest::mouseClick(dialog->continueButton, Qt::LeftButton);
    });
    ASSERT_EQ(results.size(), 5) << results.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(results[0].startsWith(QStringLiteral("3\t"))) << results[0].toStdString();
    EXPECT_TRUE(results[0].endsWith(QString::fromUtf8("Usunięty")));
    EXPECT_EQ(results[3], QStringLiteral("Kod serwisowy wysłany"));
    EXPECT_TRUE(results[4].endsWith(QString::fromUtf8("Pominięty (Nie zmieniaj)")));
    EXPECT_TRUE(responder.texts().contains(QString::fromUtf8("Zakończono programowanie.")));

    const ReceiverState after = simState();
    EXPECT_EQ(after.table.count(3), 0u);
    EXPECT_EQ(after.table.at(1).name, before.table.at(1).name) << "left unchanged";
    EXPECT_NE(after.table.at(2).blocked, before.table.at(2).blocked);
    EXPECT_EQ(after.serviceCode, before.serviceCode);
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    // The window reconnects and reads the receiver again.
    EXPECT_TRUE(ui::processEventsUntil(
        [&] {
            return window->connection().tableLoaded() &&
                   window->onlineEditor()->onlineTable().size() == 5;
        },
        10000));
}

TEST_F(OfflineEditorTest, ABrokenFileKeepsTheTableAndSavesAskBeforeReplacing) {
    OfflineConfiguration config;
    config.transmitters = {{.serial = 11, .lp = 2, .nazwa = "B"},
                           {.serial = 10, .lp = 1, .nazwa = "A"},
                           {.serial = 12, .lp = 1, .nazwa = "A2"}};
    tab()->setTable(config.transmitters);
    ASSERT_EQ(model()->rowAt(0).name, QStringLiteral("A"));
    ASSERT_EQ(model()->rowAt(1).name, QStringLiteral("A2"));

    const QString broken = home() + QStringLiteral("/broken.tvl");
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<history><pil poz='1'><ser>1</ser><licznik>0</licznik><maska>0</maska></pil>\n"
              "<pil poz='x'><ser>2</ser></pil></history>");
    out.close();
    responder.fileNames = {broken};
    responder.answers = {true}; // the table above was never saved
    QTest::mouseClick(tab()->loadFromDiskButton, Qt::LeftButton);
    ASSERT_EQ(responder.boxes.size(), 2);
    EXPECT_TRUE(responder.boxes[1].text.contains(QStringLiteral("broken.tvl:2")))
        << responder.boxes[1].text.toStdString();
    EXPECT_EQ(tab()->table().size(), 3u);

    // The second record at position 1 is the one its row shows.
    responder.answers = {true};
    doubleClick(1, ColumnKind::Delete);
    ASSERT_EQ(tab()->table().size(), 2u);
    EXPECT_EQ(tab()->table()[1].nazwa, "A");

    // Number fields 1, 2 and nothing are saved padded; replacing asks first.
    auto* panel = tab()->settingsPanel();
    panel->numberFirstEdit->setText(QStringLiteral("1"));
    panel->numberMiddleEdit->setText(QStringLiteral("2"));
    panel->numberLastEdit->clear();
    const QString file = home() + QStringLiteral("/padded");
    responder.fileNames = {file};
    QTest::mouseClick(tab()->saveToDiskButton, Qt::LeftButton);
    EXPECT_EQ(panel->numberFirstEdit->text() + panel->numberMiddleEdit->text() +
                  panel->numberLastEdit->text(),
              QStringLiteral("01002000"));
    EXPECT_EQ(responder.boxes.last().icon, ui::BoxIcon::Information);
    EXPECT_TRUE(responder.boxes.last().text.endsWith(
        QDir::toNativeSeparators(file + QStringLiteral(".tvl"))))
        << "the save names the file";
    auto loaded = loadOfflineFile((file + QStringLiteral(".tvl")).toStdString());
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->settings->obiekt, "01002000");
    const auto settings = std::make_unique<QSettings>(
        configFolder() + QStringLiteral("/TorvaLink_BT.ini"), QSettings::IniFormat);

    tab()->setTable({});
    const int boxes = static_cast<int>(responder.boxes.size());
    responder.fileNames = {file};
    responder.answers = {false};
    QTest::mouseClick(tab()->saveToDiskButton, Qt::LeftButton);
    ASSERT_EQ(responder.boxes.size(), boxes + 1);
    EXPECT_TRUE(responder.boxes.last().question);
    ASSERT_TRUE(loadOfflineFile((file + QStringLiteral(".tvl")).toStdString()));
    EXPECT_EQ(loadOfflineFile((file + QStringLiteral(".tvl")).toStdString())->transmitters.size(),
              2u)
        << "answered No: the old file stays";
}

TEST_F(OfflineEditorTest, PreconditionsAndALostLinkStopTheTransfer) {
    window->setLanguage(ui::Language::English);
    QTest::mouseClick(tab()->sendButton, Qt::LeftButton);
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(responder.boxes[0].text, QStringLiteral("Not connected to receiver"));

    connectTo(receiver::sim::generateReceiver(4));
    responder.answers = {true};
    QTest::mouseClick(tab()->copyFromOnlineButton, Qt::LeftButton);
    tab()->settingsPanel()->numberFirstEdit->setEnabled(true);
    tab()->settingsPanel()->numberFirstEdit->setText(QStringLiteral("1"));
    QTest::mouseClick(tab()->sendButton, Qt::LeftButton);
    EXPECT_EQ(responder.boxes.last().text, QStringLiteral("Type receiver number."));
    tab()->settingsPanel()->numberFirstEdit->setText(
        QStringLiteral("0a")); // as a file could once fill it
    QTest::mouseClick(tab()->sendButton, Qt::LeftButton);
    EXPECT_EQ(responder.boxes.last().text, QStringLiteral("Type receiver number."));
    tab()->settingsPanel()->numberFirstEdit->setText(QStringLiteral("01"));

    // Viewing mode: English captions, no transfer controls.
    showSummary(tab()->compareButton, [&](SummaryDialog* dialog) {
        EXPECT_FALSE(dialog->continueButton->isVisible());
        EXPECT_TRUE(dialog->lists[0]->isColumnHidden(4));
        EXPECT_EQ(dialog->pages->tabText(1), QStringLiteral("New transmitter [0]"));
        EXPECT_EQ(dialog->pages->currentIndex(), 0);
        dialog->reject();
    });

    // Every position renamed; the port closes after the second write.
    std::vector<Trecord_offline> table = tab()->table();
    for (Trecord_offline& r : table)
        r.nazwa += "*";
    tab()->setTable(table);
    int writes = 0;
    QObject::connect(
        &window->connection(), &receiver::ReceiverConnection::writeDone, window.get(), [&] {
            if (++writes == 2)
                QTimer::singleShot(0, window.get(), [&] { window->connection().close(); });
        });
    const QStringList results = showSummary(tab()->sendButton, [&](SummaryDialog* dialog) {
        responder.answers = {true, true};
        QTest::mouseClick(dialog->continueButton, Qt::LeftButton);
    });
    ASSERT_EQ(results.size(), 6);
    EXPECT_TRUE(results[1].endsWith(QStringLiteral("Written")));
    EXPECT_TRUE(results[2].endsWith(QStringLiteral("Link lost")));
    EXPECT_EQ(results[4], QStringLiteral("Settings: Not sent (the transfer stopped earlier)"));
    EXPECT_TRUE(responder.boxes.last().text.startsWith(
        QStringLiteral("The link to the receiver was lost.")));
    EXPECT_EQ(tab()->table()[3].nazwa, table[3].nazwa) << "the offline configuration stays";
}

TEST_F(OfflineEditorTest, ATransferKeepsItsDialogUntilItEndsOrIsStopped) {
    connectTo(receiver::sim::generateReceiver(4));
    responder.answers = {true};
    QTest::mouseClick(tab()->copyFromOnlineButton, Qt::LeftButton);
    std::vector<Trecord_offline> table = tab()->table();
    for (Trecord_offline& r : table)
        r.nazwa += "*";
    tab()->setTable(table);

    // When the first write is answered: Escape, then the stop button.
    SummaryDialog* dialog = tab()->summaryDialog();
    bool stayedOpen = false;
    int writes = 0;
    QObject::connect(&window->connection(), &receiver::ReceiverConnection::writeDone, window.get(),
                     [&] {
                         if (++writes != 1)
                             return;
                         EXPECT_TRUE(dialog->stopButton->isVisible());
                         QTest::keyClick(dialog, Qt::Key_Escape);
                         dialog->close();
                         stayedOpen = dialog->isVisible() && dialog->transferRunning();
                         QTest::mouseClick(dialog->stopButton, Qt::LeftButton);
                     });
    const QStringList results = showSummary(tab()->sendButton, [&](SummaryDialog* shown) {
        EXPECT_FALSE(shown->stopButton->isVisible());
        responder.answers = {true, true};
        QTest::mouseClick(shown->continueButton, Qt::LeftButton);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(writes, 1) << "nothing after the command in flight";
    ASSERT_EQ(results.size(), 6) << results.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(results[0].endsWith(QStringLiteral("Zapisany")));
    EXPECT_TRUE(results[1].endsWith(QString::fromUtf8("Nie wysłany (zatrzymano na życzenie)")));
    EXPECT_EQ(results[4], QString::fromUtf8("Ustawienia: Nie wysłany (zatrzymano na życzenie)"));
    EXPECT_TRUE(responder.texts().last().startsWith(QString::fromUtf8("Programowanie zatrzymane")));
    const ReceiverState after = simState();
    EXPECT_EQ(after.table.at(table[0].lp).name, table[0].nazwa);
    EXPECT_NE(after.table.at(table[1].lp).name, table[1].nazwa);
}

// Every question whose Yes destroys something has No as its default button,
// so Enter keeps everything; answered No, nothing changes.
TEST_F(OfflineEditorTest, EveryQuestionThatDestroysSomethingDefaultsToNo) {
    const std::vector<Trecord_offline> table = {{.serial = 10, .lp = 1, .nazwa = "A"},
                                                {.serial = 11, .lp = 2, .nazwa = "B"}};
    tab()->setTable(table); // typed work, never saved
    const QString existing = home() + QStringLiteral("/kept");
    OfflineConfiguration old;
    old.transmitters = {{.serial = 5, .lp = 9, .nazwa = "old"}};
    ASSERT_TRUE(
        saveOfflineFile((existing + QStringLiteral(".tvl")).toStdString(), old, SaveKind::Offline));
    SummaryDialog* dialog = tab()->summaryDialog();
    Comparison nothing;
    dialog->setSummary(&nothing, {}, {}, false);
    dialog->setTransferMode(true);

    struct Case {
        const char* name;
        std::size_t yesBefore; // questions answered Yes before the one looked at
        std::function<void()> ask;
        const char* text;
        qsizetype fileDialogs = 0; // before the question
    };
    const auto transfer = [&] { dialog->continueButton->click(); };
    const Case cases[] = {
        {"transfer, first question", 0, transfer, "zastąpiona konfiguracją widoczną"},
        {"transfer, second question", 1, transfer, "nie może zostać cofnięty"},
        {"Kopiuj z Online", 0, [&] { tab()->copyFromOnlineButton->click(); },
         "zostanie zastąpiona! Kontynuować?"},
        {"Nowy", 0, [&] { tab()->newButton->click(); }, "zostanie usunięta! Kontynuować?"},
        {"Wczytaj z dysku over unsaved edits", 0, [&] { tab()->loadFromDiskButton->click(); },
         "Niezapisane zmiany"},
        {"delete a transmitter", 0, [&] { doubleClick(0, ColumnKind::Delete); }, "usunąć pilota"},
        {"replace a file", 0,
         [&] {
             responder.fileNames = {existing};
             tab()->saveToDiskButton->click();
         },
         "już istnieje. Zastąpić go?", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.boxes.clear();
        responder.files.clear();
        responder.answers.assign(c.yesBefore, true);
        c.ask();
        ASSERT_EQ(static_cast<std::size_t>(responder.boxes.size()), c.yesBefore + 1);
        const ui::BoxRequest& box = responder.boxes.last();
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.text))) << box.text.toStdString();
        EXPECT_TRUE(box.question);
        EXPECT_TRUE(box.noIsDefault);
        // The responder answered No, as Enter does.
        ASSERT_EQ(tab()->table().size(), 2u);
        EXPECT_EQ(tab()->table()[1].nazwa, "B");
        EXPECT_FALSE(dialog->transferRunning());
        EXPECT_TRUE(dialog->lastResults().empty());
        EXPECT_EQ(responder.files.size(), c.fileDialogs);
    }
    EXPECT_EQ(
        loadOfflineFile((existing + QStringLiteral(".tvl")).toStdString())->transmitters.size(),
        1u);
}

TEST_F(OfflineEditorTest, AFileWithValuesTheReceiverCannotHoldChangesNothing) {
    tab()->setTable({{.serial = 11, .lp = 2, .nazwa = "B"}});
    tab()->settingsPanel()->numberFirstEdit->setText(QStringLiteral("98"));
    const struct {
        const char* body;
        const char* says; // in the Polish interface
    } cases[] = {
        {"<set obiekt='12ab5678'><kanal1>0</kanal1><kanal2>0</kanal2><kanal1to>0</kanal1to>"
         "<kanal2to>0</kanal2to></set>",
         ":2: <set>: atrybut obiekt \"12ab5678\": numer odbiornika ma dokładnie osiem cyfr"},
        {"<pil poz='65541'><ser>1</ser><licznik>0</licznik><maska>0</maska></pil>",
         ":2: <pil>: atrybut poz 65541 nie mieści się w zakresie 1..1001"},
        {"<pil poz='5'><ser>536870912</ser><licznik>0</licznik><maska>0</maska></pil>",
         ":2: <pil>: <ser> 536870912 nie mieści się w zakresie 0..268435455"},
    };
    const QString file = home() + QStringLiteral("/bad.tvl");
    for (const auto& c : cases) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("<history>\n");
        out.write(c.body);
        out.write("</history>");
        out.close();
        responder.boxes.clear();
        responder.answers = {true}; // the table is unsaved work: open anyway
        responder.fileNames = {file};
        QTest::mouseClick(tab()->loadFromDiskButton, Qt::LeftButton);
        ASSERT_EQ(responder.boxes.size(), 2);
        EXPECT_TRUE(
            responder.boxes[1].text.contains(QStringLiteral("bad.tvl") + QString::fromUtf8(c.says)))
            << responder.boxes[1].text.toStdString();
        ASSERT_EQ(tab()->table().size(), 1u);
        EXPECT_EQ(tab()->table()[0].nazwa, "B");
        EXPECT_EQ(tab()->settingsPanel()->numberFirstEdit->text(), QStringLiteral("98"));
        EXPECT_TRUE(tab()->settingsPanel()->numberFirstEdit->isEnabled());
    }
}

// A description of 26 characters and a service code of eight digits are kept
// whole by the online editor, its save, the copy, a file and the summary.
TEST_F(OfflineEditorTest, TextsKeepAllTheReceiverHolds) {
    const QString description = QString::fromUtf8("Osiedle Słoneczne, brama 2"); // 26
    ReceiverState state = receiver::sim::generateReceiver(2);
    state.settings.description = description.toStdString();
    state.serviceCode = 16777215;
    connectTo(state);
    receiver::ReceiverSettingsPanel* online = window->onlineEditor()->settingsPanel();
    EXPECT_EQ(online->descriptionEdit->text(), description);

    const QString saved = home() + QStringLiteral("/online.tvl");
    responder.fileNames = {saved};
    QTest::mouseClick(window->onlineEditor()->saveToDiskButton, Qt::LeftButton);
    auto loaded = loadOfflineFile(saved.toStdString());
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->settings->opis, description.toStdString());

    responder.answers = {true};
    QTest::mouseClick(tab()->copyFromOnlineButton, Qt::LeftButton);
    EXPECT_EQ(tab()->settingsPanel()->descriptionEdit->text(), description);
    EXPECT_EQ(tab()->settingsPanel()->serviceCodeEdit->text(), QStringLiteral("16777215"));
    ASSERT_TRUE(tab()->prepareSummary(false));
    EXPECT_EQ(tab()->summaryDialog()->newGroup->description->text(), description);
    EXPECT_EQ(tab()->summaryDialog()->currentGroup->description->text(), description);

    QFile out(saved);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(
        "<history><set obiekt='01234567'><opis>Brama wjazdowa od ulicy 26</opis><kanal1>0</kanal1>"
        "<kanal2>0</kanal2><kanal1to>0</kanal1to><kanal2to>0</kanal2to><rodzina>12345678</rodzina>"
        "</set></history>");
    out.close();
    responder.fileNames = {saved};
    QTest::mouseClick(tab()->loadFromDiskButton, Qt::LeftButton);
    EXPECT_EQ(tab()->settingsPanel()->descriptionEdit->text(),
              QStringLiteral("Brama wjazdowa od ulicy 26"));
    EXPECT_EQ(tab()->settingsPanel()->serviceCodeEdit->text(), QStringLiteral("12345678"));
}

// Types one key per character, as a keyboard would.
void typeText(QWidget* edit, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST_F(OfflineEditorTest, TypedTextsShowWhatTheReceiverWillStore) {
    tab()->setTable({{.serial = 1, .lp = 1, .nazwa = "Bečka"}});
    EXPECT_EQ(model()->rowAt(0).name, QStringLiteral("Be?ka"))
        << "the list shows what will be stored";
    doubleClick(0, ColumnKind::Name);
    QLineEdit* editor = nameEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    editor->clear();
    typeText(editor, QString::fromUtf8("Bečka Šťastný"));
    EXPECT_EQ(editor->text(), QString::fromUtf8("Be?ka `eastný"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(tab()->table()[0].nazwa, "Be?ka `eastný");

    QLineEdit* description = tab()->settingsPanel()->descriptionEdit;
    description->setFocus();
    typeText(description, QString::fromUtf8("Dom č"));
    description->setCursorPosition(3);
    typeText(description, QString::fromUtf8("ť"));
    EXPECT_EQ(description->text(), QString::fromUtf8("Dome ?"));
    EXPECT_EQ(description->cursorPosition(), 4);
}

TEST(SummaryListModel, APositionHeldTwiceShowsAndTogglesOneMark) {
    std::vector<Trecord_offline> offline = {{.serial = 90, .lp = 9, .nazwa = "First"},
                                            {.serial = 91, .lp = 9, .nazwa = "Second"}};
    Comparison summary = compareWithReceiver(offline, {});
    SummaryListModel model(kNew, SummaryListModel::columnsFor(kNew));
    model.setSummary(&summary);
    ASSERT_EQ(model.rowCount(), 2);
    const auto marks = [&] {
        QString text;
        for (int row = 0; row < 2; ++row)
            text += model.index(row, model.leaveColumn()).data().toString() + QLatin1Char(' ');
        return text;
    };
    model.toggleLeave(1);
    EXPECT_TRUE(isLeftUnchanged(summary.entries[0])) << "the mark belongs to the first entry";
    EXPECT_EQ(summary.entries[1].tmp, kNew);
    EXPECT_EQ(marks(), QStringLiteral("True True "));
    model.toggleLeave(0);
    EXPECT_EQ(summary.entries[0].tmp, kNew);
    EXPECT_EQ(marks(), QStringLiteral("False False "));
}

TEST_F(OfflineEditorTest, AddTransmitterAsksForAWholeReceiverNumberFirst) {
    EXPECT_FALSE(tab()->addTransmitterButton->isEnabled()) << "no add-transmitter dialog given";
    QStringList numbers;
    tab()->setAddTransmitter([&](std::vector<Trecord_offline>& table,
                                 const OfflineEditorTab::ReceiverNumberSource& number) {
        const std::optional<QString> given = number();
        if (!given)
            return false;
        numbers << *given;
        table.push_back({.serial = 99, .lp = 7, .nazwa = "false"});
        return true;
    });
    ASSERT_TRUE(tab()->addTransmitterButton->isEnabled());
    const auto answerPrompt = [&](const char* typed) {
        whenModalOpens([typed](QWidget* prompt) {
            auto* edit = prompt->findChild<QLineEdit*>(QStringLiteral("Edit1"));
            edit->setText(QLatin1String(typed));
            prompt->close(); // the close button passes the number on as OK does
        });
        QTest::mouseClick(tab()->addTransmitterButton, Qt::LeftButton);
    };
    answerPrompt("1234567");
    EXPECT_TRUE(numbers.isEmpty());
    answerPrompt("12345678");
    ASSERT_EQ(numbers, QStringList{QStringLiteral("12345678")});
    EXPECT_EQ(tab()->settingsPanel()->numberMiddleEdit->text(), QStringLiteral("345"));
    EXPECT_FALSE(tab()->settingsPanel()->numberFirstEdit->isEnabled());
    EXPECT_EQ(model()->rowCount(), 1);
    // A whole number goes straight to the dialog.
    QTest::mouseClick(tab()->addTransmitterButton, Qt::LeftButton);
    EXPECT_EQ(numbers.size(), 2);
    EXPECT_EQ(tab()->numberPrompt()->number(), QStringLiteral("12345678"))
        << "the prompt keeps its text";
}

TEST_F(OfflineEditorTest, KeyboardRenamesBlocksAndDeletesAsOnline) {
    tab()->setTable(
        {{.serial = 11, .lp = 1, .nazwa = "Brama"}, {.serial = 12, .lp = 2, .nazwa = "Furtka"}});
    QTableView* list = tab()->transmitterList;
    list->setFocus();
    list->setCurrentIndex(model()->index(1, 0));

    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(tab()->table()[1].zabl);
    QTest::keyClick(list, Qt::Key_F2);
    ASSERT_TRUE(nameEditor() && nameEditor()->isVisible());
    nameEditor()->setText(QStringLiteral("Wjazd"));
    QTest::keyClick(nameEditor(), Qt::Key_Return);
    EXPECT_EQ(tab()->table()[1].nazwa, "Wjazd");

    EXPECT_EQ(list->currentIndex().row(), 1) << "the keyboard keeps its place";
    QTest::keyClick(list, Qt::Key_Delete); // answered No
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(tab()->table().size(), 2u);
    responder.answers = {true};
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(tab()->table().size(), 1u);
    EXPECT_EQ(tab()->table()[0].nazwa, "Brama");
}

} // namespace
} // namespace torvalink::offline
