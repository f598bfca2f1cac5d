// The programming and reading views driven through the strict programmer
// simulator: what reaches the transmitter, the database and the panels.

#include "app/main_window.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "database/receiver_database.h"
#include "programmer/programmer_link.h"
#include "programmer/programmer_simulator_window.h"
#include "programmer/programming_view.h"
#include "programmer/reading_view.h"
#include "programmer/receiver_config_dialog.h"
#include "programmer/record_building.h"
#include "programmer/simulated_programmer.h"
#include "support/gui_fixture.h"
#include "ui/beep.h"
#include "ui/color_button.h"
#include "ui/wait.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace torvalink::test {
namespace {

using app::windows;
using programmer::SimulatedProgrammer;
using Placement = SimulatedProgrammer::Placement;

const std::string kFirst = "10000001";
const std::string kSecond = "20000002";

class ProgrammingViewTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        auto context = app::loadAppContext(programFolder(), dataFileEnvironment());
        ASSERT_TRUE(context.installation);
        sim = std::make_shared<SimulatedProgrammer>(
            programmer::factoryTransmitterRecord(context.installation->makerKey, 0x0A1B2C3));
        sim->setStrict(true);
        context.hidTransport = sim;
        ASSERT_TRUE(app::startProgram(std::move(context)));
        main = windows().mainWindow;
        ui::setBeepListener([this](ui::Beep b) { beeps.push_back(b); });
        ASSERT_TRUE(main->database()->dodaj_wpis(kFirst, "brama wjazdowa"));
        ASSERT_TRUE(main->database()->dodaj_wpis(kSecond, "garaż"));
        main->wczytaj_tabelke();
        sim->setPlacement(Placement::Ready);
        openProgramming();
    }
    void TearDown() override {
        ui::setBeepListener({});
        app::destroyWindows();
        GuiTest::TearDown();
    }

    void openProgramming() {
        find<QPushButton>(main, "btnProgramowanie")->click();
        ASSERT_TRUE(ui::processEventsUntil(
            [&] { return button("btnProgramuj")->isEnabled() || main->link()->present(); }, 3000));
    }
    ui::TColorButton* button(const char* name) { return find<ui::TColorButton>(main, name); }
    QComboBox* combo(const char* name) { return find<QComboBox>(main, name); }
    QSpinBox* position() { return find<QSpinBox>(main, "edtPozycja_NrManagera"); }
    QString message() { return find<QLabel>(main, "pnlKomunikat")->text(); }
    programmer::ProgrammingView* view() { return main->programmingView(); }

    void choose(int kind, const std::string& receiver, int pos = 1) {
        combo("comRodzajPilota")->setCurrentIndex(kind);
        QComboBox* receivers = combo("comNrOdbiornika");
        receivers->setCurrentIndex(
            receiver.empty()
                ? -1
                : receivers->findText(QString::fromStdString(receiver), Qt::MatchStartsWith));
        position()->setValue(pos);
    }
    // Clicks the program button directly, whatever Timer3 thinks of it.
    void program() { view()->btnProgramujClick(); }

    std::vector<TransmitterEntry> entriesOf(const std::string& numer) {
        for (const Todbiornik& r : main->database()->baza())
            if (r.numer == numer)
                return main->database()->entries(r.zakodowany);
        return {};
    }
    QByteArray databaseBytes() {
        QFile f(QString::fromStdString(main->database()->DBfile().string()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::size_t recordWrites() const {
        std::size_t n = 0;
        for (const auto& r : sim->writtenReports())
            n += r[1] == static_cast<std::uint8_t>(programmer::Command::WriteRecord);
        return n;
    }
    QString value(const char* name) { return find<QLabel>(main, name)->text(); }
    programmer::ProgrammingRecordBytes transmitterBytes() const {
        return sim->transmitter().record().toBytes();
    }
    void waitUntilProgrammable() {
        view()->followProgrammer(main->link()->present()); // as Timer3 does
        ASSERT_TRUE(button("btnProgramuj")->isEnabled());
    }

    std::shared_ptr<SimulatedProgrammer> sim;
    app::MainWindow* main = nullptr;
    std::vector<ui::Beep> beeps;
};

TEST_F(ProgrammingViewTest, EachKindReachesTheTransmitterAndRemoteKindsTheDatabase) {
    struct Case {
        const char* name;
        int kind;
        std::uint8_t kindByte;
        std::size_t entries;
    };
    for (const Case c :
         {Case{"local", 0, 0, 0}, Case{"first free", 1, 1, 1}, Case{"with position", 2, 3, 2}}) {
        const QByteArray before = databaseBytes();
        choose(c.kind, kSecond, 17);
        program();
        const programmer::ProgrammingRecord written = sim->transmitter().record();
        EXPECT_EQ(written.kind, c.kindByte) << c.name;
        EXPECT_EQ(button("btnProgramuj")->color(), QColor(Qt::green)) << c.name;
        ASSERT_FALSE(beeps.empty());
        EXPECT_EQ(beeps.back(), ui::Beep::Plain) << c.name;
        const auto entries = entriesOf(kSecond);
        ASSERT_EQ(entries.size(), c.entries) << c.name;
        if (c.kind == 0) {
            EXPECT_EQ(databaseBytes(), before) << "a local transmitter is never recorded";
            EXPECT_EQ(written.entrySlots[7], 1) << "cb4 travels in slot 8";
            continue;
        }
        const TransmitterEntry& e = entries.back();
        EXPECT_EQ(e.kr, std::to_string(c.kind));
        EXPECT_EQ(e.cb, (std::array<std::string, 8>{"4", "3", "2", "1", "2", "4", "6", "8"}));
        EXPECT_EQ(e.nrp, "17");
        EXPECT_EQ(e.kb, "0");
        EXPECT_EQ(e.serial, std::to_string(written.serialByte5 + 256u * written.serialByte4 +
                                           65536u * written.serialByte3));
        EXPECT_EQ(written.entrySlots, (programmer::EntrySlots{4, 3, 2, 1, 2, 6, 4, 8}));
        if (c.kind == 2) {
            EXPECT_EQ(written.position(), 17);
        }
    }
    EXPECT_TRUE(entriesOf(kFirst).empty());
}

TEST_F(ProgrammingViewTest, AutoIncrementStopsAtAThousand) {
    find<QCheckBox>(main, "chbAutoInc")->setChecked(true);
    choose(2, kFirst, 999);
    program();
    EXPECT_EQ(position()->value(), 1000);
    program();
    EXPECT_EQ(position()->value(), 1000);
    const auto entries = entriesOf(kFirst);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].nrp, "999");
    EXPECT_EQ(entries[1].nrp, "1000");
    EXPECT_EQ(sim->transmitter().record().position(), 1000);
}

