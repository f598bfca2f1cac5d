#include "receiver/display_panel.h"

#include "receiver/display_text.h"
#include "receiver/text_utf8.h"

#include <algorithm>

namespace torvalink::receiver {

namespace {

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

} // namespace

DisplayReading readDisplay(std::span<const std::uint8_t> displayBytes, bool english) {
    DisplayReading reading;
    std::string text = decode_display(displayBytes, english);
    const std::u32string characters = utf8ToCodePoints(text);
    if (characters.size() == 4 &&
        std::all_of(characters.begin(), characters.begin() + 3, isDigit)) {
        const auto digit = [&](std::size_t i) { return static_cast<int>(characters[i] - U'0'); };
        reading.entryPosition =
            static_cast<std::uint16_t>(digit(0) * 100 + digit(1) * 10 + digit(2));
        reading.relay = relay_of_display(text);
        text = codePointsToUtf8(characters.substr(0, 3)) + (english ? ", relay: " : ", kanał: ") +
               reading.relay;
    }
    if (utf8ToCodePoints(text).size() > 3)
        text.insert(0, kDisplayLead, ' ');
    reading.text = std::move(text);
    return reading;
}

void DisplayScroller::show(const std::string& text) {
    m_text = utf8ToCodePoints(text);
}

std::string DisplayScroller::tick() {
    std::string caption = codePointsToUtf8(m_text);
    if (m_text.size() > kDisplayLead)
        std::rotate(m_text.begin(), m_text.begin() + 1, m_text.end());
    return caption;
}

} // namespace torvalink::receiver
