#pragma once

// Serialises pugixml output into a std::string, so that files are written
// whole and atomically rather than with pugixml's save_file.

#include "common/utf8.h"

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace torvalink {

class XmlStringWriter : public pugi::xml_writer {
public:
    explicit XmlStringWriter(std::string& out) : m_out(out) {}
    void write(const void* data, std::size_t size) override {
        m_out.append(static_cast<const char*>(data), size);
    }

private:
    std::string& m_out;
};

// The text with every character that XML 1.0 cannot hold (control bytes other
// than tab and line feed, U+FFFE, U+FFFF, malformed UTF-8) replaced by '?',
// which is also what a receiver stores for a control byte. pugixml would write
// them as character references that other readers refuse. A carriage return
// goes too: a reader hands it back as a line feed.
inline std::string xmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = decodeUtf8At(text, i);
        const bool malformed = c == 0xFFFD && text.substr(start, i - start) != "\xEF\xBF\xBD";
        const bool refused = (c < 0x20 && c != '\t' && c != '\n') || c == 0xFFFE || c == 0xFFFF;
        if (malformed || refused)
            out += '?';
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

} // namespace torvalink
