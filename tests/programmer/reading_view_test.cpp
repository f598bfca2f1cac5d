// The reading view when a code fits more than one receiver's key: it names
// none as fact unless the programming log confirms one.

#include "app/main_window.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "database/receiver_database.h"
#include "programmer/reading_view.h"
#include "programmer/record_building.h"
#include "programmer/simulated_programmer.h"
#include "programmer/transmitter_identification.h"
#include "programmer/virtual_transmitter.h"
#include "support/gui_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <numeric>

namespace torvalink::test {
namespace {

using app::windows;

const std::string kOwner = "12345678";

class ReadingViewTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        auto context = app::loadAppContext(programFolder());
        ASSERT_TRUE(context.installation);
        context.hidTransport = std::make_shared<programmer::SimulatedProgrammer>(
            programmer::factoryTransmitterRecord(context.installation->makerKey, 0x0A1B2C3));
        ASSERT_TRUE(app::startProgram(std::move(context)));
        main = windows().mainWindow;

        // A transmitter of kOwner at position 77, and the first receiver number
        // after 10000000 whose key also accepts its code (found, not assumed,
        // since the keys are the installation's).
        programmer::RecordRequest q;
        q.kindIndex = programmer::kKindIndexWithPosition;
        q.layout = programmer::ButtonLayout::FourButton;
        q.selectors = {4, 3, 2, 1, 2, 4, 6, 8};
        q.receiverNumber = std::stoi(kOwner);
        q.position = 77;
        q.serialSource = 0xABCDE;
        const auto record = programmer::buildProgrammingRecord(q, *main->cipher());
        code = programmer::VirtualTransmitter(*record).press(4);
        serial = std::to_string(record->serialNumber());
        std::vector<std::int32_t> numbers(400000);
        std::iota(numbers.begin(), numbers.end(), 10000000);
        const auto fitting = programmer::fittingReceivers(*main->cipher(), code, numbers);
        ASSERT_FALSE(fitting.empty());
        stranger = std::to_string(fitting.front().receiverNumber);

        ASSERT_TRUE(main->database()->dodaj_wpis(stranger, "obcy"));
        ASSERT_TRUE(main->database()->dodaj_wpis(kOwner, "garaż"));
        main->wczytaj_tabelke();
        find<QPushButton>(main, "btnOdczyt")->click();
    }
    void TearDown() override {
        app::destroyWindows();
        GuiTest::TearDown();
    }

    void hear(int jezyk) {
        main->language().setJezyk(static_cast<quint8>(jezyk));
        main->readingView()->btnOdczytClick(); // the same code is heard again
        main->readingView()->ReceiveUsb(code);
    }
    QString value(const char* name) { return find<QLabel>(main, name)->text(); }

    app::MainWindow* main = nullptr;
    programmer::ReceivedCodeBytes code{};
    std::string serial;
    std::string stranger;
};

TEST_F(ReadingViewTest, ACodeFittingTwoReceiversIsNotCertainUntilTheLogConfirmsOne) {
    const QString s = QString::fromStdString(stranger);
    struct Case {
        int jezyk;
        const char* receiver;
        QString unconfirmed;
        QString confirmed;
    };
    const Case cases[] = {
        {0, "niepewne",
         QStringLiteral(
             "Nie wiadomo, do którego odbiornika należy pilot. Kod pasuje do: %1 (obcy), "
             "12345678 (garaż)")
             .arg(s),
         QStringLiteral("Kod pasuje też do 1 innego odbiornika: %1 (obcy)").arg(s)},
        {1, "not certain",
         QStringLiteral("It is not certain which receiver the transmitter belongs to. The code "
                        "fits: %1 (obcy), 12345678 (garaż)")
             .arg(s),
         QStringLiteral("The code also fits 1 other receiver: %1 (obcy)").arg(s)},
    };
    for (const Case& c : cases) {
        hear(c.jezyk);
        EXPECT_EQ(value("Label2PilotAutomatycznyWartosc"), QLatin1String(c.receiver));
        EXPECT_EQ(value("Label8PilotAutomatycznyWartosc"), c.unconfirmed);
        EXPECT_TRUE(find<QLabel>(main, "Label8PilotAutomatycznyWartosc")->isVisible());
        // Read under a key that may be the wrong one: not shown.
        EXPECT_EQ(value("Label4PilotAutomatycznyWartosc"), QString());
        EXPECT_EQ(value("Label7PilotAutomatycznyWartosc"), QString());
        EXPECT_EQ(value("Label1PilotAutomatycznyWartosc"), QString::fromStdString(serial));
    }

    TransmitterEntry entry;
    entry.kr = "2";
    entry.nrp = "77";
    entry.serial = serial;
    for (const Todbiornik& r : main->database()->baza())
        if (r.numer == kOwner) {
            ASSERT_TRUE(main->database()->addTransmitterEntry(r.zakodowany, entry));
            break;
        }
    for (const Case& c : cases) {
        hear(c.jezyk);
        EXPECT_EQ(value("Label2PilotAutomatycznyWartosc"), QStringLiteral("12345678: garaż"));
        EXPECT_EQ(value("Label7PilotAutomatycznyWartosc"), QStringLiteral("77"));
        EXPECT_EQ(value("Label4PilotAutomatycznyWartosc"), QStringLiteral("1"));
        EXPECT_EQ(value("Label8PilotAutomatycznyWartosc"), c.confirmed);
    }
}

} // namespace
} // namespace torvalink::test
