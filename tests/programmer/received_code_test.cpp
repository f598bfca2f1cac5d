#include "programmer/cipher_buffers.h"
#include "programmer/received_code.h"
#include "programmer/test_keys.h"

#include <gtest/gtest.h>
#include <vector>

namespace torvalink::programmer {
namespace {

TEST(ReceivedCode, FieldsComeFromTheDocumentedBytes) {
    const ReceivedCode code{{0x01, 0x02, 0x03, 0x04, 0x56, 0x34, 0x12, 0x4B, 0xEE}};
    EXPECT_EQ(code.hoppingBlock(), 0x04030201u);
    EXPECT_EQ(code.serialNumber(), 0xB123456u);
    EXPECT_EQ(code.buttons(), 4);
    EXPECT_EQ(code.checkByte(), 0x56 ^ 0x34 ^ 0x12 ^ 0x0B);
    EXPECT_EQ(code.remoteSerialNumber(), 0x23456u);
    EXPECT_EQ(code.assignmentCode(), 0xB1); // ((b7 * 16) + (b6 div 16)) and 0xFF
    EXPECT_EQ(code.remotePosition(), 0x456);
}

TEST(ReceivedCode, OnlyNineBytesMakeACode) {
    for (const std::size_t size : {0, 1, 8, 10, 64}) {
        const std::vector<std::uint8_t> bytes(size, 0x5A);
        const auto code = ReceivedCode::fromBytes(bytes);
        ASSERT_FALSE(code) << size;
        EXPECT_NE(code.error().find("9 bytes"), std::string::npos) << code.error();
    }
    const std::vector<std::uint8_t> nine{1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(ReceivedCode::fromBytes(nine));
    EXPECT_EQ(ReceivedCode::fromBytes(nine)->bytes[8], 9);
}

TEST(ReceivedCode, HoppingFieldsRoundTrip) {
    const HoppingFields f = HoppingFields::fromBlock(0x83A51234u);
    EXPECT_EQ(f.counter, 0x1234);
    EXPECT_EQ(f.check, 0xA5);
    EXPECT_EQ(f.kind, 3);
    EXPECT_EQ(f.buttons, 8);
    EXPECT_EQ(f.toBlock(), 0x83A51234u);
}

TEST(ReceivedCode, KlawiszeIsTheHighNibbleInHex) {
    const std::pair<std::uint8_t, const char*> cases[] = {{0x4B, "4"}, {0xC0, "C"}, {0x10, "1"},
                                                          {0x8F, "8"}, {0x0F, "0"}, {0xFF, "F"}};
    for (const auto& [dana, text] : cases)
        EXPECT_EQ(Klawisze(dana), text) << int{dana};
}

// A code as a transmitter under the maker key sends it.
ReceivedCode makerKeyCode(std::uint8_t kind, std::uint8_t buttons) {
    ReceivedCode code{
        {0, 0, 0, 0, 0x21, 0x43, 0x65, static_cast<std::uint8_t>(buttons << 4 | 0x7), 0}};
    const HoppingFields plain{0x0102, code.checkByte(), kind, buttons};
    const std::uint32_t cipher =
        keeloqEncrypt(plain.toBlock(), keyFromBytes(test::testKeys().makerKey));
    blockToBytes(cipher, std::span<std::uint8_t, 4>(code.bytes.data(), 4));
    return code;
}

bool validUnderMakerKey(const ReceivedCode& code) {
    CipherBuffers buffers(test::testKeys());
    buffers.WprowadzDecryptionKey(0, false, 0);
    buffers.codeBuffer() = code.bytes;
    buffers.Decrypt();
    return isValidFor(HoppingFields::fromBlock(ReceivedCode{buffers.codeBuffer()}.hoppingBlock()),
                      code);
}

TEST(ReceivedCode, FlippingAnySerialOrButtonBitInvalidatesTheCode) {
    const ReceivedCode valid = makerKeyCode(0, 2);
    ASSERT_TRUE(validUnderMakerKey(valid));
    for (std::size_t byte = 4; byte <= 7; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            ReceivedCode flipped = valid;
            flipped.bytes[byte] ^= static_cast<std::uint8_t>(1u << bit);
            EXPECT_FALSE(validUnderMakerKey(flipped)) << "b" << byte << " bit " << bit;
        }
    }
    // b8 carries status bits that take no part.
    ReceivedCode status = valid;
    status.bytes[8] = 0xFF;
    EXPECT_TRUE(validUnderMakerKey(status));
}

} // namespace
} // namespace torvalink::programmer
