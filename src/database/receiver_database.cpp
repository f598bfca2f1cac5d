#include "database/receiver_database.h"

#include "common/atomic_file.h"
#include "common/content_hash.h"
#include "common/file_lock.h"
#include "common/folders.h"
#include "common/hex.h"
#include "database/codepage.h"
#include "database/document_layout.h"
#include "database/receiver_edits.h"
#include "database/scrambler.h"
#include "database/xml_string_writer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <pugixml.hpp>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace torvalink {

namespace fs = std::filesystem;

namespace {

// Unique over every database object, so that a database moved over another
// never repeats a revision a reader has seen.
std::uint64_t nextRevision() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" ?>)";
constexpr std::string_view kRootName = "ad";
constexpr std::string_view kRootEnd = "</ad>";

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

constexpr const char* kEntryAttributes[] = {"kr",  "cb1", "cb2", "cb3", "cb4",  "cb5",   "cb6",
                                            "cb7", "cb8", "nrp", "kb",  "data", "serial"};

// The attributes of a transmitter entry in their order in the file, with the
// fields that hold them.
template <class Entry> auto entryFields(Entry& e) {
    return std::array{&e.kr,    &e.cb[0], &e.cb[1], &e.cb[2], &e.cb[3], &e.cb[4], &e.cb[5],
                      &e.cb[6], &e.cb[7], &e.nrp,   &e.kb,    &e.data,  &e.serial};
}

bool named(pugi::xml_node node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

char stateLetter(bool active) {
    return active ? 'T' : 'N';
}

std::size_t lineAt(std::string_view text, std::ptrdiff_t offset) {
    const auto end = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
    const std::string_view before = text.substr(0, std::min(end, text.size()));
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

Error refusal(const std::string& sourceName, const std::string& why) {
    return makeError(sourceName + ": not a usable receiver database: " + why);
}

void appendSerialised(std::string& out, const pugi::xml_document& doc) {
    XmlStringWriter writer(out);
    doc.save(writer, "", kSaveOptions, pugi::encoding_utf8);
}

// Parses one element of the document text on its own; false unless the text
// is exactly one well-formed element named `name`. The parser works on a copy
// in `scratch`, which one caller reuses for element after element.
bool parseElement(pugi::xml_document& doc, std::string_view text, std::string_view name,
                  std::string& scratch) {
    scratch.assign(text);
    if (!doc.load_buffer_inplace(scratch.data(), scratch.size(), kParseOptions,
                                 pugi::encoding_utf8))
        return false;
    const pugi::xml_node element = doc.first_child();
    return element.type() == pugi::node_element && !element.next_sibling() &&
           name == element.name();
}

// Creates the file's folder when it is missing (one level) and writes the
// file atomically.
Status writeDatabaseFile(const fs::path& path, std::span<const std::string_view> pieces) {
    const fs::path folder = writeTarget(path).parent_path();
    if (!folder.empty()) {
        auto exists = pathExists(folder);
        if (!exists)
            return makeError(displayPath(path) + ": cannot check its folder: " + exists.error());
        std::error_code ec;
        if (!*exists && !fs::create_directory(folder, ec) && ec)
            return makeError(displayPath(path) + ": cannot create its folder: " + ec.message());
    }
    return writeFileAtomically(path, pieces);
}

Status writeDatabaseFile(const fs::path& path, std::string_view bytes) {
    return writeDatabaseFile(path, std::span(&bytes, 1));
}

// An empty value leaves an element without text (<p/>, not <p></p>).
void setText(pugi::xml_node element, const std::string& value) {
    if (value.empty() && !element.text())
        return;
    element.text().set(value.c_str());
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

// Whether a document parsed as a fragment holds one element at its top level
// and no text: the parser itself drops text after the root and takes further
// elements there, which the next save would silently lose.
bool onlyTheRootAtTopLevel(const pugi::xml_document& doc) {
    int elements = 0;
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_element)
            ++elements;
        else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return false;
    }
    return elements == 1;
}

bool onlyTheRootAtTopLevel(std::string_view text) {
    pugi::xml_document doc;
    return doc.load_buffer(text.data(), text.size(), kParseOptions | pugi::parse_fragment) &&
           onlyTheRootAtTopLevel(doc);
}

enum class Outside { WellFormed, Broken, MoreThanTheRoot };

// What lies outside the elements under the root (prolog, the root's tags,
// text and comments between the elements) must be well formed too: it is
// parsed with every element replaced by an empty one.
Outside checkOutside(std::string_view text, const DocumentLayout& layout) {
    std::string skeleton;
    std::size_t copied = 0;
    for (const ElementSpan& e : layout.children) {
        skeleton.append(text.substr(copied, e.offset - copied));
        skeleton += "<e/>";
        copied = e.offset + e.size;
    }
    skeleton.append(text.substr(copied));
    pugi::xml_document doc;
    if (!doc.load_buffer(skeleton.data(), skeleton.size(), kParseOptions))
        return Outside::Broken;
    return onlyTheRootAtTopLevel(skeleton) ? Outside::WellFormed : Outside::MoreThanTheRoot;
}

struct Span {
    std::size_t offset;
    std::size_t size;
};

bool isHexText(std::string_view text) {
    return text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

// A value is the whole text of its element. One with a comment, an element
// or a section inside has several pieces; reading or rescrambling only the
// first would lose the rest, so such a file is refused.
bool isPlainValue(pugi::xml_node element) {
    const pugi::xml_node first = element.first_child();
    if (!first)
        return isHexTextZ(element.value());
    return !first.next_sibling() && *element.value() == '\0' &&
           (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) &&
           isHexTextZ(first.value());
}

// What one pass over the elements collects, still scrambled.
struct ElementValues {
    std::optional<std::size_t> settings; // index of the first <set>
    bool hasPassword = false;
    bool hasPin = false;
    std::string passwordEntry;
    std::string pin;
    std::vector<std::size_t> receivers;                              // element indexes
    std::vector<std::pair<std::string, std::string>> receiverValues; // n, text of o
    std::string problem; // why the values cannot be kept safe; empty when they can
};

// Checks every value of a receiver element: its description(s) and the
// notes of its transmitter entries.
bool receiverValuesArePlain(pugi::xml_node element) {
    for (pugi::xml_node item : element.children()) {
        if (item.type() == pugi::node_element && (named(item, "o") || named(item, "p")) &&
            !isPlainValue(item))
            return false;
    }
    return true;
}

// `receiversBefore` counts the receiver elements before the first span, for
// messages.
std::optional<ElementValues> readElements(std::string_view text, const std::vector<Span>& spans,
                                          const std::vector<std::string_view>& names,
                                          std::size_t receiversBefore = 0) {
    ElementValues v;
    v.receivers.reserve(spans.size());
    v.receiverValues.reserve(spans.size());
    pugi::xml_document doc;
    std::string scratch;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (!parseElement(doc, text.substr(spans[i].offset, spans[i].size), names[i], scratch))
            return std::nullopt;
        const pugi::xml_node element = doc.first_child();
        if (named(element, "set")) {
            if (v.settings)
                continue;
            v.settings = i;
            v.hasPassword = bool(element.child("p"));
            v.hasPin = bool(element.child("k"));
            v.passwordEntry = element.child("p").text().get();
            v.pin = element.child("k").text().get();
            if (v.problem.empty() && ((v.hasPassword && !isPlainValue(element.child("p"))) ||
                                      (v.hasPin && !isPlainValue(element.child("k")))))
                v.problem = "a value in <set> is not plain scrambled text";
        } else {
            if (v.problem.empty() && !receiverValuesArePlain(element))
                v.problem = "a value of receiver #" +
                            std::to_string(receiversBefore + v.receivers.size() + 1) +
                            " is not plain scrambled text";
            v.receivers.push_back(i);
            v.receiverValues.emplace_back(element.attribute("n").value(),
                                          element.child("o").text().get());
        }
    }
    return v;
}

// What <set> gives the program: the ask-at-start flag, the password (the key
// of every other value) and the default PIN.
struct SettingsValues {
    bool ask = false;
    std::string key;
    std::string haslo;
    std::string pin;
};

Result<SettingsValues> readSettings(const ElementValues& v, const std::string& scramblerKey,
                                    const std::string& sourceName) {
    if (!v.hasPassword)
        return refusal(sourceName, "<set> has no password entry <p>");
    if (!v.hasPin)
        return refusal(sourceName, "<set> has no default PIN <k>");
    if (!v.problem.empty())
        return refusal(sourceName, v.problem);
    const std::string entry = dekoduj(v.passwordEntry, scramblerKey);
    if (entry.size() < 2 || (entry[0] != 'T' && entry[0] != 'N'))
        return refusal(sourceName, "the password entry <p> is empty or damaged");
    SettingsValues settings;
    settings.ask = entry[0] == 'T';
    settings.key = entry.substr(1);
    settings.haslo = windows1250ToUtf8(settings.key);
    settings.pin = windows1250ToUtf8(dekoduj(v.pin, settings.key));
    // Values scrambled under another installation's key, or damaged ones,
    // decode to noise; saving over them would lock the user out of the data.
    if (!isPinText(settings.pin))
        return refusal(sourceName, "its values cannot be read (made by another installation, "
                                   "or damaged)");
    return settings;
}

// The record of a receiver element from its stored number `n` and
// description; `number` counts receivers from 1, for messages.
Result<Todbiornik> receiverRecord(std::string n, const std::string& description,
                                  const std::string& key, std::size_t number,
                                  const std::string& sourceName) {
    Todbiornik r;
    const std::string state = dekoduj(n, key);
    const bool readable = isHexText(n) && !state.empty() && (state[0] == 'T' || state[0] == 'N');
    r.jest = readable && state[0] == 'T';
    if (readable)
        r.numer = windows1250ToUtf8(std::string_view(state).substr(1));
    if (!readable || !isReceiverNumber(r.numer))
        return refusal(sourceName, "receiver #" + std::to_string(number) +
                                       " cannot be read (made by another installation, "
                                       "or damaged)");
    r.opis = windows1250ToUtf8(dekoduj(description, key));
    r.index = static_cast<std::int32_t>(number - 1);
    r.zakodowany = std::move(n);
    return r;
}

Error sameElementTwice(const std::string& sourceName, std::size_t first, std::size_t second) {
    return refusal(sourceName, "receivers #" + std::to_string(std::min(first, second)) + " and #" +
                                   std::to_string(std::max(first, second)) +
                                   " are the same element twice");
}

} // namespace

// The file's text, always starting with our declaration and ending with the
// root's end tag, and where its elements are.
struct ReceiverDatabase::Document {
    std::string text;
    std::vector<Span> elements;         // elements directly under the root
    std::size_t contentEnd = 0;         // offset of the root's end tag
    std::size_t settings = 0;           // element index of <set>
    std::vector<std::size_t> receivers; // element index of each receiver, in order
    // Receivers are found by their attribute n as stored: its position in
    // `receivers` (the first element that carries it).
    std::unordered_map<std::string, std::size_t> byHandle;
    // Where the text kept is not the bytes read (a file written otherwise
    // than this program writes), the hash of those bytes.
    std::optional<std::uint64_t> readHash;