TEST_F(ProgrammingViewTest, FailuresEndRedWithTheirTextAndWriteNothing) {
    struct Case {
        const char* name;
        Placement placement;
        bool plugged;
        int kind;
        std::string receiver;
        QString text;
    };
    const QString refusal =
        main->say(QStringLiteral("Wybierz obiekt, dla którego programujesz pilota."),
                  QStringLiteral("Choose the receiver this transmitter is for."));
    for (const Case& c :
         {Case{"no transmitter", Placement::Absent, true, 1, kFirst, main->text("Kprog5")},
          Case{"not ready", Placement::NotReady, true, 1, kFirst, main->text("Kprog3")},
          Case{"unplugged", Placement::Ready, false, 0, kFirst, main->text("Kprog5")},
          Case{"no receiver", Placement::Ready, true, 2, "", refusal}}) {
        const std::size_t writes = recordWrites();
        const QByteArray before = databaseBytes();
        sim->setPlacement(c.placement);
        sim->setPlugged(c.plugged);
        ASSERT_TRUE(
            ui::processEventsUntil([&] { return main->link()->present() == c.plugged; }, 3000));
        choose(c.kind, c.receiver);
        beeps.clear();
        program();
        EXPECT_EQ(message(), c.text) << c.name;
        EXPECT_TRUE(find<QLabel>(main, "pnlKomunikat")->isVisible()) << c.name;
        EXPECT_EQ(button("btnProgramuj")->color(), QColor(Qt::red)) << c.name;
        EXPECT_EQ(beeps, std::vector<ui::Beep>{ui::Beep::Error}) << c.name;
        EXPECT_EQ(recordWrites(), writes) << c.name;
        EXPECT_EQ(databaseBytes(), before) << c.name;
        EXPECT_TRUE(main->isEnabled()) << c.name;
        sim->setPlugged(true);
        ASSERT_TRUE(ui::processEventsUntil([&] { return main->link()->present(); }, 3000));
    }
    // The message and the colours clear themselves.
    EXPECT_TRUE(ui::processEventsUntil(
        [&] { return !find<QLabel>(main, "pnlKomunikat")->isVisible(); }, 3000));
}

