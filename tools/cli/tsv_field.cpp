#include "tsv_field.h"

#include "common/utf8.h"

#include <cstdio>

namespace torvalink::cli {

namespace {

void appendCode(std::string& out, const char* format, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

} // namespace

std::string tsvField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = decodeUtf8At(text, i);
        const std::string_view bytes = text.substr(start, i - start);
        switch (c) {
        case '\t':
            out += "\\t";
            // decodeUtf8At has already advanced i, so continue moves straight to the next
            // character.
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        default:
            break;
        }
        // An invalid byte decodes as U+FFFD, but its bytes differ from that code point's own
        // encoding, so only its first byte is shown as \xNN; a real U+FFFD in the text is copied
        // unchanged.
        if (c < 0x20 || c == 0x7F || (c == 0xFFFD && bytes != "\xEF\xBF\xBD"))
            appendCode(out, "\\x%02x", static_cast<unsigned char>(bytes.front()));
        else if (c >= 0x80 && c <= 0x9F)
            appendCode(out, "\\u%04x", static_cast<unsigned>(c));
        else
            out += bytes;
    }
    return out;
}

} // namespace torvalink::cli
