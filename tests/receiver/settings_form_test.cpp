/*
 * Checks the pure conversions behind the settings editor. These are relay mode and time to the
 * stored relay value and back, and received settings clamped into the editors' ranges. They also
 * cover the receiver number as fields of two, three and three digits, and the SettingsForm to
 * ReceiverSettings round trip.
 */
#include "receiver/settings_form.h"

#include <gtest/gtest.h>

namespace torvalink::receiver {
namespace {

// Every editor goes from mode list and time field to the stored value and back.
TEST(SettingsForm, RelayModesAndValues) {
    const struct {
        int mode;
        std::int32_t seconds;
        std::uint16_t value;
        RelayChoice back;
    } cases[] = {
        {kBistable, 40, 0, {kBistable, 1}},
        {kHoldToRun, 40, 999, {kHoldToRun, 1}},
        {kMonostable, 15, 15, {kMonostable, 15}},
        {kMonostable, 998, 998, {kMonostable, 998}},
        {-1, 7, 7, {kMonostable, 7}}, // no selection: the time
    };
    // Bistable stores 0 and hold-to-run stores 999 whatever the time. Read back, both show time 1,
    // and any other value is a monostable time.
    for (const auto& c : cases) {
        EXPECT_EQ(relayValue(c.mode, c.seconds), c.value) << c.mode << " " << c.seconds;
        const RelayChoice back = relayChoice(c.value);
        EXPECT_EQ(back.modeIndex, c.back.modeIndex) << c.value;
        EXPECT_EQ(back.seconds, c.back.seconds) << c.value;
    }
    // A file may hold anything: the time field shows what it can take.
    EXPECT_EQ(relayChoice(5000).seconds, 998);
    EXPECT_EQ(relayChoice(-3).seconds, 1);

    ReceiverSettings received;
    received.relay1 = 1000;
    received.relay2 = 999;
    received.entry1 = 100;
    received.entry2 = 99;
    // Relay 999 is kept because it is the hold-to-run value, while 1000 drops to 998; entries are
    // capped at 99.
    const ReceiverSettings shown = settingsWithinRange(received);
    EXPECT_EQ(shown.relay1, 998);
    EXPECT_EQ(shown.relay2, 999);
    EXPECT_EQ(shown.entry1, 99);
    EXPECT_EQ(shown.entry2, 99);
}

TEST(SettingsForm, ReceiverNumberFields) {
    const struct {
        std::uint32_t number;
        NumberFields fields;
    } received[] = {
        {1234567, {"01", "234", "567"}},
        {0, {"00", "000", "000"}},
        {99999999, {"99", "999", "999"}},
        {123456789, {"23", "456", "789"}}, // past eight digits: the low ones
    };
    for (const auto& c : received) {
        EXPECT_EQ(numberFields(c.number), c.fields) << c.number;
        // Past eight digits only the low eight are kept, so fields and number agree modulo
        // 100000000.
        EXPECT_EQ(numberOfFields(c.fields), c.number % 100000000u);
    }

    const struct {
        NumberFields typed;
        std::optional<std::uint32_t> number;
        NumberFields padded;
        bool complete;
    } typed[] = {
        {{"01", "234", "567"}, 1234567u, {"01", "234", "567"}, true},
        {{"1", "2", "3"}, 1002003u, {"01", "002", "003"}, false},
        {{"1", "2", ""}, std::nullopt, {"01", "002", "000"}, false},
        {{"01", "2x4", "567"}, std::nullopt, {"01", "2x4", "567"}, false}, // filled from a file
        {{"01", "234", "5678"}, std::nullopt, {"01", "234", "5678"}, false},
        {{"12", "345", "67 "}, std::nullopt, {"12", "345", "67 "}, false},
    };
    // Digit-only fields are zero-padded on the left and give a number, but count as complete only
    // at full width. An empty field pads to zeros yet gives no number. A non-digit, an overlong
    // field or a space gives no number and is left as typed.
    for (const auto& c : typed) {
        EXPECT_EQ(numberOfFields(c.typed), c.number) << joinNumberFields(c.typed);
        EXPECT_EQ(padNumberFields(c.typed), c.padded) << joinNumberFields(c.typed);
        EXPECT_EQ(numberFieldsComplete(c.typed), c.complete) << joinNumberFields(c.typed);
    }

    EXPECT_EQ(splitReceiverNumber("01234567"), (NumberFields{"01", "234", "567"}));
    // Split by position, so a short string leaves the later fields short or empty.
    EXPECT_EQ(splitReceiverNumber("0123"), (NumberFields{"01", "23", ""}));
    EXPECT_EQ(fieldNumber("998"), 998u);
    EXPECT_EQ(fieldNumber(""), 0u);
    // Any non-digit makes fieldNumber return 0, as an empty string does.
    EXPECT_EQ(fieldNumber("12a"), 0u);
}

// The online panel shows what the receiver holds and sends back what it shows.
TEST(SettingsForm, ReceivedSettingsRoundTrip) {
    ReceiverSettings received;
    received.number = 1234567;
    received.relay1 = 15;
    received.relay2 = 999;
    received.entry1 = 3;
    received.entry2 = 0;
    received.description = "Brama";
    // Relay 2 of 999 shows as hold-to-run with time "1", and converting back restores 999.
    const SettingsForm form = settingsForm(received);
    EXPECT_EQ(form.numer, (NumberFields{"01", "234", "567"}));
    EXPECT_EQ(form.mode, (std::array<int, 2>{kMonostable, kHoldToRun}));
    EXPECT_EQ(form.time, (std::array<std::string, 2>{"15", "1"}));
    EXPECT_EQ(form.entry, (std::array<std::string, 2>{"3", "0"}));
    EXPECT_EQ(receiverSettings(form), received);

    SettingsForm typed = form;
    typed.numer[2] = "";
    // One empty number field makes the whole form unconvertible.
    EXPECT_EQ(receiverSettings(typed), std::nullopt);
}

} // namespace
} // namespace torvalink::receiver
