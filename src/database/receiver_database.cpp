#include "database/receiver_database.h"

#include "common/atomic_file.h"
#include "database/codepage.h"
#include "database/document_edit.h"
#include "database/scrambler.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <system_error>
#include <utility>

namespace torvalink {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" ?>)";

// Text is stored in its element (no pcdata node per note): a large database is
// mostly transmitter entries, and this keeps the loaded document small.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

constexpr const char* kEntryAttributes[] = {"kr",  "cb1", "cb2", "cb3", "cb4",  "cb5",   "cb6",
                                            "cb7", "cb8", "nrp", "kb",  "data", "serial"};

bool named(pugi::xml_node node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

bool isReceiverElement(pugi::xml_node node) {
    return node.type() == pugi::node_element && !named(node, "set");
}

// The attributes of a transmitter entry in their order in the file, with the
// fields that hold them.
template <class Entry> auto entryFields(Entry& e) {
    return std::array{&e.kr,    &e.cb[0], &e.cb[1], &e.cb[2], &e.cb[3], &e.cb[4], &e.cb[5],
                      &e.cb[6], &e.cb[7], &e.nrp,   &e.kb,    &e.data,  &e.serial};
}

char stateLetter(bool active) {
    return active ? 'T' : 'N';
}

// A buffer from pugixml's allocator, so that the document can parse it in
// place and own it: the file's bytes are held once, not copied.
class PugiBuffer {
public:
    explicit PugiBuffer(std::size_t size)
        : m_data(static_cast<char*>(pugi::get_memory_allocation_function()(size ? size : 1))),
          m_size(size) {
        if (!m_data)
            throw std::bad_alloc();
    }
    ~PugiBuffer() {
        if (m_data)
            pugi::get_memory_deallocation_function()(m_data);
    }
    PugiBuffer(PugiBuffer&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(other.m_size) {}
    PugiBuffer(const PugiBuffer&) = delete;
    PugiBuffer& operator=(const PugiBuffer&) = delete;
    PugiBuffer& operator=(PugiBuffer&&) = delete;

    char* data() { return m_data; }
    std::size_t size() const { return m_size; }
    char* release() { return std::exchange(m_data, nullptr); }

private:
    char* m_data;
    std::size_t m_size;
};

Result<PugiBuffer> readIntoPugiBuffer(const fs::path& path) {
    const std::string name = displayPath(path);
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return makeError(name + ": cannot open: it is a folder");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return makeError(name + ": cannot open: " + std::strerror(errno));
    const std::streamoff end = in.tellg();
    if (end < 0)
        return makeError(name + ": cannot read");
    in.seekg(0);
    PugiBuffer buffer(static_cast<std::size_t>(end));
    in.read(buffer.data(), static_cast<std::streamsize>(end));
    if (in.gcount() != end)
        return makeError(name + ": cannot read the whole file");
    return buffer;
}

std::size_t lineAt(std::string_view text, std::ptrdiff_t offset) {
    const auto end = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
    const std::string_view before = text.substr(0, std::min(end, text.size()));
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

Error parseError(const std::string& sourceName, const pugi::xml_parse_result& parsed,
                 std::string_view text) {
    return makeError(sourceName + ", line " + std::to_string(lineAt(text, parsed.offset)) +
                     ": not a well-formed XML document: " + parsed.description());
}

Error refusal(const std::string& sourceName, const std::string& why) {
    return makeError(sourceName + ": not a usable receiver database: " + why);
}

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : m_out(out) {}
    void write(const void* data, std::size_t size) override {
        m_out.append(static_cast<const char*>(data), size);
    }

private:
    std::string& m_out;
};

// Creates the file's folder when it is missing (one level) and writes the
// file atomically.
Status writeDatabaseFile(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::exists(folder, ec)) {
        if (!fs::create_directory(folder, ec) && ec)
            return makeError(displayPath(path) + ": cannot create its folder: " + ec.message());
    }
    return writeFileAtomically(path, bytes);
}

std::string unscrambledText(pugi::xml_node element, const std::string& key) {
    return windows1250ToUtf8(dekoduj(element.text().get(), key));
}

std::string scrambledText(std::string_view utf8, const std::string& key) {
    return koduj(utf8ToWindows1250(utf8), key);
}

bool fitsCodePage(const std::string& utf8) {
    return windows1250ToUtf8(utf8ToWindows1250(utf8)) == utf8;
}

} // namespace

struct ReceiverDatabase::Derived {
    std::vector<Todbiornik> baza;
    std::string haslo;
    std::string key;
    std::string pin;
    bool ask = false;
};

ReceiverDatabase::ReceiverDatabase(const InstallationSettings& settings)
    : m_scramblerKey(settings.scramblerKey), m_initialPassword(settings.initialPassword),
      m_initialPin(settings.initialPin), m_initialAsk(settings.initialAskPassword) {}

ReceiverDatabase::~ReceiverDatabase() = default;
ReceiverDatabase::ReceiverDatabase(ReceiverDatabase&&) noexcept = default;
ReceiverDatabase& ReceiverDatabase::operator=(ReceiverDatabase&&) noexcept = default;

std::string ReceiverDatabase::templateText() const {
    const std::string key = utf8ToWindows1250(m_initialPassword);
    std::string text(kDeclaration);
    text += "<ad><set><p>";
    text += koduj(stateLetter(m_initialAsk) + key, m_scramblerKey);
    text += "</p><k>";
    text += koduj(utf8ToWindows1250(m_initialPin), key);
    text += "</k></set></ad>";
    return text;
}

Status ReceiverDatabase::writeTemplate(const fs::path& sol) const {
    return writeDatabaseFile(sol, templateText());
}

Status ReceiverDatabase::wczytaj_dane(const fs::path& sol) {
    const std::string name = displayPath(sol);
    auto buffer = readIntoPugiBuffer(sol);
    if (!buffer)
        return Error{buffer.error()};
    const std::size_t size = buffer->size();
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        doc->load_buffer_inplace_own(buffer->release(), size, kParseOptions);
    if (!parsed) {
        // The buffer was parsed in place; read the file again to count lines.
        const auto original = readWholeFile(sol);
        return parseError(name, parsed, original ? std::string_view(*original) : "");
    }
    return replaceDocument(std::move(doc), name, size);
}

Status ReceiverDatabase::loadFromBytes(std::string_view bytes, const std::string& sourceName) {
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        doc->load_buffer(bytes.data(), bytes.size(), kParseOptions);
    if (!parsed)
        return parseError(sourceName, parsed, bytes);
    return replaceDocument(std::move(doc), sourceName, bytes.size());
}

Status ReceiverDatabase::replaceDocument(std::unique_ptr<pugi::xml_document> document,
                                         const std::string& sourceName, std::size_t size) {
    auto derived = derive(*document, sourceName);
    if (!derived)
        return Error{derived.error()};
    m_doc = std::move(document);
    adopt(std::move(*derived));
    m_sizeHint = size;
    return {};
}

void ReceiverDatabase::adopt(Derived&& derived) {
    m_baza = std::move(derived.baza);
    m_haslo = std::move(derived.haslo);
    m_key = std::move(derived.key);
    m_pin = std::move(derived.pin);
    m_ask = derived.ask;
}

std::string ReceiverDatabase::documentText() const {
    std::string text;
    if (!m_doc)
        return text;
    text.reserve(m_sizeHint + m_sizeHint / 8 + 4096);
    text += kDeclaration;
    StringWriter writer(text);
    m_doc->save(writer, "", kSaveOptions, pugi::encoding_utf8);
    return text;
}

Status ReceiverDatabase::zapisz_dane(const fs::path& sol) const {
    if (!m_doc)
        return makeError(displayPath(sol) + ": no database is loaded, nothing was saved");
    return writeDatabaseFile(sol, documentText());
}

bool ReceiverDatabase::loaded() const {
    return m_doc != nullptr;
}

void ReceiverDatabase::setDBfile(fs::path path) {
    m_dbFile = std::move(path);
}
const fs::path& ReceiverDatabase::DBfile() const {
    return m_dbFile;
}

const std::vector<Todbiornik>& ReceiverDatabase::baza() const {
    return m_baza;
}
const std::string& ReceiverDatabase::haslo() const {
    return m_haslo;
}
const std::string& ReceiverDatabase::pin_dom() const {
    return m_pin;
}
bool ReceiverDatabase::wymagaj_hasla() const {
    return m_ask;
}

void ReceiverDatabase::baza_add(const std::string& numer, const std::string& opis) {
    Todbiornik record;
    record.numer = numer;
    record.opis = opis;
    record.jest = true;
    record.index = static_cast<std::int32_t>(m_baza.size());
    m_baza.push_back(std::move(record));
}

Status ReceiverDatabase::checkWritable() const {
    if (m_dbFile.empty())
        return makeError("no database file is chosen, nothing was changed");
    if (!m_doc)
        return makeError(displayPath(m_dbFile) + ": no database is loaded, nothing was changed");
    return {};
}

// Saves the changed document to DBfile; on success the edit stays and, with
// `reload`, everything derived is rebuilt from the document just written. On
// any failure the edit is taken back.
Status ReceiverDatabase::saveChange(DocumentEdit& edit, bool reload) {
    const std::string name = displayPath(m_dbFile);
    Result<Derived> derived = Derived{};
    if (reload) {
        derived = derive(*m_doc, name);
        if (!derived) {
            edit.rollback();
            return Error{derived.error()};
        }
    }
    const std::string text = documentText();
    if (auto status = writeDatabaseFile(m_dbFile, text); !status) {
        edit.rollback();
        return status;
    }
    edit.commit();
    m_sizeHint = text.size();
    if (reload)
        adopt(std::move(*derived));
    return {};
}

pugi::xml_node ReceiverDatabase::findReceiver(const std::string& zakodowany) const {
    if (!m_doc || zakodowany.empty())
        return {};
    for (pugi::xml_node child : m_doc->document_element().children()) {
        if (isReceiverElement(child) && zakodowany == child.attribute("n").value())
            return child;
    }
    return {};
}

Result<pugi::xml_node> ReceiverDatabase::writableReceiver(const std::string& zakodowany) const {
    if (auto status = checkWritable(); !status)
        return Error{status.error()};
    if (pugi::xml_node element = findReceiver(zakodowany))
        return element;
    return makeError(displayPath(m_dbFile) +
                     ": the receiver is not in the database (it may have been changed "
                     "meanwhile), nothing was changed");
}

Status ReceiverDatabase::dodaj_wpis(const std::string& numer, const std::string& opis) {
    if (auto status = checkWritable(); !status)
        return status;
    const std::size_t previousCount = m_baza.size();
    baza_add(numer, opis);
    DocumentEdit edit;
    pugi::xml_node element = edit.appendChild(m_doc->document_element(), "odb");
    const std::string n = koduj('T' + utf8ToWindows1250(numer), m_key);
    element.append_attribute("n").set_value(n.c_str());
    element.append_child("o").text().set(scrambledText(opis, m_key).c_str());
    auto status = saveChange(edit, true);
    if (!status)
        m_baza.resize(previousCount);
    return status;
}

Status ReceiverDatabase::setReceiver(const std::string& zakodowany, const std::string& numer,
                                     const std::string& opis, bool active) {
    auto found = writableReceiver(zakodowany);
    if (!found)
        return Error{found.error()};
    pugi::xml_node element = *found;
    DocumentEdit edit;
    pugi::xml_node description = element.child("o");
    if (!description)
        description = edit.prependChild(element, "o");
    edit.setText(description, scrambledText(opis, m_key));
    edit.setAttribute(element.attribute("n"),
                      koduj(stateLetter(active) + utf8ToWindows1250(numer), m_key));
    return saveChange(edit, true);
}

Status ReceiverDatabase::setReceiverActive(const std::string& zakodowany, bool active) {
    auto found = writableReceiver(zakodowany);
    if (!found)
        return Error{found.error()};
    pugi::xml_node element = *found;
    pugi::xml_attribute n = element.attribute("n");
    std::string plain = dekoduj(n.value(), m_key);
    if (plain.empty())
        plain.push_back(stateLetter(active));
    else
        plain[0] = stateLetter(active);
    DocumentEdit edit;
    edit.setAttribute(n, koduj(plain, m_key));
    return saveChange(edit, true);
}

Status ReceiverDatabase::addTransmitterEntry(const std::string& zakodowany,
                                             const TransmitterEntry& entry) {
    auto found = writableReceiver(zakodowany);
    if (!found)
        return Error{found.error()};
    pugi::xml_node element = *found;
    DocumentEdit edit;
    pugi::xml_node p = edit.appendChild(element, "p");
    const auto values = entryFields(entry);
    for (std::size_t i = 0; i < std::size(kEntryAttributes); ++i)
        p.append_attribute(kEntryAttributes[i]).set_value(values[i]->data(), values[i]->size());
    if (!entry.note.empty())
        p.text().set(scrambledText(entry.note, m_key).c_str());
    return saveChange(edit, true);
}

Status ReceiverDatabase::setEntryNote(const std::string& zakodowany, const std::string& serial,
                                      const std::string& data, const std::string& note) {
    auto found = writableReceiver(zakodowany);
    if (!found)
        return Error{found.error()};
    pugi::xml_node element = *found;
    for (pugi::xml_node p : element.children("p")) {
        if (serial == p.attribute("serial").value() && data == p.attribute("data").value()) {
            DocumentEdit edit;
            edit.setText(p, scrambledText(note, m_key));
            return saveChange(edit, false);
        }
    }
    return makeError(displayPath(m_dbFile) + ": no transmitter with serial " + serial +
                     " programmed on " + data + " under this receiver, nothing was changed");
}

std::vector<TransmitterEntry> ReceiverDatabase::entries(const std::string& zakodowany) const {
    std::vector<TransmitterEntry> result;
    const pugi::xml_node element = findReceiver(zakodowany);
    for (pugi::xml_node p : element.children("p")) {
        TransmitterEntry e;
        const auto fields = entryFields(e);
        for (std::size_t i = 0; i < std::size(kEntryAttributes); ++i)
            *fields[i] = p.attribute(kEntryAttributes[i]).value();
        e.note = unscrambledText(p, m_key);
        result.push_back(std::move(e));
    }
    return result;
}

Status ReceiverDatabase::setAskPassword(bool ask) {
    if (auto status = checkWritable(); !status)
        return status;
    DocumentEdit edit;
    const pugi::xml_node set = m_doc->document_element().child("set");
    edit.setText(set.child("p"), koduj(stateLetter(ask) + m_key, m_scramblerKey));
    return saveChange(edit, true);
}

Status ReceiverDatabase::setDefaultPin(const std::string& pin) {
    if (auto status = checkWritable(); !status)
        return status;
    DocumentEdit edit;
    const pugi::xml_node set = m_doc->document_element().child("set");
    edit.setText(set.child("k"), scrambledText(pin, m_key));
    return saveChange(edit, true);
}

Status ReceiverDatabase::changePassword(const std::string& newPassword) {
    if (auto status = checkWritable(); !status)
        return status;
    if (newPassword.empty())
        return makeError("the password cannot be empty, nothing was changed");
    if (!fitsCodePage(newPassword))
        return makeError(
            "the password holds characters that cannot be stored, nothing was changed");
    const std::string newKey = utf8ToWindows1250(newPassword);
    const auto rescramble = [&](std::string_view scrambled) {
        return koduj(dekoduj(scrambled, m_key), newKey);
    };

    DocumentEdit edit;
    const pugi::xml_node root = m_doc->document_element();
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (named(child, "set")) {
            if (child != root.child("set"))
                continue;
            edit.setText(child.child("p"), koduj(stateLetter(m_ask) + newKey, m_scramblerKey));
            edit.setText(child.child("k"), koduj(utf8ToWindows1250(m_pin), newKey));
            continue;
        }
        if (pugi::xml_attribute n = child.attribute("n"))
            edit.setAttribute(n, rescramble(n.value()));
        for (pugi::xml_node item : child.children()) {
            if (item.type() == pugi::node_element && (named(item, "o") || named(item, "p")))
                edit.setText(item, rescramble(item.text().get()));
        }
    }
    return saveChange(edit, true);
}

