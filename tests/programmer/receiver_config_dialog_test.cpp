#include "app/program_start.h"
#include "app/program_windows.h"
#include "app/settings_store.h"
#include "database/receiver_database.h"
#include "programmer/configuration_sender.h"
#include "programmer/programmer_link.h"
#include "programmer/programmer_simulator_window.h"
#include "programmer/receiver_config_dialog.h"
#include "programmer/simulated_programmer.h"
#include "support/gui_fixture.h"
#include "ui/language_service.h"
#include "ui/wait.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <map>

namespace torvalink::test {
namespace {

using app::windows;
using programmer::ConfigFrame;
using programmer::ReceiverConfigDialog;

class ReceiverConfigDialogTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        sim = std::make_shared<programmer::SimulatedProgrammer>(
            programmer::factoryTransmitterRecord({}, 0x0A1B2C3));
        sim->setStrict(true);
        startWithSimulator();
        for (const auto& [numer, opis] :
             {std::pair{"12345678", "Brama wjazdowa"}, std::pair{"00000042", "Garaż"}})
            ASSERT_TRUE(windows().mainWindow->database()->dodaj_wpis(numer, opis));
    }
    void TearDown() override {
        app::destroyWindows();
        GuiTest::TearDown();
    }
    void startWithSimulator() {
        auto context = app::loadAppContext(programFolder(), dataFileEnvironment());
        ASSERT_TRUE(context.installation);
        keys = context.installation->configurationKeys;
        context.hidTransport = sim;
        ASSERT_TRUE(app::startProgram(std::move(context)));
        ASSERT_TRUE(
            ui::processEventsUntil([] { return windows().mainWindow->link()->present(); }, 3000));
    }

    // Opens the dialog from the receiver list and runs `steps` inside it.
    void withDialog(const std::function<void(ReceiverConfigDialog&)>& steps) {
        bool ran = false;
        whenModalOpens([&](QWidget* dialog) {
            auto* form = qobject_cast<ReceiverConfigDialog*>(dialog);
            ASSERT_NE(form, nullptr);
            steps(*form);
            ran = true;
            if (form->isVisible())
                form->reject();
        });
        find<QPushButton>(windows().mainWindow->findChild<QWidget*>(QStringLiteral("Panel1")),
                          "Button2")
            ->click();
        EXPECT_TRUE(ran);
    }

    static void chooseReceiver(QComboBox* box, const QString& numer) {
        if (numer.isEmpty())
            return;
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).startsWith(numer))
                box->setCurrentIndex(i);
    }

    // The payloads of the configuration frames the programmer was given.
    std::vector<ConfigFrame> sentFrames() const {
        std::vector<ConfigFrame> frames;
        for (const auto& report : sim->writtenReports())
            if (report[1] == static_cast<std::uint8_t>(programmer::Command::SendConfigFrame)) {
                ConfigFrame f{};
                std::copy_n(report.begin() + 3, f.size(), f.begin());
                frames.push_back(f);
            }
        return frames;
    }

    std::shared_ptr<programmer::SimulatedProgrammer> sim;
    std::array<Key64, 2> keys{};
};