TEST_F(ProgrammingViewTest, ProgrammedRemoteIsIdentifiedInTheReadingView) {
    choose(2, kSecond, 5);
    program();
    ASSERT_EQ(button("btnProgramuj")->color(), QColor(Qt::green));

    find<QPushButton>(main, "btnOdczyt")->click();
    EXPECT_EQ(sim->mode(), programmer::kModeListening);
    struct Press {
        char letter;
        const char* entry;
    };
    // Four-button defaults: A opens entry 1, B 2, C 3, D 4.
    for (const Press p : {Press{'A', "1"}, Press{'C', "3"}, Press{'D', "4"}}) {
        ASSERT_TRUE(sim->press(programmer::buttonValueForLetter(p.letter)));
        ASSERT_TRUE(ui::processEventsUntil(
            [&] { return value("Label6PilotAutomatycznyWartosc") == QLatin1String(p.entry); },
            3000))
            << p.letter;
        EXPECT_EQ(value("Label2PilotAutomatycznyWartosc"),
                  QString::fromStdString(kSecond) + QStringLiteral(": garaż"));
        EXPECT_EQ(value("Label7PilotAutomatycznyWartosc"), QStringLiteral("5"));
        EXPECT_TRUE(find<QGroupBox>(main, "PilotAutomatycznyPanel")->isEnabled());
        EXPECT_FALSE(find<QGroupBox>(main, "PilotLokalnyPanel")->isEnabled());
    }
}

TEST_F(ProgrammingViewTest, TwoButtonTransmitterOpensTheEntryOfEachPressInTheReadingView) {
    find<QToolButton>(main, "btnBezPrzewodowe")->click();
    choose(1, kFirst);
    combo("cb3")->setCurrentIndex(12); // A x2
    program();
    ASSERT_EQ(button("btnProgramuj")->color(), QColor(Qt::green));

    // Pressed through the simulator window, as the installer presses it.
    programmer::ProgrammerSimulatorWindow window(sim);
    find<QComboBox>(&window, "comUklad")->setCurrentIndex(1);
    EXPECT_FALSE(find<QPushButton>(&window, "btnC")->isEnabled());
    find<QPushButton>(main, "btnOdczyt")->click();
    struct Press {
        char letter;
        int times;
        const char* entry;
    };
    // Two-button defaults: A x1..x4 open 1, 3, 5, 7 and B x1..x4 2, 4, 6, 8.
    for (const Press p : {Press{'A', 1, "1"}, Press{'B', 1, "2"}, Press{'A', 2, "12"},
                          Press{'B', 4, "8"}, Press{'A', 3, "5"}}) {
        find<QSpinBox>(&window, "spnRazy")->setValue(p.times);
        find<QPushButton>(&window, (QByteArrayLiteral("btn") + p.letter).constData())->click();
        ASSERT_TRUE(ui::processEventsUntil(
            [&] { return value("Label6PilotAutomatycznyWartosc") == QLatin1String(p.entry); },
            3000))
            << p.letter << " x" << p.times << ": "
            << value("Label6PilotAutomatycznyWartosc").toStdString();
        EXPECT_EQ(value("Label2PilotAutomatycznyWartosc"),
                  QString::fromStdString(kFirst) + QStringLiteral(": brama wjazdowa"));
    }
}

