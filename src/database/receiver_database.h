#pragma once

// The receiver database: one XML file holding the program password with its
// ask-at-start flag, the default receiver PIN, every receiver and every remote
// transmitter programmed for it. All user values are scrambled (scrambler.h)
// Windows-1250 bytes (codepage.h); every text at this API is UTF-8.
//
// The document is kept in memory as the file's text, with the place of every
// element under the root; an element is parsed when it is read or changed, so
// a large database takes little more memory than its file. Next to it are
// the receiver records `baza`. Every writer changes one element (or all, for
// a new password), saves the whole file atomically and rebuilds the records
// from the text it has just written ("loads it again"). Every writer and
// every load is all-or-nothing: when it fails, the file and everything in
// memory are exactly as before, and the error names the file.
//
// The program and torvalink-cli may write the same file. Every save holds
// the file's lock (`<file>.lock` beside it) and is refused when the file no
// longer holds what this object last read or wrote there, so that no change
// of another writer is lost silently. changedOnDisk() tells a reader that it
// should load the file again (receiver_edits.h does so and repeats the change).

#include "common/file_lock.h"
#include "common/installation_settings.h"
#include "common/result.h"
#include "database/receiver_records.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
} // namespace pugi

namespace torvalink {

class ReceiverDatabase {
public:
    // Takes the scrambler key and what a new database starts with; keeps no
    // other key material.
    explicit ReceiverDatabase(const InstallationSettings& settings);
    ~ReceiverDatabase();
    ReceiverDatabase(ReceiverDatabase&&) noexcept;
    ReceiverDatabase& operator=(ReceiverDatabase&&) noexcept;
    ReceiverDatabase(const ReceiverDatabase&) = delete;
    ReceiverDatabase& operator=(const ReceiverDatabase&) = delete;

    // The text of a new database: the declaration and <ad><set><p/><k/></set></ad>
    // with the initial password entry and PIN scrambled, no whitespace.
    std::string templateText() const;
    // Writes templateText() to `sol`, creating its folder (one level).
    Status writeTemplate(const std::filesystem::path& sol) const;

    // Replaces the document and everything derived from it by the file at
    // `sol`. Refuses files that are not well-formed XML (path, line, reason),
    // with anything after the root element, whose root is not <ad>, that have
    // no <set>, a <set> without <p> or <k>, or an empty password; and files
    // whose values cannot be read back safely: a value that is not one piece
    // of scrambled text (hex of even length), a state letter other than T or
    // N, a PIN that is not six digits, a receiver number that is not eight
    // digits (another installation's scrambler key, or damage), the same
    // receiver element twice. Only regular files up to kMaxFileBytes are read.
    // On failure nothing in memory changes. Loading DBfile also removes the
    // temporary files a killed writer left beside it.
    Status wczytaj_dane(const std::filesystem::path& sol);
    // The same from bytes in memory; `sourceName` names them in messages.
    Status loadFromBytes(std::string_view bytes, const std::string& sourceName);

    // The largest file read: 100,000 receivers with 10 transmitters each
    // take about 180 MB. Loaded, a database takes about 1.2 times its file.
    static constexpr std::uintmax_t kMaxFileBytes = 512 * 1024 * 1024;

    // Writes the document unchanged to `sol`, creating its folder (one level:
    // its parent must exist). Refused while no database is loaded.
    Status zapisz_dane(const std::filesystem::path& sol) const;
    // Writes the document over DBfile whatever it holds now (a backup
    // import), under the file's lock.
    Status replaceDBfile();

    // Holds DBfile's lock until unlockDBfile() or the end of this object, so
    // that a load and the changes after it are one step for every other
    // writer (torvalink-cli does this). Without it each save takes the lock
    // for itself.
    Status lockDBfile();
    void unlockDBfile();
    bool holdsLock() const { return m_lock.has_value(); }
    // Whether DBfile holds something else than what this object last read
    // from or wrote to it (another program saved it). A missing file, or a
    // database that came from elsewhere, is no change. A file of another size
    // has changed; one of the same size is hashed as it is read, never held
    // whole.
    Result<bool> changedOnDisk() const;
    // Exactly the bytes zapisz_dane writes (empty while nothing is loaded).
    const std::string& documentText() const;

