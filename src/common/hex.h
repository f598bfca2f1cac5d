#pragma once

// Value of one hexadecimal digit (either case), -1 for anything else.

namespace torvalink {

constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Whether `text` (up to its terminating zero) is hexadecimal of even length:
// one pass, for the values of a large file.
inline bool isHexTextZ(const char* text) {
    static constexpr auto kIsHex = [] {
        struct Table {
            bool digit[256] = {};
        } t;
        for (int c = 0; c < 256; ++c)
            t.digit[c] = hexDigitValue(static_cast<char>(c)) >= 0;
        return t;
    }();
    const char* c = text;
    while (kIsHex.digit[static_cast<unsigned char>(*c)])
        ++c;
    return *c == '\0' && (c - text) % 2 == 0;
}

} // namespace torvalink