TEST_F(ProgrammingViewTest, ReadingViewIgnoresRepeatsAndBeepsAtStrangers) {
    find<QPushButton>(main, "btnOdczyt")->click();
    // The factory transmitter is local (maker key).
    ASSERT_TRUE(sim->press(programmer::buttonValueForLetter('B')));
    ASSERT_TRUE(ui::processEventsUntil(
        [&] { return !value("Label1PilotLokalnyWartosc").isEmpty(); }, 3000));
    EXPECT_EQ(value("Label1PilotLokalnyWartosc"), QString::number(0x0A1B2C3));
    EXPECT_EQ(value("Label3PilotLokalnyWartosc"), QStringLiteral("4"));
    EXPECT_TRUE(value("Label1PilotAutomatycznyWartosc").isEmpty());

    // A code no key knows beeps; the same code again, or one byte off, is a repeat.
    const programmer::ReceivedCodeBytes code{1, 2, 3, 4, 5, 6, 7, 8, 9};
    beeps.clear();
    main->readingView()->ReceiveUsb(code);
    EXPECT_EQ(beeps, std::vector<ui::Beep>{ui::Beep::Error}) << "a code no key knows";
    EXPECT_EQ(value("Label1PilotVelmoraWartosc"), main->text("Munknown"));
    auto oneOff = code;
    oneOff[8] ^= 0x40;
    main->readingView()->ReceiveUsb(code);
    main->readingView()->ReceiveUsb(oneOff);
    EXPECT_EQ(beeps.size(), 1u);
}

