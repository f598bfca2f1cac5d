// The program running while torvalink-cli (or another copy of the program)
// saves the same database: the program's own changes and programmed
// transmitters are recorded on top of the other program's change.

#include "app/database_watch.h"
#include "app/main_window.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "app/receiver_list_view.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"
#include "programmer/programmer_link.h"
#include "programmer/programming_view.h"
#include "programmer/simulated_programmer.h"
#include "support/gui_fixture.h"
#include "ui/color_button.h"
#include "ui/wait.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <algorithm>
#include <filesystem>
#include <functional>

namespace torvalink::test {
namespace {

using app::windows;
using programmer::SimulatedProgrammer;

const std::string kFirst = "10000001";
const std::string kOutside = "30000003";

class OutsideDatabaseChangeTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        auto context = app::loadAppContext(programFolder());
        ASSERT_TRUE(context.installation);
        installation = *context.installation;
        sim = std::make_shared<SimulatedProgrammer>(
            programmer::factoryTransmitterRecord(context.installation->makerKey, 0x0A1B2C3));
        context.hidTransport = sim;
        ASSERT_TRUE(app::startProgram(std::move(context)));
        main = windows().mainWindow;
        ASSERT_TRUE(addReceiver(db(), kFirst, "brama").ok());
        main->wczytaj_tabelke();
        sim->setPlacement(SimulatedProgrammer::Placement::Ready);
        ASSERT_TRUE(ui::processEventsUntil([&] { return main->link()->present(); }, 3000));
    }
    void TearDown() override {
        app::destroyWindows();
        GuiTest::TearDown();
    }

    ReceiverDatabase& db() { return *main->database(); }

    // What `torvalink-cli db add-receiver` does: lock, load, change, save.
    void outsideWrite(const std::function<EditResult(ReceiverDatabase&)>& change) {
        ReceiverDatabase cli(installation);
        cli.setDBfile(db().DBfile());
        ASSERT_TRUE(cli.lockDBfile());
        ASSERT_TRUE(cli.wczytaj_dane(db().DBfile()));
        const EditResult result = change(cli);
        ASSERT_TRUE(result.ok()) << describe(result);
    }
    ReceiverDatabase onDisk() {
        ReceiverDatabase file(installation);
        EXPECT_TRUE(file.wczytaj_dane(db().DBfile()));
        return file;
    }
    static bool has(const ReceiverDatabase& d, const std::string& numer) {
        const auto& baza = d.baza();
        return std::any_of(baza.begin(), baza.end(),
                           [&](const Todbiornik& r) { return r.jest && r.numer == numer; });
    }
    static std::size_t entriesOf(const ReceiverDatabase& d, const std::string& numer) {
        for (const Todbiornik& r : d.baza())
            if (r.numer == numer)
                return d.entries(r.zakodowany).size();
        return 0;
    }

    // Programs a transmitter with a position for the receiver in the form.
    QColor programFor(const std::string& numer) {
        find<QPushButton>(main, "btnProgramowanie")->click();
        find<QComboBox>(main, "comRodzajPilota")->setCurrentIndex(2);
        QComboBox* receivers = find<QComboBox>(main, "comNrOdbiornika");
        receivers->setCurrentIndex(
            receivers->findText(QString::fromStdString(numer), Qt::MatchStartsWith));
        main->programmingView()->btnProgramujClick();
        return find<ui::TColorButton>(main, "btnProgramuj")->color();
    }
    bool addInWindow(const std::string& numer) {
        return main->listView()->addFromDialog(main, QString::fromStdString(numer),
                                               QStringLiteral("z okna"));
    }

    InstallationSettings installation;
    std::shared_ptr<SimulatedProgrammer> sim;
    app::MainWindow* main = nullptr;
};

// Whether the program saw the other program's save yet (reloaded when idle)
// or not (its save is refused, and repeated on the fresh file), nothing is lost.
TEST_F(OutsideDatabaseChangeTest, AfterAnOutsideSaveTheWindowsChangesAreRecordedOnTopOfIt) {
    for (const bool seenFirst : {true, false}) {
        SCOPED_TRACE(seenFirst ? "reloaded first" : "saved before the reload");
        const std::string outside = seenFirst ? kOutside : "40000004";
        const std::string added = seenFirst ? "50000005" : "60000006";
        outsideWrite([&](ReceiverDatabase& cli) { return addReceiver(cli, outside, "z konsoli"); });
        if (seenFirst) {
            ASSERT_TRUE(ui::processEventsUntil([&] { return has(db(), outside); }, 5000));
            EXPECT_EQ(main->receiverList().receiverTable->model()->rowCount(), 2);
        }
        const std::size_t before = entriesOf(db(), kFirst);
        EXPECT_TRUE(addInWindow(added));
        EXPECT_EQ(programFor(kFirst), QColor(Qt::green));
        EXPECT_TRUE(responder.boxes.isEmpty())
            << responder.texts().join(QLatin1Char('\n')).toStdString();

        const ReceiverDatabase file = onDisk();
        EXPECT_TRUE(has(file, outside));
        EXPECT_TRUE(has(file, added));
        EXPECT_EQ(entriesOf(file, kFirst), before + 1);
        find<QPushButton>(main, "btnodbiorniki")->click();
    }
}