TEST_F(ReceiverConfigDialogTest, FullSendingRepeatsEachFrameAsTheAcknowledgementsAllow) {
    // Steps far longer than any machine needs for three round trips: the test
    // ends each step itself once its third frame has gone unacknowledged, so
    // the count never depends on how fast the machine is.
    ui::setIntervalScale(10);
    QPointer<QTimer> stepTimer;
    // The programmer acknowledges the first two frames of every step only.
    std::map<int, int> acknowledged;
    sim->setReplyFilter([this, &acknowledged, &stepTimer](std::vector<std::uint8_t>& reply) {
        if (reply[0] != static_cast<std::uint8_t>(programmer::ReplyCode::ConfigAck))
            return true;
        const int step = sim->writtenReports().back()[3 + 7];
        if (acknowledged[step]++ < 2)
            return true;
        if (stepTimer)
            QMetaObject::invokeMethod(
                stepTimer, [timer = stepTimer] { timer->start(0); }, Qt::QueuedConnection);
        return false;
    });
    withDialog([&](ReceiverConfigDialog& form) {
        const auto& c = form.controls();
        auto* sender =
            form.findChild<programmer::ConfigurationSender*>(QStringLiteral("ConfigurationSender"));
        ASSERT_NE(sender, nullptr);
        stepTimer = sender->findChild<QTimer*>(QStringLiteral("Timer1"));
        ASSERT_NE(stepTimer, nullptr);
        EXPECT_EQ(c.pin->text().toStdString(), windows().mainWindow->database()->pin_dom());
        c.pin->setText(QStringLiteral("001234"));
        chooseReceiver(c.serial, QStringLiteral("12345678"));
        c.relay1EntryCombo->setCurrentIndex(5);
        c.tryb1->setValue(999);
        c.tryb2->setValue(0);
        ASSERT_TRUE(c.mainModelSendButton->isEnabled());
        c.mainModelSendButton->click();
        EXPECT_EQ(c.stepLabel->text(), QStringLiteral("OK"));
        EXPECT_FALSE(c.progressBar->isVisible());
        EXPECT_TRUE(c.mainModelSendButton->isEnabled());
    });
    programmer::ConfigurationSettings expected;
    expected.pin = 1234;
    expected.entry1 = 5;
    expected.entry2 = 0;
    expected.receiver = 12345678;
    expected.mode1 = 999;
    expected.mode2 = 0;
    const auto frames = programmer::configurationFrames(expected, keys);
    const std::vector<ConfigFrame> want = {frames[0], frames[0], frames[0], frames[1], frames[1],
                                           frames[1], frames[2], frames[2], frames[2]};
    EXPECT_EQ(sentFrames(), want);
    EXPECT_TRUE(responder.boxes.isEmpty())
        << responder.texts().join(QLatin1Char('\n')).toStdString();

    // The simulator window reads the last frame back.
    programmer::ProgrammerSimulatorWindow window(sim);
    window.setConfigurationKeys(keys);
    const QString shown = find<QLabel>(&window, "lblRamka")->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("3/3")) && shown.contains(QStringLiteral("999")))
        << shown.toStdString();
}

TEST_F(ReceiverConfigDialogTest,
       ProgrammerUnpluggedBeforeStepTwoLeavesStepsTwoAndThreeUnconfirmed) {
    withDialog([&](ReceiverConfigDialog& form) {
        const auto& c = form.controls();
        auto* sender =
            form.findChild<programmer::ConfigurationSender*>(QStringLiteral("ConfigurationSender"));
        ASSERT_NE(sender, nullptr);
        QObject::connect(sender, &programmer::ConfigurationSender::stepStarted, sender,
                         [this](int step) {
                             if (step == 2)
                                 sim->setPlugged(false);
                         });
        c.pages->setCurrentWidget(c.secondModelPage);
        chooseReceiver(c.serial2, QStringLiteral("00000042"));
        c.secondModelSendButton->click();
        ASSERT_TRUE(form.lastOutcome());
        const auto& outcome = *form.lastOutcome();
        EXPECT_TRUE(outcome[0].confirmed());
        EXPECT_EQ(outcome[1].framesSent, 0);
        EXPECT_EQ(outcome[2].framesSent, 0);
        EXPECT_TRUE(c.stepLabel->text().contains(QStringLiteral("2/3, 3/3")))
            << c.stepLabel->text().toStdString();
        EXPECT_FALSE(c.stepLabel->text().contains(QStringLiteral("1/3")));
        // The send buttons follow the programmer while the dialog stays open.
        EXPECT_FALSE(c.secondModelSendButton->isEnabled());
        sim->setPlugged(true);
        EXPECT_TRUE(
            ui::processEventsUntil([&] { return c.secondModelSendButton->isEnabled(); }, 3000));
    });
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(responder.boxes[0].icon, ui::BoxIcon::Warning);
    EXPECT_TRUE(responder.boxes[0].text.contains(QStringLiteral("2/3, 3/3")));
    const auto frames = sentFrames();
    ASSERT_FALSE(frames.empty());
    for (const ConfigFrame& f : frames)
        EXPECT_EQ(f[7], 1) << "only step 1 reached the programmer";
}