TEST_F(ProgrammingViewTest, ReadBackFillsTheFormAndReprogrammingKeepsSerialAndCounter) {
    // The factory transmitter is local: no position, shown as 0.
    choose(2, kSecond, 9);
    view()->btnOdczytajClick();
    EXPECT_EQ(combo("comRodzajPilota")->currentIndex(), 0);
    EXPECT_EQ(position()->text(), QStringLiteral("0"));

    find<QToolButton>(main, "btnBezPrzewodowe")->click();
    choose(1, kFirst);
    combo("cb3")->setCurrentIndex(0);
    program();
    const programmer::ProgrammingRecord first = sim->transmitter().record();
    ASSERT_EQ(first.kind, 1);

    // Presses move the transmitter's counter on; the form is then changed.
    find<QPushButton>(main, "btnOdczyt")->click();
    for (int i = 0; i < 3; ++i)
        sim->press(programmer::buttonValueForLetter('A'));
    find<QPushButton>(main, "btnProgramowanie")->click();
    choose(2, kSecond, 9);

    view()->btnOdczytajClick();
    EXPECT_EQ(button("btnOdczytaj")->color(), QColor(Qt::green));
    EXPECT_EQ(combo("comRodzajPilota")->currentIndex(), 1);
    EXPECT_TRUE(combo("comNrOdbiornika")->currentText().startsWith(QString::fromStdString(kFirst)));
    EXPECT_EQ(combo("cb3")->currentIndex(), 0);
    EXPECT_EQ(combo("cb1")->currentIndex(), 7);
    EXPECT_EQ(position()->text(), QStringLiteral("0"));
    EXPECT_TRUE(view()->odczytano_pil());
    EXPECT_EQ(view()->odczyt_odb().licznik, 3u);

    // Opening and closing the receiver configuration leaves the form and the read-back alone.
    const programmer::ProgrammingForm readBack = view()->form();
    whenModalOpens([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    windows().receiverConfigDialog->open();
    EXPECT_TRUE(view()->odczytano_pil());
    EXPECT_EQ(view()->form().selectors, readBack.selectors);
    EXPECT_EQ(view()->form().kindIndex, readBack.kindIndex);
    EXPECT_EQ(view()->form().receiverNumber, kFirst);

    program();
    const programmer::ProgrammingRecord again = sim->transmitter().record();
    EXPECT_EQ(again.serialByte3, first.serialByte3);
    EXPECT_EQ(again.serialByte4, first.serialByte4);
    EXPECT_EQ(again.serialByte5, first.serialByte5);
    EXPECT_EQ(again.counter, 3);
    EXPECT_FALSE(view()->odczytano_pil());
    ASSERT_EQ(entriesOf(kFirst).size(), 2u);
    EXPECT_EQ(entriesOf(kFirst).back().nrp, "0") << "a first-free transmitter has no position";
}

TEST_F(ProgrammingViewTest, ReadBackManagerOrForeignReceiverRefuses) {
    programmer::ProgrammingRecord manager = sim->transmitter().record();
    manager.kind = 2;
    sim->setStrict(false);
    ASSERT_TRUE(main->link()->writeRecord(manager.toBytes()));
    sim->setStrict(true);
    view()->btnOdczytajClick();
    EXPECT_EQ(combo("comRodzajPilota")->currentIndex(), -1);
    const std::size_t writes = recordWrites();
    program();
    EXPECT_EQ(recordWrites(), writes) << "no record from a form without a kind";
    EXPECT_EQ(message(), main->say(QStringLiteral("Wybierz rodzaj pilota."),
                                   QStringLiteral("Choose the kind of transmitter.")));

    // A transmitter of a receiver that is not in the list.
    programmer::RecordRequest q;
    q.kindIndex = programmer::kKindIndexFirstFree;
    q.receiverNumber = 33333333;
    programmer::CipherBuffers buffers(*main->cipher());
    sim->setStrict(false);
    ASSERT_TRUE(
        main->link()->writeRecord(programmer::buildProgrammingRecord(q, buffers)->toBytes()));
    sim->setStrict(true);
    choose(2, kSecond, 4);
    view()->btnOdczytajClick();
    EXPECT_TRUE(message().startsWith(main->text("Knieznanynrodb"))) << message().toStdString();
    EXPECT_TRUE(message().contains(QStringLiteral("33333333"))) << "names the receiver";
    EXPECT_EQ(button("btnOdczytaj")->color(), QColor(Qt::red));
    EXPECT_FALSE(view()->odczytano_pil());
    // No receiver is chosen for it, so nothing can be programmed for one.
    EXPECT_EQ(combo("comNrOdbiornika")->currentIndex(), -1);
    EXPECT_TRUE(find<QLineEdit>(main, "edtOpis")->text().isEmpty());
    view()->followProgrammer(true);
    EXPECT_FALSE(button("btnProgramuj")->isEnabled());
    const auto untouched = transmitterBytes();
    program();
    EXPECT_EQ(transmitterBytes(), untouched);
}

TEST_F(ProgrammingViewTest, SpaceAndEnterProgramOnlyWhereTheyMeanNothingElse) {
    int historyOpened = 0;
    view()->openHistory = [&](const QString&) { ++historyOpened; };
    struct Case {
        const char* control; // nullptr: nothing in the window has the focus
        Qt::Key key;
        bool programs;
        std::function<bool()> ownAction; // what the control itself does with the key
    };
    const int historyBefore = historyOpened;
    const Case cases[] = {
        {"btnProgramuj", Qt::Key_Space, true, {}},
        {"btnProgramuj", Qt::Key_Return, true, {}},
        {"edtPozycja_NrManagera", Qt::Key_Space, true, {}},
        {"edtPozycja_NrManagera", Qt::Key_Enter, true, {}},
        {"panel4", Qt::Key_Space, true, {}},
        {nullptr, Qt::Key_Return, true, {}},
        {"btnOdczytaj", Qt::Key_Space, false,
         [&] { return button("btnOdczytaj")->color() == QColor(Qt::green); }},
        {"btnOdczytaj", Qt::Key_Return, false,
         [&] { return button("btnOdczytaj")->color() == QColor(Qt::green); }},
        {"chbAutoInc", Qt::Key_Space, false,
         [&] { return find<QCheckBox>(main, "chbAutoInc")->isChecked(); }},
        {"chbAutoInc", Qt::Key_Return, false, {}},
        {"btnHistoria", Qt::Key_Space, false, [&] { return historyOpened == historyBefore + 1; }},
        {"btnHistoria", Qt::Key_Return, false, [&] { return historyOpened == historyBefore + 2; }},
        {"btnBezPrzewodowe", Qt::Key_Space, false,
         [&] { return view()->panel().layout == programmer::ButtonLayout::TwoButton; }},
        {"cb4", Qt::Key_Space, false, [&] { return combo("cb4")->view()->isVisible(); }},
        {"comRodzajPilota", Qt::Key_Return, false, {}},
        {"comNrOdbiornika", Qt::Key_Enter, false, {}},
        {"edtOpis", Qt::Key_Space, false, {}},
    };
    int pos = 10;
    for (const Case& c : cases) {
        const std::string name = std::string(c.control ? c.control : "nothing focused") + " + " +
                                 QKeySequence(c.key).toString().toStdString();
        view()->chooseButtonLayout(programmer::ButtonLayout::FourButton);
        find<QCheckBox>(main, "chbAutoInc")->setChecked(false);
        choose(2, kFirst, ++pos);
        button("btnOdczytaj")->setColor(QColor(Qt::gray));
        waitUntilProgrammable();
        QWidget* target = c.control ? find<QWidget>(main, c.control) : nullptr;
        if (target)
            target->setFocus();
        else if (QWidget* focused = main->focusWidget())
            focused->clearFocus();
        ASSERT_EQ(main->focusWidget(), target) << name;
        const auto before = transmitterBytes();
        const QByteArray database = databaseBytes();

        QTest::keyClick(main->windowHandle(), c.key);

        if (c.programs) {
            EXPECT_NE(transmitterBytes(), before) << name;
            EXPECT_EQ(sim->transmitter().record().position(), pos) << name;
            EXPECT_NE(databaseBytes(), database) << name;
        } else {
            EXPECT_EQ(transmitterBytes(), before) << name << ": nothing is written";
            EXPECT_EQ(databaseBytes(), database) << name << ": nothing is recorded";
        }
        if (c.ownAction) {
            EXPECT_TRUE(c.ownAction()) << name << ": the control's own key";
        }
        combo("cb4")->hidePopup();
    }
    EXPECT_EQ(entriesOf(kFirst).size(), 6u);
}

TEST_F(ProgrammingViewTest, TabFollowsTheScreenAndSkipsReadOnlyFields) {
    const auto tabChain = [&](const char* from, const char* to) {
        find<QWidget>(main, from)->setFocus();
        QStringList chain;
        while (main->focusWidget() && main->focusWidget()->objectName() != QLatin1String(to) &&
               chain.size() < 40) {
            QTest::keyClick(main->windowHandle(), Qt::Key_Tab);
            chain << (main->focusWidget() ? main->focusWidget()->objectName() : QString());
        }
        return chain.join(QLatin1Char(' ')).toStdString();
    };
    choose(2, kFirst, 3);
    waitUntilProgrammable();
    // The two layout buttons are one Tab stop (the arrow keys move between them).
    EXPECT_EQ(tabChain("SpeedButton1", "btnHistoria"),
              "comRodzajPilota comNrOdbiornika edtPozycja_NrManagera chbAutoInc "
              "cb4 cb3 cb2 cb1 btnProgramuj btnOdczytaj btnHistoria");
    find<QToolButton>(main, "btnBezPrzewodowe")->click();
    choose(1, kFirst);
    waitUntilProgrammable();
    EXPECT_EQ(tabChain("comRodzajPilota", "btnProgramuj"),
              "comNrOdbiornika cb4 cb3 cb2 cb1 cb5 cb6 cb7 cb8 btnProgramuj");

    find<QPushButton>(main, "btnodbiorniki")->click();
    const std::string list = tabChain("JvEdit_Szukaj", "Button2");
    EXPECT_EQ(list.find("edtNumerOdbiornika"), std::string::npos) << list;
    EXPECT_NE(list.find("grdOdbiorniki"), std::string::npos) << list;
}

TEST_F(ProgrammingViewTest, LanguageChangeKeepsTheFormAndItsSelectors) {
    find<QToolButton>(main, "btnBezPrzewodowe")->click();
    combo("comRodzajPilota")->setCurrentIndex(1);
    ASSERT_EQ(combo("comNrOdbiornika")->currentIndex(), -1);
    view()->followProgrammer(true); // as Timer3 does
    ASSERT_FALSE(button("btnProgramuj")->isEnabled());
    const auto visibleSelectors = [&] {
        int n = 0;
        for (const char* name : {"cb1", "cb2", "cb3", "cb4", "cb5", "cb6", "cb7", "cb8"})
            n += combo(name)->isVisibleTo(main);
        return n;
    };
    ASSERT_EQ(visibleSelectors(), 8);
    for (const char* lng : {"en", "pl"}) {
        main->wczytaj_jezyk(QString::fromLatin1(lng));
        EXPECT_EQ(combo("comRodzajPilota")->currentIndex(), 1) << lng;
        EXPECT_EQ(combo("comRodzajPilota")->currentText(), main->text("RzdPW")) << lng;
        EXPECT_EQ(combo("comNrOdbiornika")->currentIndex(), -1) << lng << ": no receiver chosen";
        view()->followProgrammer(true);
        EXPECT_FALSE(button("btnProgramuj")->isEnabled()) << lng;
        EXPECT_EQ(visibleSelectors(), lng == std::string("en") ? 2 : 8) << lng;
        EXPECT_EQ(find<QLabel>(main, "lblcb8")->isVisibleTo(main), lng != std::string("en")) << lng;
    }
}

TEST_F(ProgrammingViewTest, LogHandBackAndKeyboard) {
    programmer::ProgrammingForm form;
    form.kindIndex = programmer::kKindIndexWithPosition;
    form.receiverNumber = kSecond;
    form.position = 1500; // above what can be typed
    form.selectors = {9, 8, 7, 6, 0, 0, 0, 0};
    find<QPushButton>(main, "btnodbiorniki")->click();
    view()->programAgain(form, programmer::Todczyt_odb{20000002, 0x11, 0x22, 0x03, 0, 0});
    EXPECT_TRUE(find<QPushButton>(main, "btnProgramowanie")->isChecked());
    EXPECT_EQ(view()->form().selectors, form.selectors);
    EXPECT_EQ(view()->form().position, 1500);
    EXPECT_EQ(view()->form().receiverNumber, kSecond);
    EXPECT_TRUE(view()->odczytano_pil());

    // Space on the program button itself programs once.
    ASSERT_TRUE(ui::processEventsUntil([&] { return button("btnProgramuj")->isEnabled(); }, 3000));
    button("btnProgramuj")->setFocus();
    const std::size_t writes = recordWrites();
    QTest::keyClick(button("btnProgramuj"), Qt::Key_Space);
    // A different transmitter sits in the programmer: the read-back check reads, then it writes.
    EXPECT_EQ(recordWrites(), writes + 2);
    EXPECT_EQ(sim->transmitter().record().position(), 1500);
    ASSERT_EQ(entriesOf(kSecond).size(), 1u);
    EXPECT_EQ(entriesOf(kSecond)[0].nrp, "1500");

    // Beyond what a record holds: refused, nothing written.
    form.position = 2048;
    view()->programAgain(form, programmer::Todczyt_odb{20000002, 0x11, 0x22, 0x03, 0, 0});
    EXPECT_EQ(view()->form().position, 2048);
    const auto before = transmitterBytes();
    program();
    EXPECT_EQ(transmitterBytes(), before);
    EXPECT_TRUE(message().contains(QStringLiteral("2048"))) << message().toStdString();
}

TEST_F(ProgrammingViewTest, DemonstrationThroughTheSimulatorWindow) {
    // The hardware-free demonstration of the README, step by step.
    programmer::ProgrammerSimulatorWindow window(sim);
    find<QRadioButton>(&window, "rbBrak")->click();
    find<QPushButton>(main, "btnOdczyt")->click();
    find<QPushButton>(&window, "btnA")->click();
    ASSERT_TRUE(ui::processEventsUntil(
        [&] { return !value("Label1PilotLokalnyWartosc").isEmpty(); }, 3000));

    find<QRadioButton>(&window, "rbGotowy")->click();
    find<QPushButton>(main, "btnProgramowanie")->click();
    choose(2, kFirst, 3);
    ASSERT_TRUE(ui::processEventsUntil([&] { return button("btnProgramuj")->isEnabled(); }, 3000));
    button("btnProgramuj")->click();
    ASSERT_EQ(button("btnProgramuj")->color(), QColor(Qt::green));
    ASSERT_EQ(entriesOf(kFirst).size(), 1u);

    find<QPushButton>(main, "btnOdczyt")->click();
    for (const char* letter : {"A", "B", "C", "D"}) {
        find<QPushButton>(&window, (std::string("btn") + letter).c_str())->click();
        const QString entry = QString::number(letter[0] - 'A' + 1);
        EXPECT_TRUE(ui::processEventsUntil(
            [&] { return value("Label6PilotAutomatycznyWartosc") == entry; }, 3000))
            << letter;
        EXPECT_EQ(value("Label7PilotAutomatycznyWartosc"), QStringLiteral("3"));
    }

    find<QPushButton>(main, "btnProgramowanie")->click();
    ASSERT_TRUE(ui::processEventsUntil([&] { return button("btnOdczytaj")->isEnabled(); }, 3000));
    button("btnOdczytaj")->click();
    EXPECT_EQ(button("btnOdczytaj")->color(), QColor(Qt::green));
    EXPECT_TRUE(combo("comNrOdbiornika")->currentText().startsWith(QString::fromStdString(kFirst)));
    EXPECT_EQ(position()->value(), 3);
    EXPECT_TRUE(view()->odczytano_pil());
    EXPECT_TRUE(responder.boxes.isEmpty())
        << responder.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace torvalink::test
