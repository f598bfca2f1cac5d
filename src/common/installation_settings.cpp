/*
 * Parses the installation settings XML into InstallationSettings, checking every value and
 * stopping at the first problem. Reader turns a missing attribute or a bad value into an error
 * that starts with the source name and names the item as "<element attribute>".
 * parseInstallationSettings applies these checks field by field. loadInstallationSettings reads at
 * most one megabyte of the file before handing the text over.
 */
#include "common/installation_settings.h"

#include "common/atomic_file.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

namespace torvalink {

namespace {

class Reader {
public:
    explicit Reader(const std::string& sourceName) : m_source(sourceName) {}

    Error fail(const std::string& item, const std::string& why) const {
        return makeError(m_source + ": " + item + " " + why);
    }

    // Only the first child element of that name is read. A missing element gives an empty node,
    // and its attribute is empty too, so both cases report "is missing".
    Result<std::string> text(pugi::xml_node root, const char* element,
                             const char* attribute) const {
        const pugi::xml_attribute attr = root.child(element).attribute(attribute);
        if (!attr)
            return fail(item(element, attribute), "is missing");
        return std::string(attr.value());
    }

    Result<Key64> key(pugi::xml_node root, const char* element, const char* attribute) const {
        auto hex = text(root, element, attribute);
        if (!hex)
            return Error{hex.error()};
        Key64 bytes{};
        // All 16 characters are checked before any is converted, so stoul never meets a character
        // it cannot parse.
        if (hex->size() != 16 || !std::all_of(hex->begin(), hex->end(),
                                              [](unsigned char c) { return std::isxdigit(c); }))
            return fail(item(element, attribute), "must be 16 hexadecimal digits");
        // Byte i comes from digits 2i and 2i+1: for example "0A1B..." gives 0x0A, then 0x1B.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(std::stoul(hex->substr(2 * i, 2), nullptr, 16));
        return bytes;
    }

    Result<std::uint8_t> tag(pugi::xml_node root, const char* attribute) const {
        auto value = text(root, "own-format", attribute);
        if (!value)
            return Error{value.error()};
        if (value->size() != 1 || !std::isxdigit(static_cast<unsigned char>((*value)[0])))
            return fail(item("own-format", attribute), "must be one hexadecimal digit");
        // Example: "F" gives 15.
        return static_cast<std::uint8_t>(std::stoul(*value, nullptr, 16));
    }

    static std::string item(const char* element, const char* attribute) {
        return std::string("<") + element + " " + attribute + ">";
    }

private:
    std::string m_source;
};

// Sorting and comparing with the alphabet accepts exactly the strings that hold each capital
// letter once. A lowercase letter or a repeated letter makes the comparison fail.
bool isLetterPermutation(const std::string& key) {
    if (key.size() != 26)
        return false;
    std::string sorted = key;
    std::sort(sorted.begin(), sorted.end());
    return sorted == "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}

bool isDigits(const std::string& text, std::size_t length) {
    // Each character is taken as unsigned char so that bytes above 127 stay within the range
    // isdigit accepts.
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

Result<InstallationSettings> parseInstallationSettings(std::string_view xml,
                                                       const std::string& sourceName) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    // The message includes the parser's own description of the problem and the byte offset where
    // it found it.
    if (!parsed)
        return makeError(sourceName + ": not a well-formed XML file (" + parsed.description() +
                         " at byte " + std::to_string(parsed.offset) + ")");
    const pugi::xml_node root = doc.child("installation");
    if (!root)
        return makeError(sourceName + ": the root element <installation> is missing");

    const Reader r(sourceName);
    InstallationSettings s;

    auto scrambler = r.text(root, "scrambler", "key");
    if (!scrambler)
        return Error{scrambler.error()};
    if (!isLetterPermutation(*scrambler))
        return r.fail("<scrambler key>", "must hold each letter A to Z exactly once");
    s.scramblerKey = *scrambler;

    auto password = r.text(root, "new-database", "password");
    auto pin = r.text(root, "new-database", "pin");
    auto ask = r.text(root, "new-database", "ask");
    // All three attributes are read before any is reported. The error is the first missing one in
    // the order password, pin, ask.
    for (const auto* value : {&password, &pin, &ask})
        if (!*value)
            return Error{value->error()};
    // std::string counts bytes, so a character outside ASCII counts more than once toward the 7.
    if (password->size() != 7)
        return r.fail("<new-database password>", "must be 7 characters long");
    if (!isDigits(*pin, 6))
        return r.fail("<new-database pin>", "must be 6 digits");
    if (*ask != "T" && *ask != "N")
        return r.fail("<new-database ask>", "must be T or N");
    s.initialPassword = *password;
    s.initialPin = *pin;
    s.initialAskPassword = *ask == "T";

    struct KeyItem {
        const char* attribute;
        Key64* target;
    };
    // The keys are attributes of one <keys> element and are read in this order. The first missing
    // or malformed key ends the parse.
    const KeyItem keys[] = {{"maker", &s.makerKey},
                            {"receiver-masks", &s.receiverMasks},
                            {"own-format", &s.ownFormatKey},
                            {"configuration-1", &s.configurationKeys[0]},
                            {"configuration-2", &s.configurationKeys[1]}};
    for (const KeyItem& k : keys) {
        auto key = r.key(root, "keys", k.attribute);
        if (!key)
            return Error{key.error()};
        *k.target = *key;
    }

    // Both tags are attributes of the <own-format> element, not of <keys>. Each is checked on its
    // own before the two are compared.
    auto tagA = r.tag(root, "tag-a");
    auto tagB = r.tag(root, "tag-b");
    if (!tagA)
        return Error{tagA.error()};
    if (!tagB)
        return Error{tagB.error()};
    if (*tagA == *tagB)
        return r.fail("<own-format tag-a/tag-b>", "must differ");
    s.ownFormatTagA = *tagA;
    s.ownFormatTagB = *tagB;
    return s;
}

Result<InstallationSettings> loadInstallationSettings(const std::filesystem::path& path) {
    // A file larger than one megabyte, or one that is not a regular file, is refused by
    // readWholeFile, and its error is passed on unchanged.
    auto bytes = readWholeFile(path, kMegabyte);
    if (!bytes)
        return Error{bytes.error()};
    return parseInstallationSettings(*bytes, displayPath(path));
}

} // namespace torvalink
