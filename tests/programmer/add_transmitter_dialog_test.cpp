#include "app/program_start.h"
#include "app/program_windows.h"
#include "offline/offline_editor_tab.h"
#include "offline/offline_settings_panel.h"
#include "offline/offline_tables.h"
#include "programmer/add_transmitter_dialog.h"
#include "programmer/decryption_key.h"
#include "programmer/programmer_link.h"
#include "programmer/programmer_simulator_window.h"
#include "programmer/simulated_programmer.h"
#include "receiver/management_window.h"
#include "support/gui_fixture.h"
#include "ui/wait.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace torvalink::test {
namespace {

using app::windows;
using offline::Trecord_offline;
using offline::test::tableAt;
using programmer::AddTransmitterDialog;
using programmer::TransmitterKind;

constexpr std::int64_t kReceiver = 12345678;

class AddTransmitterDialogTest : public GuiTest {
protected:
    void TearDown() override {
        app::destroyWindows();
        GuiTest::TearDown();
    }

    // Starts the program with the simulator holding a transmitter of this kind.
    void startWith(TransmitterKind kind) {
        auto context = app::loadAppContext(programFolder(), dataFileEnvironment());
        ASSERT_TRUE(context.installation);
        programmer::CipherBuffers keys(programmer::cipherKeysFrom(*context.installation));
        const bool remote = kind != TransmitterKind::Local;
        keys.WprowadzDecryptionKey(remote ? 1 : 0, true, kReceiver);
        programmer::ProgrammingRecord r;
        r.counter = 20;
        r.kind = static_cast<std::uint8_t>(kind);
        r.serialByte2 = remote ? 0 : 0x01;
        r.serialByte3 = 0x02;
        r.serialByte4 = 0x01; // position 0x103 = 259 when it carries one
        r.serialByte5 = 0x03;
        r.entrySlots = {4, 3, 2, 1, 2, 6, 4, 8};
        r.key = keys.workingKey();
        sim = std::make_shared<programmer::SimulatedProgrammer>(r);
        sim->setStrict(true);
        context.hidTransport = sim;
        ASSERT_TRUE(app::startProgram(std::move(context)));
    }

    // Opens the dialog on `table` and runs `steps` inside it.
    bool withDialog(std::vector<Trecord_offline>& table,
                    const std::function<void(AddTransmitterDialog&)>& steps) {
        whenModalOpens([&](QWidget* dialog) {
            auto* form = qobject_cast<AddTransmitterDialog*>(dialog);
            ASSERT_NE(form, nullptr);
            steps(*form);
            if (form->isVisible())
                form->reject();
        });
        return windows().addTransmitterDialog->open(table, QStringLiteral("12345678"));
    }

    // Listen, press, and wait until the dialog shows what it heard.
    void listenAndPress(AddTransmitterDialog& form, std::uint8_t buttons) {
        find<QPushButton>(&form, "Button1")->click();
        EXPECT_EQ(sim->mode(), programmer::kModeListening);
        ASSERT_TRUE(sim->press(buttons));
        ASSERT_TRUE(ui::processEventsUntil(
            [&] {
                return !find<QLabel>(&form, "Label10")->text().isEmpty() ||
                       !responder.boxes.isEmpty();
            },
            3000));
    }

