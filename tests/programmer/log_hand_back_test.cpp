#include "programmer/log_hand_back.h"

#include <gtest/gtest.h>

namespace torvalink::programmer {
namespace {

TransmitterEntry entry(std::string kr, std::string kb, std::array<std::string, 8> cb,
                       std::string nrp = "17") {
    TransmitterEntry e;
    e.kr = std::move(kr);
    e.kb = std::move(kb);
    e.cb = std::move(cb);
    e.nrp = std::move(nrp);
    e.data = "14.03.2015 09:05:12";
    e.serial = "1048575";
    return e;
}

TEST(LogHandBack, Form) {
    struct Case {
        const char* name;
        TransmitterEntry entry;
        int kindIndex;
        int position;
        EntrySelectors items;
    };
    const Case cases[] = {
        {"wireless: every selector as stored",
         entry("2", "0", {"4", "3", "2", "1", "2", "4", "6", "8"}),
         2,
         17,
         {4, 3, 2, 1, 2, 4, 6, 8}},
        {"first free keeps its position 0; negative and too large become inactive",
         entry("1", "0", {"-1", "99", "100", "0", "x", "5", "6", "7"}, "0"),
         1,
         0,
         {0, 99, 0, 0, 0, 5, 6, 7}},
        {"wired: D = all gaps + 4 ... A = cb1 + 1; no two-button presses",
         entry("2", "-1", {"0", "0", "0", "0", "9", "9", "9", "9"}),
         2,
         17,
         {4, 3, 2, 1, 0, 0, 0, 0}},
        {"wired beyond the list is inactive",
         entry("2", "-1", {"10", "20", "30", "40", "0", "0", "0", "0"}),
         2,
         17,
         {0, 63, 32, 11, 0, 0, 0, 0}},
        {"kind 3 or unreadable is the positioned kind; position 1 when none",
         entry("3", "0", {"1", "1", "1", "1", "1", "1", "1", "1"}, "abc"),
         2,
         1,
         {1, 1, 1, 1, 1, 1, 1, 1}},
        {"local", entry("0", "0", {"0", "0", "0", "0", "0", "0", "0", "0"}), 0, 17, {}},
    };
    for (const Case& c : cases) {
        const ProgrammingForm form = logForm("01234567", c.entry);
        EXPECT_EQ(form.receiverNumber, "01234567") << c.name;
        EXPECT_EQ(form.kindIndex, c.kindIndex) << c.name;
        EXPECT_EQ(form.position, c.position) << c.name;
        EXPECT_EQ(form.selectors, c.items) << c.name;
    }
}

TEST(LogHandBack, IdentityKeepsTheCounterAndTakesSerialBits0To23) {
    const TransmitterEntry e = entry("2", "0", {"4", "3", "2", "1", "2", "4", "6", "8"});
    const auto handBack = logHandBack("01234567", "17046017", &e); // 0x1041A01
    ASSERT_TRUE(handBack);
    ASSERT_TRUE(handBack->form);
    const Todczyt_odb identity = handBack->identity({0, 9, 9, 9, 9, 4242});
    EXPECT_EQ(identity.numer_odbiornika, 1234567u);
    EXPECT_EQ(identity.numer_seryjny5, 0x01);
    EXPECT_EQ(identity.numer_seryjny4, 0x1A);
    EXPECT_EQ(identity.numer_seryjny3, 0x04);
    EXPECT_EQ(identity.numer_seryjny2, 0);
    EXPECT_EQ(identity.licznik, 4242u);
}

TEST(LogHandBack, NothingToHandBackWithoutASelectedSerial) {
    EXPECT_FALSE(logHandBack("01234567", "", nullptr)) << "nothing selected since start";
    EXPECT_FALSE(logHandBack("01234567", "12a", nullptr));
    EXPECT_FALSE(logHandBack("", "12", nullptr));
    const auto gone = logHandBack("01234567", "12", nullptr);
    ASSERT_TRUE(gone) << "an entry no longer in the file still hands its identity back";
    EXPECT_FALSE(gone->form);
}

} // namespace
} // namespace torvalink::programmer
