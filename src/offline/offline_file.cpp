#include "offline/offline_file.h"

#include "common/atomic_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <pugixml.hpp>

namespace torvalink::offline {

namespace {

std::string_view localName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::size_t lineOf(std::string_view text, std::ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<std::ptrdiff_t>(
                                        offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<std::size_t>(std::count(text.begin(), end, '\n'));
}

bool parseInt(std::string_view text, std::int32_t& value) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

bool isTrue(std::string_view text) {
    return text.size() == 4 && std::equal(text.begin(), text.end(), "true", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

class Reader {
public:
    Reader(std::string_view xml, const std::string& sourceName)
        : m_xml(xml), m_source(sourceName) {}

    Result<OfflineConfiguration> read() {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed =
            doc.load_buffer(m_xml.data(), m_xml.size(), pugi::parse_default, pugi::encoding_auto);
        if (!parsed)
            return makeError(m_source + ":" + std::to_string(lineOf(m_xml, parsed.offset)) +
                             ": not a well-formed XML file: " + parsed.description());
        OfflineConfiguration config;
        for (const pugi::xml_node& child : doc.document_element().children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = localName(child);
            Status status;
            if (name == "pil")
                status = readTransmitter(child, config);
            else if (name == "set")
                status = readSettings(child, config);
            if (!status)
                return makeError(status.error());
        }
        return config;
    }

private:
    Status number(const pugi::xml_node& node, const char* child, std::int32_t& value) const {
        if (parseInt(node.child(child).text().get(), value))
            return {};
        return fail(node, std::string("<") + child + "> is not a whole number");
    }

    Status readTransmitter(const pugi::xml_node& node, OfflineConfiguration& config) const {
        Trecord_offline record;
        for (auto [child, field] :
             {std::pair{"ser", &record.serial}, std::pair{"licznik", &record.licznik},
              std::pair{"maska", &record.maska}}) {
            if (Status s = number(node, child, *field); !s)
                return s;
        }
        record.nazwa = node.child("nazwa").text().get();
        if (!parseInt(node.attribute("poz").value(), record.lp))
            return fail(node, "attribute poz is not a whole number");
        record.zabl = isTrue(node.child("blo").text().get());
        record.zdal = isTrue(node.child("zda").text().get());
        config.transmitters.push_back(std::move(record));
        return {};
    }

    Status readSettings(const pugi::xml_node& node, OfflineConfiguration& config) const {
        OfflineSettings settings;
        settings.opis = node.child("opis").text().get();
        const pugi::xml_attribute obiekt = node.attribute("obiekt");
        if (!obiekt)
            return fail(node, "attribute obiekt is missing");
        settings.obiekt = obiekt.value();
        settings.rodzina = node.child("rodzina").text().get();
        for (auto [child, field] :
             {std::pair{"kanal1to", &settings.kanal1to}, std::pair{"kanal2to", &settings.kanal2to},
              std::pair{"kanal1", &settings.kanal1}, std::pair{"kanal2", &settings.kanal2}}) {
            if (Status s = number(node, child, *field); !s)
                return s;
        }
        config.settings = std::move(settings);
        return {};
    }

    Error fail(const pugi::xml_node& node, const std::string& what) const {
        return makeError(m_source + ":" + std::to_string(lineOf(m_xml, node.offset_debug())) +
                         ": <" + node.name() + ">: " + what);
    }

    std::string_view m_xml;
    const std::string& m_source;
};

} // namespace

Result<OfflineConfiguration> parseOfflineFile(std::string_view xml, const std::string& sourceName) {
    return Reader(xml, sourceName).read();
}

Result<OfflineConfiguration> loadOfflineFile(const std::filesystem::path& path) {
    Result<std::string> bytes = readWholeFile(path);
    if (!bytes)
        return makeError(bytes.error());
    return parseOfflineFile(*bytes, displayPath(path));
}

} // namespace torvalink::offline
