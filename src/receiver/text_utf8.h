#pragma once

// Small UTF-8 helpers for the receiver's one-byte texts. Strings in the
// program are UTF-8; the receiver counts characters the way the original
// Windows program did, in UTF-16 code units.

#include "common/utf8.h"

#include <string>
#include <string_view>

namespace torvalink::receiver {

using torvalink::appendUtf8;

// Malformed input becomes U+FFFD, one per offending byte.
std::u32string utf8ToCodePoints(std::string_view utf8);
std::u16string utf8ToUtf16(std::string_view utf8);

std::string codePointsToUtf8(std::u32string_view text);

} // namespace torvalink::receiver