    std::shared_ptr<programmer::SimulatedProgrammer> sim;
};

TEST_F(AddTransmitterDialogTest, ListedLocalTransmitterGainsTheRelayBitOfItsButton) {
    startWith(TransmitterKind::Local);
    auto table = tableAt({1, 2}, 5000);
    Trecord_offline listed;
    listed.lp = 7;
    listed.serial = 0x1020103;
    listed.nazwa = "Brama";
    listed.maska = 1 << 2;
    table.push_back(listed);
    const bool changed = withDialog(table, [&](AddTransmitterDialog& form) {
        listenAndPress(form, 4);
        EXPECT_EQ(find<QLabel>(&form, "Label8")->text(), QStringLiteral("lokalny"));
        EXPECT_EQ(find<QLabel>(&form, "Label10")->text(), QString::number(0x1020103));
        EXPECT_EQ(find<QLabel>(&form, "Label11")->text(), QStringLiteral("4"));
        EXPECT_EQ(find<QLineEdit>(&form, "Edit1")->text(), QStringLiteral("7"));
        EXPECT_EQ(find<QLineEdit>(&form, "Edit2")->text(), QStringLiteral("Brama"));
        find<QRadioButton>(&form, "RadioButton2")->click();
        find<QPushButton>(&form, "Button3")->click();
        EXPECT_FALSE(find<QPushButton>(&form, "Button3")->isEnabled());
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(sim->openConnections(), 1u) << "the dialog's own opening is closed with it";
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[2].maska, 1 << 2 | 1 << 20);
    EXPECT_EQ(table[2].licznik, 21);
    EXPECT_TRUE(responder.boxes.isEmpty())
        << responder.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(AddTransmitterDialogTest, RemoteTransmittersTakeTheFirstFreeOrTheirOwnPosition) {
    struct Case {
        TransmitterKind kind;
        const char* kindText;
        const char* position;
        bool positionEditable;
    };
    const Case cases[] = {
        {TransmitterKind::RemoteFirstFree, "zdalny - poz. pierwsza wolna", "6", true},
        {TransmitterKind::RemoteWithPosition, "zdalny", "259", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindText);
        startWith(c.kind);
        auto table = tableAt({7, 1, 2, 3, 4, 5}, 5000);
        withDialog(table, [&](AddTransmitterDialog& form) {
            listenAndPress(form, 2);
            EXPECT_EQ(find<QLabel>(&form, "Label8")->text(), QString::fromUtf8(c.kindText));
            EXPECT_EQ(find<QLabel>(&form, "Label10")->text(), QString::number(0x20103));
            EXPECT_EQ(find<QLabel>(&form, "Label11")->text(), QStringLiteral("nie dotyczy"));
            auto* position = find<QLineEdit>(&form, "Edit1");
            EXPECT_EQ(position->text(), QString::fromLatin1(c.position));
            EXPECT_EQ(position->isEnabled(), c.positionEditable);
            EXPECT_FALSE(find<QRadioButton>(&form, "RadioButton1")->isEnabled());
            find<QLineEdit>(&form, "Edit2")->setText(QStringLiteral("Kowalski"));
            find<QPushButton>(&form, "Button3")->click();
            // The same transmitter again is refused.
            find<QPushButton>(&form, "Button3")->setEnabled(true);
            find<QPushButton>(&form, "Button3")->click();
        });
        ASSERT_EQ(table.size(), 7u);
        EXPECT_EQ(table[6].lp, std::stoi(c.position));
        EXPECT_EQ(table[6].serial, 0x20103);
        EXPECT_EQ(table[6].nazwa, "Kowalski");
        EXPECT_TRUE(table[6].zdal);
        EXPECT_EQ(table[6].maska, 0);
        ASSERT_EQ(responder.boxes.size(), 1);
        EXPECT_EQ(responder.boxes[0].text, QStringLiteral("Pilot jest już na liście!"));
        responder.boxes.clear();
        app::destroyWindows();
    }
}

TEST_F(AddTransmitterDialogTest, SeveralButtonsOfALocalTransmitterAreRefused) {
    startWith(TransmitterKind::Local);
    std::vector<Trecord_offline> table;
    const bool changed = withDialog(table, [&](AddTransmitterDialog& form) {
        listenAndPress(form, 0xC);
        ASSERT_EQ(responder.boxes.size(), 1);
        EXPECT_TRUE(responder.boxes[0].text.contains(QStringLiteral("(kod klawisza C)")));
        EXPECT_FALSE(find<QPushButton>(&form, "Button3")->isEnabled());
        // Still listening: one button now is taken.
        ASSERT_TRUE(sim->press(8));
        ASSERT_TRUE(ui::processEventsUntil(
            [&] { return find<QLabel>(&form, "Label11")->text() == QStringLiteral("8"); }, 3000));
        find<QPushButton>(&form, "Button3")->click();
    });
    EXPECT_TRUE(changed);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].lp, 1);
    EXPECT_EQ(table[0].maska, 1 << 8);
}

TEST_F(AddTransmitterDialogTest, WithoutAProgrammerTheDialogDoesNotOpen) {
    startWith(TransmitterKind::Local);
    sim->setPlugged(false);
    std::vector<Trecord_offline> table;
    EXPECT_FALSE(windows().addTransmitterDialog->open(table, QStringLiteral("12345678")));
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(responder.boxes[0].text, QStringLiteral("Nie wykryto programatora TorvaLink!"));
    EXPECT_EQ(responder.boxes[0].family, ui::BoxFamily::Bt);
    EXPECT_EQ(sim->openConnections(), 0u);
}

TEST_F(AddTransmitterDialogTest, TheSimulatorWindowPressesAButtonWhileTheDialogIsOpen) {
    startWith(TransmitterKind::RemoteWithPosition);
    programmer::ProgrammerSimulatorWindow simulator(sim);
    simulator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&simulator));
    auto table = tableAt({1, 2}, 5000);
    withDialog(table, [&](AddTransmitterDialog& form) {
        find<QPushButton>(&form, "Button1")->click();
        // Through the window system, as the installer's click comes: a window
        // blocked by the dialog would drop it.
        QPushButton* a = find<QPushButton>(&simulator, "btnA");
        QTest::mouseClick(simulator.windowHandle(), Qt::LeftButton, {},
                          a->mapTo(&simulator, a->rect().center()));
        ASSERT_TRUE(ui::processEventsUntil(
            [&] { return !find<QLabel>(&form, "Label10")->text().isEmpty(); }, 3000));
        EXPECT_EQ(find<QLabel>(&form, "Label8")->text(), QStringLiteral("zdalny"));
        EXPECT_EQ(find<QLineEdit>(&form, "Edit1")->text(), QStringLiteral("259"));
        find<QPushButton>(&form, "Button3")->click();
    });
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[2].lp, 259);
}

TEST_F(AddTransmitterDialogTest, WithoutAProgrammerDadajPilotaAsksNothingAndLocksNothing) {
    startWith(TransmitterKind::Local);
    sim->setPlugged(false);
    offline::OfflineEditorTab* editor = windows().offlineEditor;
    editor->settingsPanel()->numberFirstEdit->setText(QStringLiteral("12"));
    QString prompted;
    QTimer::singleShot(0, editor, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            prompted = modal->objectName();
            modal->close();
        }
    });
    editor->addTransmitterButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompted, QString()) << "the receiver number was asked for";
    ASSERT_EQ(responder.boxes.size(), 1);
    EXPECT_EQ(responder.boxes[0].text, QStringLiteral("Nie wykryto programatora TorvaLink!"));
    EXPECT_TRUE(editor->settingsPanel()->numberFirstEdit->isEnabled());
    EXPECT_EQ(editor->settingsPanel()->numberFirstEdit->text(), QStringLiteral("12"));
    EXPECT_EQ(sim->openConnections(), 0u);
}

} // namespace
} // namespace torvalink::test
