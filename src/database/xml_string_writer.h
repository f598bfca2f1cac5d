#pragma once

// Serialises pugixml output into a std::string, so that files are written
// whole and atomically rather than with pugixml's save_file.

#include <pugixml.hpp>
#include <string>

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

} // namespace torvalink
