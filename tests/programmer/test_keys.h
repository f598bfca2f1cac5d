#pragma once

// Key material for the programmer tests (not an installation's real values).

#include "programmer/decryption_key.h"

namespace torvalink::programmer::test {

inline CipherKeys testKeys() {
    CipherKeys k;
    k.makerKey = {0x49, 0xD9, 0x9F, 0xB7, 0x01, 0x67, 0xEC, 0x5C};
    k.receiverMasks = {0x3C, 0xA5, 0x17, 0xE2, 0x90, 0x4B, 0xD8, 0x6F};
    k.ownFormatKey = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    k.ownFormatTagA = 0x5;
    k.ownFormatTagB = 0xA;
    return k;
}

} // namespace torvalink::programmer::test
