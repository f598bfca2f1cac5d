#pragma once

// What the programmer command groups (keeloq, code, record, programmer) share:
// reading hex arguments, printing a record and identifying a received code;
// the installation settings come from settings_option.h.

#include "common/result.h"
#include "programmer/decryption_key.h"
#include "programmer/programming_form.h"
#include "programmer/programming_record.h"
#include "programmer/received_code.h"
#include "programmer/transmitter_identification.h"
#include "settings_option.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink {
class ReceiverDatabase;
}

namespace torvalink::cli {

// A hex number of 1..maxDigits digits, with or without "0x".
Result<std::uint64_t> parseHexNumber(std::string_view text, std::size_t maxDigits,
                                     const std::string& what);

// A decimal number from 0 to max.
Result<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t max,
                                   const std::string& what);

// Exactly `count` bytes written as hex pairs; spaces between them are allowed.
Result<std::vector<std::uint8_t>> parseHexBytes(std::string_view text, std::size_t count,
                                                const std::string& what);

// The entry selectors: eight item indexes 0..99, comma separated.
Result<programmer::EntrySelectors> parseEntries(const std::string& text);

// A record's fields, the key it carries (named, never printed) and the checksum verdict.
void printRecord(const programmer::ProgrammingRecord& record,
                 const programmer::ProgrammingRecordBytes& bytes,
                 const programmer::CipherKeys& keys, std::ostream& out);

// The receivers a received code is tried against, as the reading view tries
// them: the present receivers of a database (their programming logs confirm),
// then receivers given by number.
class CodeCandidates {
public:
    // The database must outlive this.
    void addDatabase(const ReceiverDatabase& db);
    void addReceiver(std::int32_t number);

    // Identifies the code and prints what it is, one line per fitting receiver
    // at the end; false when nothing recognises it.
    bool identifyAndPrint(programmer::CipherBuffers& buffers,
                          const programmer::ReceivedCodeBytes& code, std::ostream& out) const;

private:
    void printRemote(const programmer::TransmitterIdentification& id, std::ostream& out) const;

    struct Candidate {
        std::int32_t number;
        std::string label; // how the reading view names it
        std::string description;
    };
    std::vector<Candidate> m_candidates;
    programmer::DatabaseCandidates m_inDatabase;
};

} // namespace torvalink::cli