TEST_F(OutsideDatabaseChangeTest, TransmitterThatCannotBeRecordedIsRedAndRecordedLater) {
    const std::filesystem::path lock = std::filesystem::path(db().DBfile()) += ".lock";
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock); // no program can take the file's lock now

    EXPECT_EQ(programFor(kFirst), QColor(Qt::red));
    const QString message = find<QLabel>(main, "pnlKomunikat")->text();
    EXPECT_TRUE(message.contains(QStringLiteral("NIE zapisany"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral(".lock"))) << message.toStdString();
    ASSERT_EQ(main->databaseWatch()->waiting().size(), 1u);
    const QLabel* status = find<QLabel>(main, "StatusPanel2");
    EXPECT_TRUE(status->text().contains(QStringLiteral("nie zapisane w bazie: 1")))
        << status->text().toStdString();
    EXPECT_EQ(entriesOf(onDisk(), kFirst), 0u);

    // Once the database can be written again, the next look at it records it.
    std::filesystem::remove(lock);
    outsideWrite([](ReceiverDatabase& cli) { return addReceiver(cli, kOutside, "z konsoli"); });
    ASSERT_TRUE(
        ui::processEventsUntil([&] { return main->databaseWatch()->waiting().empty(); }, 10000));
    const ReceiverDatabase file = onDisk();
    EXPECT_EQ(entriesOf(file, kFirst), 1u);
    EXPECT_TRUE(has(file, kOutside));
    EXPECT_EQ(status->text(), QString());
}

// A description being edited survives a reload; only when the other program
// changed the same receiver is the user asked, and No keeps the typed text.
TEST_F(OutsideDatabaseChangeTest, DescriptionBeingEditedStaysAndASameReceiverConflictIsAsked) {
    ASSERT_TRUE(addReceiver(db(), "20000002", "garaż").ok());
    main->wczytaj_tabelke();
    main->listView()->selectRow(0);
    QLineEdit* edit = find<QLineEdit>(main, "edtOpisOdbiornika");
    edit->setText(QStringLiteral("brama nowa"));
    edit->setModified(true);

    outsideWrite([](ReceiverDatabase& cli) { return addReceiver(cli, kOutside, "z konsoli"); });
    ASSERT_TRUE(ui::processEventsUntil([&] { return has(db(), kOutside); }, 5000));
    EXPECT_TRUE(responder.boxes.isEmpty()) << "another receiver changed: nothing to ask";
    EXPECT_EQ(edit->text(), QStringLiteral("brama nowa"));
    EXPECT_TRUE(edit->isModified());

    outsideWrite([](ReceiverDatabase& cli) {
        return setReceiverDescription(cli, kFirst, "brama z konsoli");
    });
    ASSERT_TRUE(ui::processEventsUntil([&] { return !responder.boxes.isEmpty(); }, 5000));
    EXPECT_TRUE(responder.boxes[0].text.contains(QStringLiteral("brama z konsoli")));
    EXPECT_EQ(edit->text(), QStringLiteral("brama nowa")) << "No keeps the typed text";
    find<QPushButton>(main, "btnZapiszUwagi")->click();
    EXPECT_EQ(onDisk().baza().at(0).opis, "brama nowa");
    EXPECT_TRUE(has(onDisk(), kOutside));

    responder.answers.push_back(true);
    edit->setText(QStringLiteral("jeszcze inna"));
    edit->setModified(true);
    outsideWrite([](ReceiverDatabase& cli) {
        return setReceiverDescription(cli, kFirst, "znowu z konsoli");
    });
    ASSERT_TRUE(ui::processEventsUntil([&] { return responder.boxes.size() == 2; }, 5000));
    EXPECT_EQ(edit->text(), QStringLiteral("znowu z konsoli")) << "Yes takes the other text";
    EXPECT_FALSE(edit->isModified());
}

} // namespace
} // namespace torvalink::test
