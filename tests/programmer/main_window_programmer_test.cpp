#include "app/program_start.h"
#include "app/program_windows.h"
#include "programmer/programmer_link.h"
#include "programmer/programmer_simulator_window.h"
#include "programmer/simulated_programmer.h"
#include "support/gui_fixture.h"
#include "ui/color_button.h"
#include "ui/wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace torvalink::test {
namespace {

using app::windows;

class MainWindowProgrammerTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        auto context = app::loadAppContext(programFolder(), dataFileEnvironment());
        ASSERT_TRUE(context.installation);
        sim = std::make_shared<programmer::SimulatedProgrammer>(
            programmer::factoryTransmitterRecord(context.installation->makerKey, 0x0A1B2C3));
        context.hidTransport = sim;
        ASSERT_TRUE(app::startProgram(std::move(context)));
        main = windows().mainWindow;
    }
    void TearDown() override {
        app::destroyWindows();
        GuiTest::TearDown();
    }
    QString statusText() { return find<QLabel>(main, "StatusPanel1")->text(); }
    bool waitFor(const std::function<bool()>& done) { return ui::processEventsUntil(done, 3000); }

    std::shared_ptr<programmer::SimulatedProgrammer> sim;
    app::MainWindow* main = nullptr;
};

TEST_F(MainWindowProgrammerTest, StatusLineAndControlsFollowPlugAndUnplug) {
    const QString present = main->text("KjestP2");
    const QString absent = main->text("KbrakP");
    ASSERT_FALSE(present.isEmpty());
    ASSERT_NE(present, absent);
    auto* read = find<ui::TColorButton>(main, "btnOdczytaj");

    ASSERT_TRUE(waitFor([&] { return statusText() == present && read->isEnabled(); }));
    sim->setPlugged(false);
    ASSERT_TRUE(waitFor([&] { return statusText() == absent && !read->isEnabled(); }));
    sim->setPlugged(true);
    ASSERT_TRUE(waitFor([&] { return statusText() == present && read->isEnabled(); }));
    EXPECT_TRUE(responder.boxes.isEmpty())
        << responder.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindowProgrammerTest, EachViewSendsItsModeAndClosingReleasesTheDevice) {
    EXPECT_EQ(sim->mode(), programmer::kModeReceiverList);
    const std::pair<const char*, std::uint8_t> views[] = {
        {"btnProgramowanie", programmer::kModeProgramming},
        {"btnOdczyt", programmer::kModeListening},
        {"btnodbiorniki", programmer::kModeReceiverList}};
    for (const auto& [button, mode] : views) {
        find<QPushButton>(main, button)->click();
        EXPECT_EQ(sim->mode(), mode) << button;
    }
    EXPECT_EQ(sim->openConnections(), 1u);
    main->close();
    EXPECT_EQ(sim->openConnections(), 0u);
    EXPECT_FALSE(main->link()->present());
}

TEST_F(MainWindowProgrammerTest, SimulatorWindowDrivesTheProgrammer) {
    programmer::ProgrammerSimulatorWindow window(sim);
    find<QRadioButton>(&window, "rbNiegotowy")->click();
    EXPECT_EQ(sim->placement(), programmer::SimulatedProgrammer::Placement::NotReady);
    EXPECT_FALSE(main->link()->R_EEPROM());
    EXPECT_FALSE(main->link()->statusReadPending());

    std::vector<programmer::ReceivedCodeBytes> codes;
    QObject::connect(main->link(), &programmer::ProgrammerLink::codeReceived, main->link(),
                     [&](const auto& code) { codes.push_back(code); });
    find<QPushButton>(main, "btnOdczyt")->click();
    find<QPushButton>(&window, "btnC")->click();
    ASSERT_TRUE(waitFor([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes[0][7] >> 4, programmer::buttonValueForLetter('C'));

    find<QCheckBox>(&window, "chbPodlaczony")->click();
    EXPECT_FALSE(sim->plugged());
    EXPECT_TRUE(find<QLabel>(&window, "lblTryb")->text().contains(QStringLiteral("odłączony")));
}

class SimulatorStartTest : public GuiTest {
protected:
    void TearDown() override {
        app::closeProgrammerSimulator();
        app::destroyWindows();
        GuiTest::TearDown();
    }
};

TEST_F(SimulatorStartTest, TheSimulatorWindowOpensWithoutTakingTheFocus) {
    auto context = app::loadAppContext(programFolder());
    app::chooseProgrammerTransport(context, true);
    ASSERT_TRUE(app::startProgram(std::move(context)));
    app::MainWindow* main = windows().mainWindow;
    app::showProgrammerSimulator();
    QWidget* simulator = nullptr;
    ASSERT_TRUE(ui::processEventsUntil(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("ProgrammerSimulatorWindow") && w->isVisible())
                    simulator = w;
            return simulator != nullptr;
        },
        3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), main);
}

} // namespace
} // namespace torvalink::test