// Everything loading yields besides the document itself.
Result<ReceiverDatabase::Derived> ReceiverDatabase::derive(const pugi::xml_document& doc,
                                                           const std::string& sourceName) const {
    const pugi::xml_node root = doc.document_element();
    if (!named(root, "ad"))
        return refusal(sourceName,
                       std::string("the root element is <") + root.name() + ">, not <ad>");
    const pugi::xml_node set = root.child("set");
    if (!set)
        return refusal(sourceName, "the settings element <set> is missing");
    const pugi::xml_node p = set.child("p");
    const pugi::xml_node k = set.child("k");
    if (!p)
        return refusal(sourceName, "<set> has no password entry <p>");
    if (!k)
        return refusal(sourceName, "<set> has no default PIN <k>");

    Derived d;
    const std::string entry = dekoduj(p.text().get(), m_scramblerKey);
    if (entry.size() < 2)
        return refusal(sourceName, "the password entry <p> is empty or damaged");
    d.ask = entry[0] == 'T';
    d.key = entry.substr(1);
    d.haslo = windows1250ToUtf8(d.key);
    d.pin = unscrambledText(k, d.key);

    const auto children = root.children();
    d.baza.reserve(static_cast<std::size_t>(
        std::count_if(children.begin(), children.end(), isReceiverElement)));
    for (pugi::xml_node child : children) {
        if (!isReceiverElement(child))
            continue;
        Todbiornik r;
        r.zakodowany = child.attribute("n").value();
        const std::string state = dekoduj(r.zakodowany, d.key);
        r.jest = !state.empty() && state[0] == 'T';
        r.numer = windows1250ToUtf8(std::string_view(state).substr(state.empty() ? 0 : 1));
        r.opis = unscrambledText(child.child("o"), d.key);
        r.index = static_cast<std::int32_t>(d.baza.size());
        d.baza.push_back(std::move(r));
    }
    return d;
}

} // namespace torvalink
