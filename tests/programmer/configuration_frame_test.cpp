#include "programmer/configuration_frame.h"
#include "programmer/keeloq.h"

#include <gtest/gtest.h>

namespace torvalink::programmer {
namespace {

const std::array<Key64, 2> kKeys = {Key64{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
                                    Key64{0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5, 0x96, 0x87}};

// What a receiver of the page's model finds in the enciphered block.
BlockBytes decipheredBlock(const ConfigFrame& frame, ConfigPage page) {
    BlockBytes block{frame[0], frame[1], frame[2], frame[3]};
    blockToBytes(
        keeloqDecrypt(blockFromBytes(block), keyFromBytes(kKeys[static_cast<std::size_t>(page)])),
        block);
    return block;
}

ConfigurationSettings firstPage() {
    ConfigurationSettings s;
    s.pin = 1234; // "001234"
    s.entry1 = 7;
    s.entry2 = 99;
    s.receiver = 12345678;
    s.mode1 = 999;
    s.mode2 = 300;
    return s;
}

TEST(ConfigurationFrame, StepsCarryTheirParametersInClearAndEnciphered) {
    struct Case {
        const char* what;
        ConfigurationSettings settings;
        int step;
        ConfigParameters p;
    };
    ConfigurationSettings second = firstPage();
    second.page = ConfigPage::Second;
    const Case cases[] = {
        {"PIN bytes least significant first, entries",
         firstPage(),
         1,
         {0xD2, 0x04, 0x00, 1, 7, 99}},
        {"receiver 12345678", firstPage(), 2, {0x4E, 0x61, 0x00, 2, 0xBC, 0x00}},
        {"mode 999 and 300", firstPage(), 3, {0xE7, 0x03, 0x00, 3, 0x2C, 0x01}},
        {"second page: no PIN, still the first page's entries", second, 1, {0, 0, 0, 1, 7, 99}},
        {"second page: receiver", second, 2, {0x4E, 0x61, 0x00, 2, 0xBC, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConfigParameters p = configParameters(c.settings, c.step);
        EXPECT_EQ(p, c.p);
        const ConfigFrame frame = configurationFrames(c.settings, kKeys)[c.step - 1];
        EXPECT_EQ(frame[4], p[0]);
        EXPECT_EQ(frame[5], p[1]);
        EXPECT_EQ(frame[6], p[2]);
        EXPECT_EQ(frame[7], p[3]);
        EXPECT_EQ(frame[8], 2);
        const BlockBytes expected{p[4], p[5], p[0], static_cast<std::uint8_t>(p[1] & 3)};
        EXPECT_EQ(decipheredBlock(frame, c.settings.page), expected);
        // The other model's key does not give the block back.
        const ConfigPage other =
            c.settings.page == ConfigPage::First ? ConfigPage::Second : ConfigPage::First;
        EXPECT_NE(decipheredBlock(frame, other), expected);
    }
}

TEST(ConfigurationFrame, ModeHighByteIsCutToTwoBitsInsideTheBlock) {
    const ConfigFrame frame = configurationFrames(firstPage(), kKeys)[2];
    EXPECT_EQ(decipheredBlock(frame, ConfigPage::First)[3], 3);
    // A PIN whose byte 1 has high bits: they travel in clear only.
    ConfigurationSettings s = firstPage();
    s.pin = 999999; // 0x0F423F: byte 1 = 0x42
    const ConfigFrame pinFrame = configurationFrames(s, kKeys)[0];
    EXPECT_EQ(pinFrame[5], 0x42);
    EXPECT_EQ(decipheredBlock(pinFrame, ConfigPage::First)[3], 0x02);
}

TEST(ConfigurationFrame, DecodingFindsThePageAndTheValues) {
    ConfigurationSettings s = firstPage();
    for (const ConfigPage page : {ConfigPage::First, ConfigPage::Second}) {
        s.page = page;
        const auto frames = configurationFrames(s, kKeys);
        for (int step = 1; step <= kConfigSteps; ++step) {
            const auto d = decodeConfigFrame(frames[step - 1], kKeys);
            ASSERT_TRUE(d) << step;
            EXPECT_EQ(d->page, page);
            EXPECT_EQ(d->step, step);
        }
        const auto step1 = decodeConfigFrame(frames[0], kKeys);
        EXPECT_EQ(step1->pin(), page == ConfigPage::First ? 1234u : 0u);
        EXPECT_EQ(step1->entry1(), 7);
        EXPECT_EQ(step1->entry2(), 99);
        EXPECT_EQ(decodeConfigFrame(frames[1], kKeys)->receiver(), 12345678u);
        EXPECT_EQ(decodeConfigFrame(frames[2], kKeys)->mode1(), 999);
        EXPECT_EQ(decodeConfigFrame(frames[2], kKeys)->mode2(), 300);
    }
    ConfigFrame tampered = configurationFrames(s, kKeys)[1];
    tampered[4] ^= 0x01; // the clear P0 no longer matches the enciphered one
    EXPECT_FALSE(decodeConfigFrame(tampered, kKeys));
    ConfigFrame wrongTag = configurationFrames(s, kKeys)[1];
    wrongTag[8] = 1;
    EXPECT_FALSE(decodeConfigFrame(wrongTag, kKeys));
}

TEST(ConfigurationFrame, PinAndReceiverTextsNeedTheirExactDigits) {
    EXPECT_EQ(parsePin("001234"), 1234u);
    EXPECT_EQ(parsePin("000000"), 0u);
    EXPECT_EQ(parsePin("999999"), 999999u);
    EXPECT_EQ(parseReceiverNumber("00000000"), 0u);
    EXPECT_EQ(parseReceiverNumber("99999999"), 99999999u);
    for (const char* bad : {"", "12345", "1234567", "12345a", " 12345", "-12345"})
        EXPECT_FALSE(parsePin(bad)) << bad;
    for (const char* bad : {"1234567", "123456789", "1234567x", "+1234567"})
        EXPECT_FALSE(parseReceiverNumber(bad)) << bad;
}

} // namespace
} // namespace torvalink::programmer
