#include "programmer_cli_support.h"

#include "common/hex.h"

#include <charconv>

namespace torvalink::cli {

Result<std::uint64_t> parseHexNumber(std::string_view text, std::size_t maxDigits,
                                     const std::string& what) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty() || text.size() > maxDigits)
        return makeError(what + " must be 1 to " + std::to_string(maxDigits) +
                         " hexadecimal digits");
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return makeError(what + " is not a hexadecimal number");
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

Result<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t max,
                                   const std::string& what) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || last != end || value > max)
        return makeError(what + " must be a decimal number from 0 to " + std::to_string(max));
    return value;
}

Result<std::vector<std::uint8_t>> parseHexBytes(std::string_view text, std::size_t count,
                                                const std::string& what) {
    std::vector<std::uint8_t> bytes;
    std::size_t digits = 0;
    int high = -1;
    for (const char c : text) {
        if (c == ' ')
            continue;
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return makeError(what + " holds a character that is not a hexadecimal digit");
        ++digits;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (digits != 2 * count)
        return makeError(what + " must be " + std::to_string(count) + " bytes (" +
                         std::to_string(2 * count) + " hexadecimal digits), not " +
                         std::to_string(digits) + " digits");
    return bytes;
}

} // namespace torvalink::cli