    bool loaded() const;
    // Changes with every load and every saved change, so that readers may keep
    // what they derived from the document until it changes.
    std::uint64_t revision() const { return m_revision; }

    // The database file every writer saves to.
    void setDBfile(std::filesystem::path path);
    const std::filesystem::path& DBfile() const;

    // Appends a record (jest = true, empty zakodowany) to baza only.
    void baza_add(const std::string& numer, const std::string& opis);
    // Adds a receiver element at the end, saves to DBfile and loads again.
    Status dodaj_wpis(const std::string& numer, const std::string& opis);

    const std::vector<Todbiornik>& baza() const;
    const std::string& haslo() const;
    const std::string& pin_dom() const;
    bool wymagaj_hasla() const;

    // Writers. Each finds the receiver element by its stored attribute `n`
    // (Todbiornik::zakodowany; the first element that carries it), refuses
    // when there is none, saves to DBfile and loads again unless stated.

    // Rewrites `n` (state letter + numer) and the description `o`.
    Status setReceiver(const std::string& zakodowany, const std::string& numer,
                       const std::string& opis, bool active);
    // Rewrites only the state letter of `n`, keeping the number it holds.
    Status setReceiverActive(const std::string& zakodowany, bool active);
    // Appends a transmitter entry <p kr cb1..cb8 nrp kb data serial>note</p>.
    Status addTransmitterEntry(const std::string& zakodowany, const TransmitterEntry& entry);
    // Sets the note of the first entry with this serial and date (compared as
    // text). Saves without loading again.
    Status setEntryNote(const std::string& zakodowany, const std::string& serial,
                        const std::string& data, const std::string& note);
    // The transmitter entries of a receiver in document order, notes
    // unscrambled; empty when there is no such receiver.
    std::vector<TransmitterEntry> entries(const std::string& zakodowany) const;

    // The ask-at-start flag (the password entry `p`).
    Status setAskPassword(bool ask);
    // The default receiver PIN (`k`).
    Status setDefaultPin(const std::string& pin);
    // Rescrambles every value of the file with the new password. Refuses an
    // empty password and one with characters Windows-1250 lacks (they would
    // be stored as '?', and the typed password would never match again).
    Status changePassword(const std::string& newPassword);

private:
    struct Document;
    struct Derived;
    struct Analysed;

    Result<Analysed> analyse(std::string text, const std::string& sourceName) const;
    Status load(std::string bytes, const std::string& sourceName);
    Status checkWritable() const;
    Result<std::size_t> writableReceiver(const std::string& zakodowany) const;
    // The position of the receiver element with this stored number, in
    // receiver order (baza's order).
    std::optional<std::size_t> findReceiver(const std::string& zakodowany) const;
    Status editElement(std::size_t element, const std::function<Status(pugi::xml_node)>& edit,
                       bool reload);
    Status commit(std::string text, bool reload);
    Status commitElement(std::size_t element, std::string_view name, std::string elementText,
                         bool reload);
    Status saveUnderLock(std::span<const std::string_view> pieces);
    void adopt(Derived&& derived);
    Result<std::optional<FileLock>> lockForSaving() const;
    Status checkUnchangedOnDisk() const;
    void rememberWritten();
    std::uint64_t knownHash() const;

    std::string m_scramblerKey;
    std::string m_initialPassword;
    std::string m_initialPin;
    bool m_initialAsk = true;

    std::unique_ptr<Document> m_doc; // null until a database is loaded
    std::vector<Todbiornik> m_baza;
    std::string m_haslo; // UTF-8, for the login
    std::string m_key;   // the password's Windows-1250 bytes: the key of every value
    std::string m_pin;
    bool m_ask = false;
    std::filesystem::path m_dbFile;
    std::uint64_t m_revision = 0;
    std::optional<FileLock> m_lock; // held by lockDBfile()

    // What this object last read from or wrote to a file: the file's path,
    // its size and a hash of its bytes. No hash: the file held the document's
    // text, hashed only when a save needs it.
    std::filesystem::path m_knownFile;
    mutable std::optional<std::uint64_t> m_knownHash;
    std::uintmax_t m_knownSize = 0;
};

} // namespace torvalink
