#pragma once

// Scrambling of the receiver database's values: a keyed, reversible byte
// transformation written as two upper-case hexadecimal digits per byte.
//
// Each output byte depends on the plain byte, the key byte, its position and
// the previous output byte, so equal plain bytes do not give equal output and
// two scrambled texts cannot be XORed against each other to cancel the key.
// It hides values from a casual reader; it is not encryption.

#include <string>
#include <string_view>

namespace torvalink {

// Scrambles `plain` (any bytes, 0 included) under `key`. The result has exactly
// two hexadecimal digits per byte of `plain`; the empty text gives the empty
// text. Callers always pass a key of at least one byte; an empty key is
// treated as the one-byte key "\0" (no crash, still reversible).
std::string koduj(std::string_view plain, std::string_view key);

// Inverse of koduj under the same key. Digits may be upper or lower case; an
// odd trailing digit is ignored; conversion stops at the first pair that is not
// two hexadecimal digits, so only the bytes before it are returned.
std::string dekoduj(std::string_view hex, std::string_view key);

} // namespace torvalink
