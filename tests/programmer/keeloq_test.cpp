#include "programmer/cipher_buffers.h"
#include "programmer/keeloq.h"
#include "programmer/test_keys.h"

#include <gtest/gtest.h>
#include <random>

namespace torvalink::programmer {
namespace {

struct Vector {
    std::uint64_t key;
    std::uint32_t plain;
    std::uint32_t cipher;
};

// Published KeeLoq test vectors.
constexpr Vector kVectors[] = {
    {0x5CEC6701B79FD949ull, 0xF741E2DBu, 0xE44F4CDFu},
    {0x5CEC6701B79FD949ull, 0x0CA69B92u, 0xA6AC0EA2u},
    {0xBEEFDEADBEEFDEADull, 0x2000C022u, 0x054C90C2u},
};

TEST(KeeLoq, MatchesPublishedVectors) {
    for (const Vector& v : kVectors) {
        EXPECT_EQ(keeloqEncrypt(v.plain, v.key), v.cipher) << std::hex << v.plain;
        EXPECT_EQ(keeloqDecrypt(v.cipher, v.key), v.plain) << std::hex << v.cipher;
    }
}

TEST(KeeLoq, DecryptInvertsEncryptForRandomKeysAndBlocks) {
    std::mt19937_64 rng(20110101);
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t key = rng();
        const auto block = static_cast<std::uint32_t>(rng());
        const std::uint32_t cipher = keeloqEncrypt(block, key);
        ASSERT_EQ(keeloqDecrypt(cipher, key), block) << std::hex << key << " " << block;
        ASSERT_EQ(keeloqEncrypt(keeloqDecrypt(block, key), key), block);
    }
}

TEST(KeeLoq, ByteFormsAreLeastSignificantByteFirst) {
    EXPECT_EQ(keyFromBytes({0x49, 0xD9, 0x9F, 0xB7, 0x01, 0x67, 0xEC, 0x5C}),
              0x5CEC6701B79FD949ull);
    EXPECT_EQ(keyToBytes(0x0102030405060708ull), (Key64{8, 7, 6, 5, 4, 3, 2, 1}));

    BlockBytes block{0xDB, 0xE2, 0x41, 0xF7};
    EXPECT_EQ(blockFromBytes(block), 0xF741E2DBu);
    keeloqEncryptInPlace(block, keyToBytes(kVectors[0].key));
    EXPECT_EQ(block, (BlockBytes{0xDF, 0x4C, 0x4F, 0xE4}));
}

TEST(CipherBuffers, DecryptWorksOnTheCodeBufferInPlaceAndLeavesTheRestAlone) {
    CipherBuffers buffers(test::testKeys()); // maker key = the first vector's key
    buffers.WprowadzDecryptionKey(0, false, 0);
    buffers.codeBuffer() = {0xDF, 0x4C, 0x4F, 0xE4, 0x10, 0x20, 0x30, 0x40, 0x50};
    buffers.Decrypt();
    EXPECT_EQ(buffers.codeBuffer(),
              (ReceivedCodeBytes{0xDB, 0xE2, 0x41, 0xF7, 0x10, 0x20, 0x30, 0x40, 0x50}));

    // DecryptVelmora runs on the working block only.
    buffers.workingBlock() = {0xDF, 0x4C, 0x4F, 0xE4};
    buffers.codeBuffer()[0] = 0x77;
    buffers.DecryptVelmora();
    EXPECT_EQ(buffers.workingBlock(), (BlockBytes{0xDB, 0xE2, 0x41, 0xF7}));
    EXPECT_EQ(buffers.codeBuffer()[0], 0x77);
}

} // namespace
} // namespace torvalink::programmer