TEST_F(ReceiverConfigDialogTest, PinAndReceiverChecksRefuseAndSendNothing) {
    struct Case {
        const char* what;
        bool secondPage;
        const char* pin;
        const char* receiver; // empty: none chosen
        const char* key;
    };
    const Case cases[] = {
        {"short PIN", false, "12345", "12345678", "Kpink"},
        {"no receiver", false, "123456", "", "Kserk"},
        {"second page, no receiver", true, "", "", "Kserk"},
    };
    withDialog([&](ReceiverConfigDialog& form) {
        const auto& c = form.controls();
        for (const Case& test : cases) {
            SCOPED_TRACE(test.what);
            responder.boxes.clear();
            c.pages->setCurrentIndex(test.secondPage ? 1 : 0);
            c.pin->setText(QString::fromLatin1(test.pin));
            QComboBox* list = test.secondPage ? c.serial2 : c.serial;
            list->setCurrentIndex(-1);
            chooseReceiver(list, QString::fromLatin1(test.receiver));
            (test.secondPage ? c.secondModelSendButton : c.mainModelSendButton)->click();
            ASSERT_EQ(responder.boxes.size(), 1);
            EXPECT_EQ(responder.boxes[0].text, windows().mainWindow->text(test.key));
            EXPECT_EQ(responder.boxes[0].icon, ui::BoxIcon::Warning);
        }
    });
    EXPECT_TRUE(sentFrames().empty());
}

TEST_F(ReceiverConfigDialogTest, DefaultPinIsSavedAndSurvivesARestart) {
    const std::string before = windows().mainWindow->database()->pin_dom();
    withDialog([&](ReceiverConfigDialog& form) {
        form.controls().pin->setText(QStringLiteral("0432"));
        form.controls().setDefaultPinButton->click(); // too short: refused
        form.controls().pin->setText(QStringLiteral("004321"));
        form.controls().setDefaultPinButton->click();
    });
    ASSERT_EQ(responder.boxes.size(), 2);
    EXPECT_EQ(responder.boxes[0].text, windows().mainWindow->text("Kpink"));
    EXPECT_EQ(responder.boxes[1].icon, ui::BoxIcon::Information);
    ASSERT_NE(before, "004321");

    app::destroyWindows();
    startWithSimulator();
    EXPECT_EQ(windows().mainWindow->database()->pin_dom(), "004321");
    withDialog([&](ReceiverConfigDialog& form) {
        EXPECT_EQ(form.controls().pin->text(), QStringLiteral("004321"));
    });
}

TEST_F(ReceiverConfigDialogTest, EnterPressesOnlyAFocusedButton) {
    const std::string before = windows().mainWindow->database()->pin_dom();
    ASSERT_NE(before, "654321");
    withDialog([&](ReceiverConfigDialog& form) {
        const auto& c = form.controls();
        chooseReceiver(c.serial, QStringLiteral("12345678"));
        c.pin->setText(QStringLiteral("654321"));
        for (QWidget* field : std::initializer_list<QWidget*>{
                 c.pin, c.serial, c.relay1EntryCombo, c.relay2EntryCombo, c.tryb1, c.tryb2}) {
            SCOPED_TRACE(field->objectName().toStdString());
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(windows().mainWindow->database()->pin_dom(), before);
        }
        EXPECT_TRUE(responder.boxes.isEmpty())
            << responder.texts().join(QLatin1Char('\n')).toStdString();
        for (QPushButton* button : form.findChildren<QPushButton*>())
            EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        // A focused button takes Enter as its own.
        c.setDefaultPinButton->setFocus();
        QTest::keyClick(c.setDefaultPinButton, Qt::Key_Return);
    });
    EXPECT_TRUE(sentFrames().empty());
    EXPECT_EQ(windows().mainWindow->database()->pin_dom(), "654321");
}

