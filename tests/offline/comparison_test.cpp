#include "offline/comparison.h"
#include "offline/transfer_report.h"

#include <gtest/gtest.h>
#include <sstream>

namespace torvalink::offline {
namespace {

Trecord_offline rec(std::int32_t lp, std::int32_t serial, std::string name = "n",
                    std::int32_t mask = 1, bool blocked = false, bool remote = true,
                    std::int32_t counter = 0) {
    return {.serial = serial,
            .lp = lp,
            .licznik = counter,
            .maska = mask,
            .nazwa = std::move(name),
            .zabl = blocked,
            .zdal = remote};
}

// "category:position:serial" per entry, then the four counters.
std::string outline(const Comparison& c) {
    std::ostringstream out;
    for (const Trecord_zestawienie& e : c.entries)
        out << int{e.tmp} << ':' << e.lp << ':' << e.serial << ' ';
    out << "| " << c.nowe << ' ' << c.zastapione << ' ' << c.zmodyfikowane << ' ' << c.usuniete;
    return out.str();
}

TEST(Comparison, CategoriesAndCounters) {
    const struct Case {
        const char* what;
        std::vector<Trecord_offline> offline;
        std::vector<Trecord_offline> online;
        const char* expected;
    } cases[] = {
        {"identical", {rec(1, 10), rec(2, 20)}, {rec(1, 10), rec(2, 20)}, "0:0:0 0:0:0 | 0 0 0 0"},
        {"empty offline table", {}, {rec(3, 30), rec(1, 10)}, "4:3:30 4:1:10 | 0 0 0 2"},
        {"empty receiver, new entries in offline order",
         {rec(5, 50), rec(2, 20)},
         {},
         "1:5:50 1:2:20 | 2 0 0 0"},
        {"other serial replaces", {rec(1, 11)}, {rec(1, 10)}, "2:1:11 | 0 1 0 0"},
        {"name differs in case only",
         {rec(1, 10, "Gate")},
         {rec(1, 10, "gate")},
         "3:1:10 | 0 0 1 0"},
        {"mask differs", {rec(1, 10, "n", 2)}, {rec(1, 10, "n", 1)}, "3:1:10 | 0 0 1 0"},
        {"blocked differs", {rec(1, 10, "n", 1, true)}, {rec(1, 10)}, "3:1:10 | 0 0 1 0"},
        {"remote flag and counter take no part",
         {rec(1, 10, "n", 1, false, false, 99)},
         {rec(1, 10)},
         "0:0:0 | 0 0 0 0"},
        {"identical then differing record at one position",
         {rec(1, 10), rec(1, 10, "x")},
         {rec(1, 10)},
         "3:1:10 | 0 0 1 0"},
        {"differing then identical record keeps the difference",
         {rec(1, 11), rec(1, 10)},
         {rec(1, 10)},
         "2:1:11 | 0 1 0 0"},
        {"letters the receiver cannot hold compare as it stores them",
         {rec(1, 10, "Bečka Šťastný")},
         {rec(1, 10, "Be?ka `eastný")},
         "0:0:0 | 0 0 0 0"},
        {"mixed: receiver order first, then new",
         {rec(9, 90), rec(2, 21), rec(4, 40, "new")},
         {rec(4, 40), rec(2, 20), rec(7, 70)},
         "3:4:40 2:2:21 4:7:70 1:9:90 | 1 1 1 1"},
    };
    for (const Case& c : cases) {
        std::vector<Trecord_offline> offline = c.offline;
        const Comparison result = compareWithReceiver(offline, c.online);
        EXPECT_EQ(outline(result), c.expected) << c.what;
        for (const Trecord_offline& o : offline)
            EXPECT_FALSE(o.bylo) << c.what << ": marks are cleared";
    }
}

TEST(Comparison, EntryFieldsFollowTheirCategory) {
    std::vector<Trecord_offline> offline = {rec(1, 11, "New one", 5, true, false, 33),
                                            rec(2, 20, "Renamed", 6, false, true, 44),
                                            rec(8, 80, "Added", 7, true, false, 55)};
    const std::vector<Trecord_offline> online = {rec(1, 10, "Old", 1, true),
                                                 rec(2, 20, "Was", 6, true),
                                                 rec(3, 30, "Gone", 3, false, false)};
    const Comparison c = compareWithReceiver(offline, online);
    ASSERT_EQ(c.entries.size(), 4u);
    const Trecord_zestawienie& replaced = c.entries[0];
    EXPECT_EQ(replaced.tmp, kReplaced);
    EXPECT_EQ(replaced.serial_stary, 10);
    EXPECT_EQ(replaced.licznik, 33);
    EXPECT_EQ(replaced.maska, 5);
    EXPECT_EQ(replaced.nazwa_stara, "");
    EXPECT_TRUE(replaced.zabl_stary);
    EXPECT_FALSE(replaced.zdal);
    const Trecord_zestawienie& modified = c.entries[1];
    EXPECT_EQ(modified.tmp, kModified);
    EXPECT_EQ(modified.nazwa, "Renamed");
    EXPECT_EQ(modified.nazwa_stara, "Was");
    EXPECT_EQ(modified.licznik, 0);
    EXPECT_TRUE(modified.zabl_stary);
    EXPECT_FALSE(modified.zabl);
    const Trecord_zestawienie& deleted = c.entries[2];
    EXPECT_EQ(deleted.tmp, kDeleted);
    EXPECT_EQ(deleted.nazwa, "Gone");
    EXPECT_EQ(deleted.maska, 0);
    EXPECT_TRUE(deleted.zdal);
    EXPECT_FALSE(deleted.zabl);
    const Trecord_zestawienie& added = c.entries[3];
    EXPECT_EQ(added.tmp, kNew);
    EXPECT_EQ(added.licznik, 55);
    EXPECT_TRUE(added.zabl_stary);

    Trecord_zestawienie entry = modified;
    leaveUnchanged(entry, true);
    EXPECT_TRUE(isLeftUnchanged(entry));
    leaveUnchanged(entry, false);
    EXPECT_EQ(entry.tmp, kModified);
}

// The summary shows and the transfer writes what the receiver will store, so a
// later comparison finds nothing left to change.
TEST(Comparison, TextsAreComparedAndWrittenAsTheReceiverStoresThem) {
    std::vector<Trecord_offline> offline = {rec(1, 10, "Bečka Šťastný")};
    const Comparison c = compareWithReceiver(offline, std::vector{rec(1, 10, "Becka")});
    ASSERT_EQ(c.entries.at(0).tmp, kModified);
    EXPECT_EQ(c.entries[0].nazwa, "Be?ka `eastný");
    EXPECT_EQ(writeCommand(c.entries[0]).name, "Be?ka `eastný");

    SettingsForm receiver, wanted;
    receiver.opis = "Dom Be?ka";
    wanted.opis = "Dom Bečka";
    EXPECT_FALSE(compareSettings(receiver, wanted).opis);
    EXPECT_TRUE(
        settingChanges(OfflineSettings{.opis = "Dom Be?ka"}, OfflineSettings{.opis = "Dom Bečka"})
            .empty());
}

TEST(Comparison, SettingsHighlightsAndFileChanges) {
    const OfflineSettings receiver{.obiekt = "01234567",
                                   .opis = "Gate",
                                   .kanal1 = 0,
                                   .kanal2 = 15,
                                   .kanal1to = 1,
                                   .kanal2to = 0,
                                   .rodzina = "7"};
    OfflineSettings wanted = receiver;
    wanted.obiekt = "01234999";
    wanted.kanal2 = 999;
    wanted.rodzina = "8";
    const SettingsDifferences d = compareSettings(settingsForm(receiver), settingsForm(wanted));
    EXPECT_EQ(d.numer, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(d.mode, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(d.time, (std::array<bool, 2>{false, true})) << "15 s against the hidden 1";
    EXPECT_TRUE(d.serviceCode);
    EXPECT_TRUE(d.anyBesidesServiceCode());

    OfflineSettings onlyCode = receiver;
    onlyCode.rodzina = "9";
    EXPECT_FALSE(
        compareSettings(settingsForm(receiver), settingsForm(onlyCode)).anyBesidesServiceCode());

    const auto changes = settingChanges(receiver, wanted);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].name, "obiekt");
    EXPECT_EQ(changes[1].name, "kanal2");
    EXPECT_EQ(changes[1].before, "15");
    EXPECT_EQ(changes[1].after, "999");
    EXPECT_EQ(changes[2].name, "rodzina");
}

std::string describe(const TransferStep& step) {
    return std::visit(
        [](const auto& c) -> std::string {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, receiver::DeleteTransmitter>)
                return "del" + std::to_string(c.position);
            else if constexpr (std::is_same_v<T, receiver::WriteTransmitter>)
                return "write" + std::to_string(c.position);
            else if constexpr (std::is_same_v<T, receiver::TransferSettings>)
                return "settings";
            else
                return "code" + std::to_string(c.code);
        },
        step.command);
}

TEST(TransferPlan, DeletionsFirstThenWritesThenSettings) {
    std::vector<Trecord_offline> offline = {rec(1, 11), rec(2, 20, "renamed"), rec(9, 90),
                                            rec(4, 40)};
    const std::vector<Trecord_offline> online = {rec(1, 10), rec(2, 20), rec(3, 30), rec(4, 40),
                                                 rec(5, 50)};
    Comparison c = compareWithReceiver(offline, online);
    leaveUnchanged(c.entries[4], true); // position 5 stays on the receiver

    SettingsToSend settings;
    settings.serviceCode = 77;
    const TransferPlan plan = planTransfer(c.entries, settings);
    std::string order;
    for (const TransferStep& step : plan.steps)
        order += describe(step) + ' ';
    EXPECT_EQ(order, "del1 del3 write1 write2 write9 settings code77 ");
    EXPECT_EQ(plan.progressMaximum, 12);
    EXPECT_EQ(plan.steps[1].progress, 3);
    EXPECT_EQ(plan.steps[2].progress, 7);

    const auto& write = std::get<receiver::WriteTransmitter>(plan.steps[2].command);
    EXPECT_EQ(write.serial, 11u);
    EXPECT_TRUE(write.remote);

    EXPECT_EQ(planTransfer(c.entries, std::nullopt).steps.size(), 5u);
    EXPECT_EQ(planTransfer(c.entries, SettingsToSend{}).steps.size(), 6u)
        << "a service code never read is not sent";
    EXPECT_TRUE(planTransfer({}, std::nullopt).steps.empty());
}

// Two entries at one position (an offline table may hold a position twice):
// both writes carry the first entry, whose "Nie zmieniaj" mark leaves the
// position alone, and the report says so for both.
TEST(TransferPlan, APositionHeldTwiceWritesItsFirstEntryAndFollowsItsMark) {
    std::vector<Trecord_offline> offline = {rec(9, 90, "First"), rec(4, 40, "Four"),
                                            rec(9, 91, "Second")};
    Comparison c = compareWithReceiver(offline, {});
    TransferPlan plan = planTransfer(c.entries, std::nullopt);
    ASSERT_EQ(plan.steps.size(), 3u);
    for (std::size_t i : {0u, 2u}) {
        const auto& write = std::get<receiver::WriteTransmitter>(plan.steps[i].command);
        EXPECT_EQ(write.position, 9);
        EXPECT_EQ(write.serial, 90u) << "step " << i;
        EXPECT_EQ(write.name, "First");
        EXPECT_EQ(plan.steps[i].entry, 0u);
    }
    EXPECT_EQ(plan.steps[2].progress, 6);

    ASSERT_EQ(firstAtPosition(c.entries, 9), 0u);
    EXPECT_EQ(firstAtPosition(c.entries, 5), c.entries.size());
    leaveUnchanged(c.entries[0], true);
    plan = planTransfer(c.entries, std::nullopt);
    ASSERT_EQ(plan.steps.size(), 1u);
    EXPECT_EQ(describe(plan.steps[0]), "write4");
    const StepOutcome confirmed[] = {StepOutcome::Confirmed};
    std::string text;
    for (const TransferResultRow& row : transferResults(c.entries, plan, confirmed))
        text += std::to_string(static_cast<int>(row.kind)) + row.command +
                std::to_string(row.position) + row.name + ' ';
    EXPECT_EQ(text, "1write4Four 49First 49Second ");
}

TEST(TransferPlan, SettingsFromTheEditorFields) {
    SettingsForm form;
    form.opis = "Brama";
    form.numer = {"01", "234", "567"};
    form.mode = {kHoldToRun, kMonostable};
    form.time = {"5", "25"};
    form.entry = {"3", "4"};
    const receiver::ReceiverSettings s = transferSettings(form);
    EXPECT_EQ(s.number, 1234567u);
    EXPECT_EQ(s.relay1, 999);
    EXPECT_EQ(s.relay2, 25);
    EXPECT_EQ(s.entry1, 3);
    EXPECT_EQ(s.entry2, 4);
    EXPECT_EQ(s.description, "Brama");
}

TEST(TransferPlan, ResultRowsSayWhatWasDoneAndWhatNot) {
    std::vector<Trecord_offline> offline = {rec(1, 11, "A"), rec(4, 40, "D")};
    const std::vector<Trecord_offline> online = {rec(1, 10), rec(2, 20, "B"), rec(3, 30, "C")};
    Comparison c = compareWithReceiver(offline, online);
    leaveUnchanged(c.entries[2], true);
    const TransferPlan plan = planTransfer(c.entries, SettingsToSend{{}, 0});
    // del1 del2 write1 write4 settings code
    const StepOutcome outcomes[] = {StepOutcome::Confirmed, StepOutcome::Confirmed,
                                    StepOutcome::Confirmed, StepOutcome::LinkLost,
                                    StepOutcome::NotSent,   StepOutcome::NotSent};
    const auto rows = transferResults(c.entries, plan, outcomes);
    std::string text;
    for (const TransferResultRow& row : rows)
        text += std::to_string(static_cast<int>(row.kind)) + row.command +
                std::to_string(row.position) + row.name + ' ';
    // Deleted=0 Written=1 Skipped=4 LinkLost=6 NotSent=7
    // The deletion of the replaced transmitter names the serial it removes.
    EXPECT_EQ(text, "0delete1 0delete2B 1write1A 6write4D 7settings0 7service-code0 4"
                    "3C ");
    EXPECT_EQ(rows[0].serial, 10);
    EXPECT_EQ(rows[2].serial, 11);
    EXPECT_FALSE(transferComplete(outcomes));
    const StepOutcome done[] = {StepOutcome::Confirmed, StepOutcome::Sent};
    EXPECT_TRUE(transferComplete(done));
}

} // namespace
} // namespace torvalink::offline
