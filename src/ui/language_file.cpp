#include "ui/language_file.h"

#include "common/atomic_file.h"

#include <algorithm>
#include <cstddef>
#include <pugixml.hpp>
#include <utility>

namespace torvalink {

const std::array<std::string_view, 121> kLanguageKeys = {
    // main window
    "Mmenu", "Must", "Mwyj", "Moprog", "Mkopia", "Mimp", "Mexp", "M4p", "Bbaza", "Bprog", "Bodczyt",
    "Bprogp", "Bprogbp", "Bzatw", "Bdodaj", "Busun", "Bhis", "Bkonf", "Bprogpil", "Glok", "Gzd",
    "Gman", "Gvelm", "Lnumer", "Lupr", "Ldat", "Lopis", "Lkod", "Lser", "Llicz", "Lpoz", "Lrodz",
    "Lnumpoz", "CBautop", "Slp", "Snumo", "Sopis", "Glt1",
    // settings
    "Lsettit", "Tjez", "Thas", "Lseth1", "Lseth2", "Lsetjez", "LsetHS", "LsetHN", "LsetHNP", "Bzm",
    "CBset",
    // login
    "Lpastit", "Lpash1", "Lpash2", "Lpaspas", "CBpas", "Banuluj",
    // add receiver
    "Laddtit", "Laddh1", "Laddh2", "Laddh3", "Bzamknij",
    // database location
    "Ldbtit", "Ldbh1", "Ldbh2", "Ldblok",
    // programming log
    "Suwagi", "Srogpil", "Srogpod", "Srognumwja", "Srognumwja2",
    // receiver configuration
    "Glt2", "Glt3", "Gnno", "Gnpin", "Gk1tw", "Gk2tw", "Gt1", "Gt2", "Gwys", "Gset",
    // messages, list headers and list items
    "KjestP2", "KbrakP", "Munknown", "Rlok", "RzdPW", "RzdN", "LpozSN", "Luprwj", "Luprwj2",
    "Lnieakt", "Ltrwazapis", "Ltrwaodczyt", "Kprog3", "Kprog5", "Knieznanynrodb", "Kpw", "Kczyus",
    "Knumerkr", "Knumjest", "Kimp", "KzleH", "Kpierlog", "Khaszle", "Khasro", "Khasok", "Kimpok",
    "Kimporterr", "Sdata", "Spoz", "Sserial", "Sbezp", "Spwolna", "St", "Sn", "Sop", "Gtryb1",
    "Gtryb2", "Gtryb3", "Gnieakty", "Kpink", "Kserk", "Kbrakwb"};

bool isLanguageKey(std::string_view key) {
    return std::find(kLanguageKeys.begin(), kLanguageKeys.end(), key) != kLanguageKeys.end();
}

namespace {

// All text below an element, as a DOM's text property gives it; the walker is
// iterative, so deep nesting cannot exhaust the stack.
class TextCollector : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
        return true;
    }
    std::string text;
};

std::string elementText(pugi::xml_node element) {
    TextCollector collector;
    element.traverse(collector);
    return std::move(collector.text);
}

std::string positionText(std::string_view xml, std::ptrdiff_t offset, pugi::xml_encoding encoding) {
    const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
    // Offsets count in the converted text when the file was not UTF-8.
    if (encoding != pugi::encoding_utf8)
        return "at character " + std::to_string(at);
    const std::string_view before = xml.substr(0, std::min(at, xml.size()));
    return "line " + std::to_string(std::count(before.begin(), before.end(), '\n') + 1);
}

// Parsed as a fragment so that text beside the root is seen at all; a
// document has exactly one root element and no text outside it.
pugi::xml_node strayTopLevelNode(const pugi::xml_document& doc) {
    bool rootSeen = false;
    for (const pugi::xml_node node : doc.children()) {
        const bool element = node.type() == pugi::node_element;
        if ((element && rootSeen) || node.type() == pugi::node_pcdata ||
            node.type() == pugi::node_cdata)
            return node;
        rootSeen = rootSeen || element;
    }
    return {};
}

// Where a stray node starts: its first visible character. The last text of a
// fragment lies outside the parsed buffer; it ends the file.
std::ptrdiff_t strayOffset(pugi::xml_node node, std::size_t size) {
    const std::ptrdiff_t at = node.offset_debug();
    if (at < 0)
        return static_cast<std::ptrdiff_t>(size);
    if (node.type() == pugi::node_element)
        return at;
    const std::string_view text = node.value();
    return at +
           static_cast<std::ptrdiff_t>(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
}

Error notWellFormed(const std::string& sourceName, const std::string& position,
                    const std::string& reason) {
    return makeError(sourceName + ", " + position + ": not a well-formed XML file (" + reason +
                     ")");
}

} // namespace

Result<LanguageTexts> readLanguageTexts(std::string_view xmlBytes, std::string_view language,
                                        const std::string& sourceName) {
    pugi::xml_document doc;
    // Keep a text that is only blanks: a caption may be a single space.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xmlBytes.data(), xmlBytes.size(),
                        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment);
    if (!parsed)
        return notWellFormed(sourceName, positionText(xmlBytes, parsed.offset, parsed.encoding),
                             parsed.description());
    if (const pugi::xml_node stray = strayTopLevelNode(doc))
        return notWellFormed(
            sourceName,
            positionText(xmlBytes, strayOffset(stray, xmlBytes.size()), parsed.encoding),
            "more than one root element or text outside the root");
    if (!doc.document_element())
        return notWellFormed(
            sourceName,
            positionText(xmlBytes, static_cast<std::ptrdiff_t>(xmlBytes.size()), parsed.encoding),
            "no root element");

    const std::string languageName(language);
    LanguageTexts texts;
    for (const pugi::xml_node entry : doc.document_element().children()) {
        if (entry.type() != pugi::node_element)
            continue;
        const char* key = entry.attribute("nazwa").value();
        if (!isLanguageKey(key))
            continue;
        const pugi::xml_node text = entry.child(languageName.c_str());
        texts.emplace_back(key, text ? elementText(text) : std::string());
    }
    return texts;
}

Result<LanguageTexts> readLanguageTexts(const std::filesystem::path& path,
                                        std::string_view language) {
    auto bytes = readWholeFile(path, kMegabyte);
    if (!bytes)
        return Error{bytes.error()};
    return readLanguageTexts(*bytes, language, displayPath(path));
}

void fillMissingTexts(LanguageTexts& texts, const LanguageTexts& fallback) {
    for (auto& [key, text] : texts) {
        if (!text.empty())
            continue;
        for (const auto& [otherKey, otherText] : fallback) {
            if (otherKey == key)
                text = otherText;
        }
    }
}

} // namespace torvalink