TEST_F(ReceiverConfigDialogTest, ManagementPageFollowsTheSettingAndOpensTheManagementWindow) {
    withDialog([&](ReceiverConfigDialog& form) {
        const auto& c = form.controls();
        EXPECT_TRUE(c.pages->isTabVisible(c.pages->indexOf(c.bluetoothPage)));
        c.pages->setCurrentWidget(c.bluetoothPage);
        EXPECT_FALSE(c.mainModelSendButton->isEnabled());
        c.bluetoothButton->click();
        EXPECT_FALSE(form.isVisible());
    });
    QWidget* management = windows().mainWindow->findChild<QWidget*>(QStringLiteral("TForm1"));
    ASSERT_NE(management, nullptr);
    EXPECT_TRUE(management->isVisible());
    EXPECT_TRUE(management->isWindow());
    EXPECT_FALSE(management->isModal());
    management->close();

    app::openSettingsKey(app::kProgramKey)
        ->setValue(QLatin1String(ReceiverConfigDialog::kBtPageSetting), 0);
    withDialog([&](ReceiverConfigDialog& form) {
        const auto& c = form.controls();
        EXPECT_FALSE(c.pages->isTabVisible(c.pages->indexOf(c.bluetoothPage)));
    });
}

#ifndef Q_OS_WIN
TEST_F(ReceiverConfigDialogTest, UsbPageStartsTheProgramsBesideTheProgramOrSaysWhichIsMissing) {
    const QString log = programFolder() + QStringLiteral("/started.txt");
    QFile script(programFolder() + QStringLiteral("/TorvaLink_USBlog"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"started $*\" > \"$(dirname \"$0\")/started.txt\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    windows().mainWindow->language().setJezyk(1); // the English interface passes "EN"
    withDialog([&](ReceiverConfigDialog& form) {
        form.controls().usbButton->click();
        form.controls().usbWithLogButton->click();
    });
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_TRUE(
        responder.boxes[0].text.contains(programFolder() + QStringLiteral("/TorvaLink_USB\n")))
        << responder.boxes[0].text.toStdString();
    const auto started = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_TRUE(ui::processEventsUntil([&] { return started() == "started EN\n"; }, 5000))
        << started().toStdString();
}
#endif

// The dialog lives on the services it is handed, without the main window:
// its texts follow the language service, a missing programmer keeps sending
// off and a missing database is refused.
class ReceiverConfigDialogOnServices : public GuiTest {};

TEST_F(ReceiverConfigDialogOnServices, SpeaksTheLanguageServiceAndRefusesWithoutDatabase) {
    ui::LanguageService language;
    programmer::ProgrammerLink link(nullptr, programmer::ProgrammerLink::Owner::MainWindow);
    programmer::ProgrammerServices services;
    services.link = &link;
    services.language = &language;
    const struct {
        quint8 jezyk;
        const char* refusal;
    } cases[] = {
        {0, "Baza obiektów nie jest wczytana: domyślny PIN nie został zapisany."},
        {1, "The receiver database is not loaded: the default PIN was not saved."},
    };
    for (const auto& c : cases) {
        responder.boxes.clear();
        language.setJezyk(c.jezyk);
        ReceiverConfigDialog dialog(services, nullptr);
        dialog.prepare();
        dialog.show();
        EXPECT_FALSE(dialog.controls().mainModelSendButton->isEnabled())
            << "no programmer, nothing to send";
        dialog.controls().setDefaultPinButton->click();
        ASSERT_EQ(responder.boxes.size(), 1);
        EXPECT_EQ(responder.boxes[0].text, QString::fromUtf8(c.refusal));
        dialog.hide();
    }
}

} // namespace
} // namespace torvalink::test
