#include "receiver/text_utf8.h"

#include <cstdint>

namespace torvalink::receiver {

std::u32string utf8ToCodePoints(std::string_view in) {
    std::u32string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();)
        out += decodeUtf8At(in, i);
    return out;
}

std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    for (char32_t cp : utf8ToCodePoints(in)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string codePointsToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        appendUtf8(out, cp);
    return out;
}

} // namespace torvalink::receiver
