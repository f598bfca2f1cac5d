/*
 * Reads and writes the offline configuration as XML. Writing builds a pugixml document with a
 * <history> root, one <pil> per transmitter and an optional <set>, and writes it as raw UTF-8; a
 * save on disk goes through an atomic write. Reading parses the whole buffer first, then Reader
 * walks the root's element children and checks each field of a <pil> or <set> against its range.
 * The first failure ends the read with a message naming the source, line and element, so no
 * partial configuration is ever returned. Other elements are ignored, and names are matched
 * without their namespace prefix.
 */
#include "offline/offline_file.h"

#include "common/atomic_file.h"
#include "database/receiver_edits.h"
#include "database/xml_string_writer.h"
#include "receiver/receiver_protocol.h"
#include "receiver/text_utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>
#include <tuple>

namespace torvalink::offline {

namespace {

std::string_view localName(const pugi::xml_node& node) {
    // For "a:pil" this gives "pil"; a name without a colon is returned whole.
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
    // Leading whitespace and one '+' are skipped because from_chars accepts neither. Trailing
    // characters fail the end check, so "12 " is rejected while " +12" gives 12; values outside
    // int32 fail through ec.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// A value is all of an element's text, even when a comment splits it.
std::string allText(const pugi::xml_node& node) {
    // Only direct text and CDATA children are joined, so text inside nested elements is left out.
    // A missing element has no children and gives an empty string.
    std::string text;
    for (const pugi::xml_node& part : node.children())
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
            text += part.value();
    return text;
}

bool isTrue(std::string_view text) {
    // Matched without regard to case, so "TRUE" and "True" are true; anything else, an empty or
    // missing value included, is false.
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
        // The encoding is detected from the buffer, and the parse result's offset gives the line
        // reported for a broken file.
        const pugi::xml_parse_result parsed =
            doc.load_buffer(m_xml.data(), m_xml.size(), pugi::parse_default, pugi::encoding_auto);
        if (!parsed)
            return makeError(m_source + ":" + std::to_string(lineOf(m_xml, parsed.offset)) +
                             ": not a well-formed XML file: " + parsed.description());
        OfflineConfiguration config;
        // The root's name is not checked; non-element children such as comments are skipped.
        for (const pugi::xml_node& child : doc.document_element().children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = localName(child);
            // A default Status is success, so an element other than <pil> or <set> passes the
            // check below without effect.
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
    // A whole number within min..max, the text of `child`.
    Status number(const pugi::xml_node& node, const char* child, std::int32_t& value,
                  std::int32_t min, std::int32_t max) const {
        // A missing child gives empty text and the "not a whole number" message; fail then reports
        // the parent's line.
        const pugi::xml_node element = node.child(child);
        const std::string what = std::string("<") + child + ">";
        if (!parseInt(allText(element), value))
            return fail(node, element, what + " is not a whole number");
        return within(node, element, what, value, min, max);
    }

    Status within(const pugi::xml_node& node, const pugi::xml_node& at, const std::string& what,
                  std::int32_t value, std::int32_t min, std::int32_t max) const {
        // Both bounds are inclusive.
        if (value >= min && value <= max)
            return {};
        return fail(node, at,
                    what + " " + std::to_string(value) + " is not within " + std::to_string(min) +
                        ".." + std::to_string(max));
    }

    // Counted as the receiver counts: one byte per UTF-16 unit.
    Status text(const pugi::xml_node& node, const char* child, std::size_t length,
                std::string& value) const {
        const pugi::xml_node element = node.child(child);
        value = allText(element);
        // A character outside the Basic Multilingual Plane takes two UTF-16 units and so counts
        // twice against the length.
        if (receiver::utf8ToUtf16(value).size() <= length)
            return {};
        return fail(
            node, element,
            std::string("<") + child +
                "> is too long for the receiver, characters at most: " + std::to_string(length));
    }

    Status readTransmitter(const pugi::xml_node& node, OfflineConfiguration& config) const {
        // Checked before anything else is read, so the table can hold at most kMaxOfflinePosition
        // records.
        if (config.transmitters.size() >= static_cast<std::size_t>(kMaxOfflinePosition))
            return fail(node, node,
                        "too many transmitters for a receiver's table, at most: " +
                            std::to_string(kMaxOfflinePosition));
        Trecord_offline record;
        if (!parseInt(node.attribute("poz").value(), record.lp))
            return fail(node, node, "attribute poz is not a whole number");
        if (Status s = within(node, node, "attribute poz", record.lp, 1, kMaxOfflinePosition); !s)
            return s;
        for (const auto& [child, field, min, max] :
             {std::tuple{"ser", &record.serial, 0, kMaxSerial},
              std::tuple{"licznik", &record.licznik, 0, kMaxCounter},
              std::tuple{"maska", &record.maska, INT32_MIN, INT32_MAX}}) {
            if (Status s = number(node, child, *field, min, max); !s)
                return s;
        }
        if (Status s = text(node, "nazwa", receiver::kNameLength, record.nazwa); !s)
            return s;
        // A missing <blo> or <zda> reads as false.
        record.zabl = isTrue(allText(node.child("blo")));
        record.zdal = isTrue(allText(node.child("zda")));
        config.transmitters.push_back(std::move(record));
        return {};
    }

    Status readSettings(const pugi::xml_node& node, OfflineConfiguration& config) const {
        OfflineSettings settings;
        const pugi::xml_attribute obiekt = node.attribute("obiekt");
        if (!obiekt)
            return fail(node, node, "attribute obiekt is missing");
        settings.obiekt = obiekt.value();
        // The number names the receiver's history folder and the proposed file name.
        if (!isReceiverNumber(settings.obiekt))
            return fail(node, node,
                        "attribute obiekt \"" + settings.obiekt +
                            "\": a receiver number has exactly eight digits");
        if (Status s = text(node, "opis", receiver::kDescriptionLength, settings.opis); !s)
            return s;
        settings.rodzina = allText(node.child("rodzina"));
        // An empty <rodzina> is accepted; files saved as SaveKind::Online never write one.
        if (!settings.rodzina.empty() && !isServiceCodeText(settings.rodzina))
            return fail(node, node.child("rodzina"),
                        "<rodzina> \"" + settings.rodzina +
                            "\": a service code has one to eight digits, at most " +
                            std::to_string(kMaxServiceCode));
        for (const auto& [child, field, max] :
             {std::tuple{"kanal1to", &settings.kanal1to, kMaxEntryNumber},
              std::tuple{"kanal2to", &settings.kanal2to, kMaxEntryNumber},
              std::tuple{"kanal1", &settings.kanal1, kMaxRelayValue},
              std::tuple{"kanal2", &settings.kanal2, kMaxRelayValue}}) {
            if (Status s = number(node, child, *field, 0, max); !s)
                return s;
        }
        // When a file holds more than one <set>, the last one read replaces the earlier ones.
        config.settings = std::move(settings);
        return {};
    }

    // The line of `at` (a child, or the element itself when the child is missing).
    Error fail(const pugi::xml_node& node, const pugi::xml_node& at,
               const std::string& what) const {
        const pugi::xml_node line = at ? at : node;
        // The line comes from the node's offset in the buffer that was parsed, so it matches the
        // file's own lines.
        return makeError(m_source + ":" + std::to_string(lineOf(m_xml, line.offset_debug())) +
                         ": <" + node.name() + ">: " + what);
    }

    std::string_view m_xml;
    // Held by reference, which is enough because a Reader lives only within parseOfflineFile's
    // call.
    const std::string& m_source;
};

void appendText(pugi::xml_node& parent, const char* name, const std::string& text) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(xmlText(text).c_str());
}

void appendNumber(pugi::xml_node& parent, const char* name, std::int32_t value) {
    appendText(parent, name, std::to_string(value));
}

const char* trueFalse(bool value) {
    // Written with a capital letter; isTrue reads either case.
    return value ? "True" : "False";
}

} // namespace

bool isServiceCodeText(std::string_view text) {
    std::uint32_t value = 0;
    // from_chars into an unsigned value rejects signs and spaces. Empty text fails explicitly, as
    // do texts longer than kServiceCodeDigits, text with trailing characters and values above
    // kMaxServiceCode.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && text.size() <= kServiceCodeDigits && ec == std::errc{} &&
           end == text.data() + text.size() && value <= kMaxServiceCode;
}

std::string offlineFileText(const OfflineConfiguration& config, SaveKind kind) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("history");
    // The reader finds children by name, so the order written here is not required when reading.
    for (const Trecord_offline& t : config.transmitters) {
        pugi::xml_node pil = root.append_child("pil");
        pil.append_attribute("poz") = std::to_string(t.lp).c_str();
        appendNumber(pil, "ser", t.serial);
        appendText(pil, "nazwa", t.nazwa);
        appendText(pil, "blo", trueFalse(t.zabl));
        appendText(pil, "zda", trueFalse(t.zdal));
        appendNumber(pil, "licznik", t.licznik);
        appendNumber(pil, "maska", t.maska);
    }
    if (const auto& settings = config.settings) {
        pugi::xml_node set = root.append_child("set");
        set.append_attribute("obiekt") = xmlText(settings->obiekt).c_str();
        appendText(set, "opis", settings->opis);
        appendNumber(set, "kanal1", settings->kanal1);
        appendNumber(set, "kanal2", settings->kanal2);
        appendNumber(set, "kanal1to", settings->kanal1to);
        appendNumber(set, "kanal2to", settings->kanal2to);
        // <rodzina> is written only for SaveKind::Offline.
        if (kind == SaveKind::Offline)
            appendText(set, "rodzina", settings->rodzina);
    }
    std::string out;
    XmlStringWriter writer(out);
    // Raw format without indentation; the same configuration always gives the same text, which the
    // editor's unsaved-work comparison relies on.
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

Status saveOfflineFile(const std::filesystem::path& path, const OfflineConfiguration& config,
                       SaveKind kind) {
    // Temporaries of a save that was killed would pile up beside the file.
    removeStaleTemporaries(path);
    // The new text is written whole through writeFileAtomically, which takes the file's place only
    // when the write succeeds.
    return writeFileAtomically(path, offlineFileText(config, kind));
}

Result<OfflineConfiguration> parseOfflineFile(std::string_view xml, const std::string& sourceName) {
    return Reader(xml, sourceName).read();
}

Result<OfflineConfiguration> loadOfflineFile(const std::filesystem::path& path) {
    Result<std::string> bytes = readWholeFile(path);
    if (!bytes)
        return makeError(bytes.error());
    // displayPath names the file in every parse error message.
    return parseOfflineFile(*bytes, displayPath(path));
}

std::string proposedFileName(std::string_view paddedNumber, std::string_view description) {
    std::string name;
    // The parts are joined with a '-' that is always present, so an empty description gives a name
    // such as "00001234-".
    for (std::string_view part : {paddedNumber, std::string_view("-"), description}) {
        for (char c : part) {
            // Control characters and the characters /\:*?"<>| become '_'. For example "00001234"
            // with "Hall 1/2" gives "00001234-Hall 1_2".
            const bool unsafe = static_cast<unsigned char>(c) < 0x20 ||
                                std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
            name += unsafe ? '_' : c;
        }
    }
    return name;
}

} // namespace torvalink::offline
