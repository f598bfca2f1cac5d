#include "programmer/cipher_buffers.h"
#include "programmer/test_keys.h"

#include <gtest/gtest.h>

namespace torvalink::programmer {
namespace {

Key64 workingKeyFor(std::uint8_t rodzaj, bool kodowanie, std::int64_t number) {
    CipherBuffers buffers(test::testKeys());
    buffers.WprowadzDecryptionKey(rodzaj, kodowanie, number);
    return buffers.workingKey();
}

TEST(DecryptionKey, ReceiverKeyRepeatsTheNumberUnderEachMaskByte) {
    const Key64& m = test::testKeys().receiverMasks;
    // 12345678 = 0x00BC614E
    const Key64 expected{
        static_cast<std::uint8_t>(0x4E ^ m[0]), static_cast<std::uint8_t>(0x61 ^ m[1]),
        static_cast<std::uint8_t>(0xBC ^ m[2]), static_cast<std::uint8_t>(0x00 ^ m[3]),
        static_cast<std::uint8_t>(0x4E ^ m[4]), static_cast<std::uint8_t>(0x61 ^ m[5]),
        static_cast<std::uint8_t>(0xBC ^ m[6]), static_cast<std::uint8_t>(0x00 ^ m[7])};
    EXPECT_EQ(workingKeyFor(1, false, 12345678), expected);
}

TEST(DecryptionKey, ReceiverNumbersAreClampedToEightDigits) {
    struct Case {
        std::int64_t number;
        std::int64_t sameAs;
    };
    const Case cases[] = {
        {-1, 0},
        {-2147483648LL, 0},
        {100000000, 99999999},
        {2147483647, 99999999},
        {99999999, 99999999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workingKeyFor(1, false, c.number),
                  receiverKeySource(c.sameAs, test::testKeys().receiverMasks))
            << c.number;
    EXPECT_NE(workingKeyFor(1, false, 0), workingKeyFor(1, false, 99999999));
    EXPECT_NE(workingKeyFor(1, false, 99999998), workingKeyFor(1, false, 99999999));
}

TEST(DecryptionKey, MakerKeyIgnoresTheNumber) {
    EXPECT_EQ(workingKeyFor(0, false, 12345678), test::testKeys().makerKey);
    EXPECT_EQ(workingKeyFor(0, false, 12345678), workingKeyFor(0, false, -1));
}

TEST(DecryptionKey, CodingLayoutRotatesByTwoBytes) {
    for (const std::uint8_t rodzaj : {0, 1}) {
        CipherBuffers plain(test::testKeys());
        plain.WprowadzDecryptionKey(rodzaj, false, 4711);
        EXPECT_EQ(plain.workingKey(), plain.keySource());

        CipherBuffers coded(test::testKeys());
        coded.WprowadzDecryptionKey(rodzaj, true, 4711);
        const Key64& s = coded.keySource();
        EXPECT_EQ(s, plain.keySource());
        EXPECT_EQ(coded.workingKey(), (Key64{s[6], s[7], s[0], s[1], s[2], s[3], s[4], s[5]}));
    }
}

TEST(DecryptionKey, OdkodujDKeyRecoversTheReceiverNumberFromARecordKey) {
    const std::int64_t numbers[] = {0,        1,        255,      256,      65535,    65536,
                                    12345678, 16777215, 16777216, 87654321, 99999998, 99999999};
    for (const std::int64_t n : numbers) {
        CipherBuffers writer(test::testKeys());
        writer.WprowadzDecryptionKey(1, true, n);
        CipherBuffers reader(test::testKeys());
        EXPECT_EQ(reader.odkodujDKey(writer.workingKey()), static_cast<std::uint32_t>(n)) << n;
        EXPECT_EQ(reader.keySource(), writer.keySource()) << n;
    }
}

TEST(DecryptionKey, OdkodujDKeyIgnoresTheSecondHalfOfTheKey) {
    CipherBuffers writer(test::testKeys());
    writer.WprowadzDecryptionKey(1, true, 31415926);
    Key64 recordKey = writer.workingKey();
    recordKey[0] ^= 0xFF; // S6
    recordKey[7] ^= 0x01; // S5
    EXPECT_EQ(CipherBuffers(test::testKeys()).odkodujDKey(recordKey), 31415926u);
}

} // namespace
} // namespace torvalink::programmer