    std::string_view element(std::size_t index) const {
        return std::string_view(text).substr(elements[index].offset, elements[index].size);
    }
};

struct ReceiverDatabase::Derived {
    std::vector<Todbiornik> baza;
    std::string haslo;
    std::string key;
    std::string pin;
    bool ask = false;
};

struct ReceiverDatabase::Analysed {
    Document document;
    Derived derived;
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

// Finds the elements of `text`, parses every one of them and derives the
// records. A file the scans cannot follow is parsed whole, which gives the
// parser's own message when it is broken; otherwise it is taken in the form
// the parser writes it.
Result<ReceiverDatabase::Analysed> ReceiverDatabase::analyse(std::string text,
                                                             const std::string& sourceName) const {
    // Quick scan, careful scan, then the whole parse: each is tried when the
    // one before cannot follow the file.
    std::optional<DocumentLayout> layout;
    std::vector<Span> spans;
    std::optional<ElementValues> values;
    std::optional<std::uint64_t> readHash; // set once the text kept differs from `text`
    bool moreThanTheRoot = false;
    const auto tryLayout = [&](ScanMode mode) {
        layout = scanDocumentLayout(text, mode);
        if (!layout)
            return false;
        const Outside outside = checkOutside(text, *layout);
        moreThanTheRoot = outside == Outside::MoreThanTheRoot;
        if (outside != Outside::WellFormed)
            return false;
        spans.clear();
        std::vector<std::string_view> names;
        for (const ElementSpan& e : layout->children) {
            spans.push_back({e.offset, e.size});
            names.push_back(e.name);
        }
        values = readElements(text, spans, names);
        return values.has_value();
    };
    if (!tryLayout(ScanMode::Quick) && !tryLayout(ScanMode::Careful)) {
        pugi::xml_document whole;
        const pugi::xml_parse_result parsed =
            whole.load_buffer(text.data(), text.size(), kParseOptions);
        if (!parsed)
            return makeError(sourceName + ", line " + std::to_string(lineAt(text, parsed.offset)) +
                             ": not a well-formed XML document: " + parsed.description());
        if (moreThanTheRoot || !onlyTheRootAtTopLevel(text))
            return refusal(sourceName, "there is text or another element after the root element");
        std::string normalised(kDeclaration);
        appendSerialised(normalised, whole);
        readHash = contentHash(text);
        text = std::move(normalised);
        if (!tryLayout(ScanMode::Careful))
            return refusal(sourceName, "its XML structure cannot be followed");
    }

    if (layout->rootName != kRootName)
        return refusal(sourceName,
                       "the root element is <" + std::string(layout->rootName) + ">, not <ad>");
    if (!values->settings)
        return refusal(sourceName, "the settings element <set> is missing");
    auto settings = readSettings(*values, m_scramblerKey, sourceName);
    if (!settings)
        return Error{settings.error()};

    Analysed a;
    Derived& d = a.derived;
    d.ask = settings->ask;
    d.key = std::move(settings->key);
    d.haslo = std::move(settings->haslo);
    d.pin = std::move(settings->pin);
    d.baza.reserve(values->receiverValues.size());
    auto& byHandle = a.document.byHandle;
    byHandle.reserve(values->receiverValues.size());
    for (auto& [n, description] : values->receiverValues) {
        const std::size_t number = d.baza.size() + 1;
        auto r = receiverRecord(std::move(n), description, d.key, number, sourceName);
        if (!r)
            return Error{r.error()};
        // Receivers are found by their stored number: two equal ones would
        // share their transmitter entries.
        if (const auto [it, added] = byHandle.emplace(r->zakodowany, number - 1); !added)
            return sameElementTwice(sourceName, it->second + 1, number);
        d.baza.push_back(std::move(*r));
    }

    // Keep the text as it will be written: our declaration, the root's start
    // tag and content as they stand, its end tag, nothing after it.
    Document& doc = a.document;
    const std::string_view view(text);
    if (layout->rootStart == kDeclaration.size() &&
        view.substr(0, kDeclaration.size()) == kDeclaration &&
        view.substr(layout->contentEnd, kRootEnd.size()) == kRootEnd) {
        const std::size_t end = layout->contentEnd + kRootEnd.size();
        if (end != text.size() && !readHash)
            readHash = contentHash(text);
        text.resize(end);
        doc.text = std::move(text);
        doc.contentEnd = layout->contentEnd;
    } else {
        if (!readHash)
            readHash = contentHash(text);
        std::string rebuilt(kDeclaration);
        rebuilt += view.substr(layout->rootStart, layout->contentEnd - layout->rootStart);
        doc.contentEnd = rebuilt.size();
        rebuilt += kRootEnd;
        for (Span& span : spans)
            span.offset = span.offset - layout->rootStart + kDeclaration.size();
        doc.text = std::move(rebuilt);
    }
    doc.elements = std::move(spans);
    doc.settings = *values->settings;
    doc.receivers = std::move(values->receivers);
    doc.readHash = readHash;
    return a;
}

Status ReceiverDatabase::wczytaj_dane(const fs::path& sol) {
    // Loading the database file itself, under its lock, is when temporaries
    // of killed writers can safely go. Without the lock (a read-only folder)
    // the file is still read.
    std::optional<FileLock> lock;
    if (!sol.empty() && sol == m_dbFile) {
        if (auto taken = lockForSaving(); taken) {
            lock = std::move(*taken);
            removeStaleTemporaries(sol);
        }
    }
    auto bytes = readWholeFile(sol, kMaxFileBytes);
    if (!bytes)
        return Error{bytes.error()};
    const std::size_t size = bytes->size();
    if (Status status = load(std::move(*bytes), displayPath(sol)); !status)
        return status;
    m_knownFile = sol;
    m_knownSize = size;
    m_knownHash = m_doc->readHash;
    return {};
}

// DBfile now holds the document's text.
void ReceiverDatabase::rememberWritten() {
    m_knownFile = m_dbFile;
    m_knownSize = m_doc->text.size();
    m_knownHash.reset();
}

std::uint64_t ReceiverDatabase::knownHash() const {
    if (!m_knownHash)
        m_knownHash = contentHash(documentText());
    return *m_knownHash;
}

Status ReceiverDatabase::lockDBfile() {
    if (m_dbFile.empty())
        return makeError("no database file is chosen");
    if (m_lock)
        return {};
    auto lock = FileLock::acquire(fs::path(writeTarget(m_dbFile)) += ".lock");
    if (!lock)
        return Error{lock.error()};
    m_lock = std::move(*lock);
    return {};
}

void ReceiverDatabase::unlockDBfile() {
    m_lock.reset();
}

// The lock for one save: none to take when lockDBfile() holds it already.
Result<std::optional<FileLock>> ReceiverDatabase::lockForSaving() const {
    if (m_lock)
        return std::optional<FileLock>();
    auto lock = FileLock::acquire(fs::path(writeTarget(m_dbFile)) += ".lock");
    if (!lock)
        return Error{lock.error()};
    return std::optional<FileLock>(std::move(*lock));
}

Result<bool> ReceiverDatabase::changedOnDisk() const {
    if (m_knownFile.empty() || m_knownFile != m_dbFile)
        return false;
    const auto size = regularFileSize(m_dbFile);
    if (!size)
        return Error{size.error()};
    if (!*size)
        return false;
    if (**size != m_knownSize)
        return true;
    const auto hash = fileContentHash(m_dbFile);
    if (!hash)
        return Error{hash.error()};
    return *hash != knownHash();
}

// Refuses when DBfile holds something else than what this object last read
// or wrote there. A missing file is no conflict: the save recreates it.
Status ReceiverDatabase::checkUnchangedOnDisk() const {
    const auto changed = changedOnDisk();
    if (!changed)
        return makeError(changed.error() + ", nothing was changed");
    if (*changed)
        return makeError(displayPath(m_dbFile) +
                         ": the file was changed by another program, nothing was changed");
    return {};
}

Status ReceiverDatabase::replaceDBfile() {
    if (auto status = checkWritable(); !status)
        return status;
    auto lock = lockForSaving();
    if (!lock)
        return makeError(lock.error() + ", nothing was changed");
    removeStaleTemporaries(m_dbFile);
    if (auto status = writeDatabaseFile(m_dbFile, m_doc->text); !status)
        return status;
    rememberWritten();
    return {};
}

Status ReceiverDatabase::loadFromBytes(std::string_view bytes, const std::string& sourceName) {
    // The file last read or written keeps its hash when the text it held goes.
    if (m_doc && !m_knownFile.empty())
        (void)knownHash();
    return load(std::string(bytes), sourceName);
}

Status ReceiverDatabase::load(std::string bytes, const std::string& sourceName) {
    auto analysed = analyse(std::move(bytes), sourceName);
    if (!analysed)
        return Error{analysed.error()};
    m_doc = std::make_unique<Document>(std::move(analysed->document));
    m_revision = nextRevision();
    adopt(std::move(analysed->derived));
    return {};
}

void ReceiverDatabase::adopt(Derived&& derived) {
    m_baza = std::move(derived.baza);
    m_haslo = std::move(derived.haslo);
    m_key = std::move(derived.key);
    m_pin = std::move(derived.pin);
    m_ask = derived.ask;
}

const std::string& ReceiverDatabase::documentText() const {
    static const std::string nothing;
    return m_doc ? m_doc->text : nothing;
}

Status ReceiverDatabase::zapisz_dane(const fs::path& sol) const {
    if (!m_doc)
        return makeError(displayPath(sol) + ": no database is loaded, nothing was saved");
    return writeDatabaseFile(sol, m_doc->text);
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

std::optional<std::size_t> ReceiverDatabase::findReceiver(const std::string& zakodowany) const {
    if (!m_doc || zakodowany.empty())
        return std::nullopt;
    const auto it = m_doc->byHandle.find(zakodowany);
    if (it == m_doc->byHandle.end())
        return std::nullopt;
    return it->second;
}

Result<std::size_t> ReceiverDatabase::writableReceiver(const std::string& zakodowany) const {
    if (auto status = checkWritable(); !status)
        return Error{status.error()};
    if (const auto position = findReceiver(zakodowany))
        return m_doc->receivers[*position];
    return makeError(displayPath(m_dbFile) +
                     ": the receiver is not in the database (it may have been changed "
                     "meanwhile), nothing was changed");
}

// Takes the file's lock for one save, makes sure nobody else has changed the
// file since this object read or wrote it and writes `pieces` in its place.
Status ReceiverDatabase::saveUnderLock(std::span<const std::string_view> pieces) {
    auto lock = lockForSaving();
    if (!lock)
        return makeError(lock.error() + ", nothing was changed");
    removeStaleTemporaries(m_dbFile);
    if (auto status = checkUnchangedOnDisk(); !status)
        return status;
    return writeDatabaseFile(m_dbFile, pieces);
}

// Checks the new text as loading would, writes it to DBfile and only then
// takes it (with `reload`, also the records derived from it). A failure at
// any step leaves the file and memory as they were.
Status ReceiverDatabase::commit(std::string text, bool reload) {
    const std::string name = displayPath(m_dbFile);
    auto analysed = analyse(std::move(text), name);
    if (!analysed)
        return Error{analysed.error()};
    const std::string_view whole = analysed->document.text;
    if (auto status = saveUnderLock(std::span(&whole, 1)); !status)
        return status;
    *m_doc = std::move(analysed->document);
    m_revision = nextRevision();
    if (reload)
        adopt(std::move(analysed->derived));
    rememberWritten();
    return {};
}

// The same for one element written anew (`element` past the last one: a
// receiver added at the end). Only that element is checked and derived again;
// the rest of the document is what was loaded or saved before. What memory a
// change needs is taken before the file is written, so that memory follows
// the file once it has been.
Status ReceiverDatabase::commitElement(std::size_t element, std::string_view name,
                                       std::string elementText, bool reload) {
    Document& doc = *m_doc;
    const std::string sourceName = displayPath(m_dbFile);
    const bool adding = element == doc.elements.size();
    const bool settings = !adding && element == doc.settings;
    const auto receiverIt = std::lower_bound(doc.receivers.begin(), doc.receivers.end(), element);
    const auto position = static_cast<std::size_t>(receiverIt - doc.receivers.begin());
    const std::size_t offset = adding ? doc.contentEnd : doc.elements[element].offset;
    const std::size_t oldSize = adding ? 0 : doc.elements[element].size;
    const std::string_view text(doc.text);
    const std::string_view pieces[] = {text.substr(0, offset), elementText,
                                       text.substr(offset + oldSize)};
    // Records added to baza without their element: loading again drops them.
    if (m_baza.size() != doc.receivers.size() ||
        (!adding && !settings && (receiverIt == doc.receivers.end() || *receiverIt != element))) {
        std::string whole;
        whole.reserve(text.size() - oldSize + elementText.size());
        for (const std::string_view piece : pieces)
            whole += piece;
        return commit(std::move(whole), reload);
    }

    const std::vector<Span> span{{0, elementText.size()}};
    const auto values = readElements(elementText, span, {name}, position);
    if (!values || values->settings.has_value() != settings)
        return makeError(sourceName + ": cannot write the changed element, nothing was changed");
    std::optional<SettingsValues> newSettings;
    std::optional<Todbiornik> record;
    if (settings) {
        auto read = readSettings(*values, m_scramblerKey, sourceName);
        if (!read)
            return Error{read.error()};
        if (read->key != m_key) // every value would have to be read anew
            return commit(std::string(pieces[0]) + elementText + std::string(pieces[2]), reload);
        newSettings = std::move(*read);
    } else {
        if (!values->problem.empty())
            return refusal(sourceName, values->problem);
        auto read =
            receiverRecord(values->receiverValues[0].first, values->receiverValues[0].second, m_key,
                           position + 1, sourceName);
        if (!read)
            return Error{read.error()};
        const auto same = doc.byHandle.find(read->zakodowany);
        if (same != doc.byHandle.end() && same->second != position)
            return sameElementTwice(sourceName, same->second + 1, position + 1);
        record = std::move(*read);
    }

    const std::size_t newSize = text.size() - oldSize + elementText.size();
    std::string grown;
    const bool regrow = newSize > doc.text.capacity();
    if (regrow)
        grown.reserve(newSize + newSize / 64); // room for the next few additions
    if (adding) {
        const auto roomForOneMore = [](auto& v) {
            if (v.size() == v.capacity())
                v.reserve(v.size() * 2 + 16);
        };
        roomForOneMore(doc.receivers);
        roomForOneMore(doc.elements);
        roomForOneMore(m_baza);
    }

    if (auto status = saveUnderLock(pieces); !status)
        return status;

    if (regrow) {
        for (const std::string_view piece : pieces)
            grown += piece;
        doc.text.swap(grown);
    } else {
        doc.text.replace(offset, oldSize, elementText);
    }
    const auto shift = [&](std::size_t& at) { at = at - oldSize + elementText.size(); };
    for (std::size_t i = element + 1; i < doc.elements.size(); ++i)
        shift(doc.elements[i].offset);
    shift(doc.contentEnd);
    if (adding) {
        doc.elements.push_back({offset, elementText.size()});
        doc.receivers.push_back(element);
    } else {
        doc.elements[element].size = elementText.size();
    }
    if (record) {
        if (!adding) {
            const auto old = doc.byHandle.find(m_baza[position].zakodowany);
            if (old != doc.byHandle.end() && old->second == position)
                doc.byHandle.erase(old);
        }
        doc.byHandle.emplace(record->zakodowany, position);
    }
    m_revision = nextRevision();
    if (reload && newSettings) {
        m_ask = newSettings->ask;
        m_pin = std::move(newSettings->pin);
    } else if (reload && record) {
        if (adding)
            m_baza.push_back(std::move(*record));
        else
            m_baza[position] = std::move(*record);
    }
    rememberWritten();
    return {};
}

// Parses one element, lets `edit` change it and commits the document with
// the element written anew.
Status ReceiverDatabase::editElement(std::size_t element,
                                     const std::function<Status(pugi::xml_node)>& edit,
                                     bool reload) {
    pugi::xml_document doc;
    const std::string_view text = m_doc->element(element);
    if (!doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8))
        return makeError(displayPath(m_dbFile) + ": cannot read the element to change");
    if (auto status = edit(doc.first_child()); !status)
        return status;
    std::string written;
    appendSerialised(written, doc);
    return commitElement(element, doc.first_child().name(), std::move(written), reload);
}

Status ReceiverDatabase::dodaj_wpis(const std::string& numer, const std::string& opis) {
    if (auto status = checkWritable(); !status)
        return status;
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("odb");
    element.append_attribute("n").set_value(koduj('T' + utf8ToWindows1250(numer), m_key).c_str());
    setText(element.append_child("o"), scrambledText(opis, m_key));
    std::string written;
    appendSerialised(written, doc);
    return commitElement(m_doc->elements.size(), "odb", std::move(written), true);
}

Status ReceiverDatabase::setReceiver(const std::string& zakodowany, const std::string& numer,
                                     const std::string& opis, bool active) {
    const auto element = writableReceiver(zakodowany);
    if (!element)
        return Error{element.error()};
    return editElement(
        *element,
        [&](pugi::xml_node odb) {
            pugi::xml_node description = odb.child("o");
            if (!description)
                description = odb.prepend_child("o");
            setText(description, scrambledText(opis, m_key));
            odb.attribute("n").set_value(
                koduj(stateLetter(active) + utf8ToWindows1250(numer), m_key).c_str());
            return Status{};
        },
        true);
}

Status ReceiverDatabase::setReceiverActive(const std::string& zakodowany, bool active) {
    const auto element = writableReceiver(zakodowany);
    if (!element)
        return Error{element.error()};
    return editElement(
        *element,
        [&](pugi::xml_node odb) {
            pugi::xml_attribute n = odb.attribute("n");
            std::string plain = dekoduj(n.value(), m_key);
            if (plain.empty())
                plain.push_back(stateLetter(active));
            else
                plain[0] = stateLetter(active);
            n.set_value(koduj(plain, m_key).c_str());
            return Status{};
        },
        true);
}

Status ReceiverDatabase::addTransmitterEntry(const std::string& zakodowany,
                                             const TransmitterEntry& entry) {
    const auto element = writableReceiver(zakodowany);
    if (!element)
        return Error{element.error()};
    return editElement(
        *element,
        [&](pugi::xml_node odb) {
            pugi::xml_node p = odb.append_child("p");
            const auto values = entryFields(entry);
            for (std::size_t i = 0; i < values.size(); ++i)
                p.append_attribute(kEntryAttributes[i])
                    .set_value(values[i]->data(), values[i]->size());
            if (!entry.note.empty())
                setText(p, scrambledText(entry.note, m_key));
            return Status{};
        },
        true);
}

Status ReceiverDatabase::setEntryNote(const std::string& zakodowany, const std::string& serial,
                                      const std::string& data, const std::string& note) {
    const auto element = writableReceiver(zakodowany);
    if (!element)
        return Error{element.error()};
    return editElement(
        *element,
        [&](pugi::xml_node odb) -> Status {
            for (pugi::xml_node p : odb.children("p")) {
                if (serial == p.attribute("serial").value() &&
                    data == p.attribute("data").value()) {
                    setText(p, scrambledText(note, m_key));
                    return {};
                }
            }
            return makeError(displayPath(m_dbFile) + ": no transmitter with serial " + serial +
                             " programmed on " + data +
                             " under this receiver, nothing was changed");
        },
        false);
}

std::vector<TransmitterEntry> ReceiverDatabase::entries(const std::string& zakodowany) const {
    std::vector<TransmitterEntry> result;
    const auto position = findReceiver(zakodowany);
    if (!position)
        return result;
    pugi::xml_document doc;
    const std::string_view text = m_doc->element(m_doc->receivers[*position]);
    if (!doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8))
        return result;
    for (pugi::xml_node p : doc.first_child().children("p")) {
        TransmitterEntry e;
        const auto fields = entryFields(e);
        for (std::size_t i = 0; i < fields.size(); ++i)
            *fields[i] = p.attribute(kEntryAttributes[i]).value();
        e.note = unscrambledText(p, m_key);
        result.push_back(std::move(e));
    }
    return result;
}

Status ReceiverDatabase::setAskPassword(bool ask) {
    if (auto status = checkWritable(); !status)
        return status;
    return editElement(
        m_doc->settings,
        [&](pugi::xml_node set) {
            setText(set.child("p"), koduj(stateLetter(ask) + m_key, m_scramblerKey));
            return Status{};
        },
        true);
}

Status ReceiverDatabase::setDefaultPin(const std::string& pin) {
    if (auto status = checkWritable(); !status)
        return status;
    return editElement(
        m_doc->settings,
        [&](pugi::xml_node set) {
            setText(set.child("k"), scrambledText(pin, m_key));
            return Status{};
        },
        true);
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

    // Every receiver element and the settings are written anew; whatever lies
    // between them is kept as it is.
    std::vector<std::size_t> changed = m_doc->receivers;
    changed.push_back(m_doc->settings);
    std::sort(changed.begin(), changed.end());
    std::string text;
    text.reserve(m_doc->text.size() + m_doc->text.size() / 64 + 64);
    std::size_t copied = 0;
    pugi::xml_document doc;
    for (const std::size_t index : changed) {
        const Span span = m_doc->elements[index];
        text.append(m_doc->text, copied, span.offset - copied);
        copied = span.offset + span.size;
        if (!doc.load_buffer(m_doc->text.data() + span.offset, span.size, kParseOptions,
                             pugi::encoding_utf8))
            return makeError(displayPath(m_dbFile) + ": cannot read the element to change");
        const pugi::xml_node element = doc.first_child();
        if (index == m_doc->settings) {
            setText(element.child("p"), koduj(stateLetter(m_ask) + newKey, m_scramblerKey));
            setText(element.child("k"), koduj(utf8ToWindows1250(m_pin), newKey));
        } else {
            if (pugi::xml_attribute n = element.attribute("n"))
                n.set_value(rescramble(n.value()).c_str());
            for (pugi::xml_node item : element.children()) {
                if (item.type() == pugi::node_element && (named(item, "o") || named(item, "p")))
                    setText(item, rescramble(item.text().get()));
            }
        }
        appendSerialised(text, doc);
    }
    text.append(m_doc->text, copied);
    return commit(std::move(text), true);
}

} // namespace torvalink
