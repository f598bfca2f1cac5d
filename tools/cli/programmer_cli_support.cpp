#include "programmer_cli_support.h"

#include "common/hex.h"
#include "database/receiver_database.h"
#include "programmer/cipher_buffers.h"
#include "programmer/record_building.h"

#include <charconv>
#include <cstdio>
#include <ostream>

namespace torvalink::cli {

using namespace programmer;

namespace {

std::string hexByte(std::uint8_t value) {
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

const char* kindName(std::uint8_t kind) {
    switch (kind) {
    case 0:
        return "local";
    case 1:
        return "remote, first free position";
    case 2:
        return "manager";
    case 3:
        return "remote with position number";
    default:
        return "unknown";
    }
}

// Which key the record carries, judged by deriving it again.
std::string keyVerdict(const ProgrammingRecord& record, const CipherKeys& keys) {
    CipherBuffers buffers(keys);
    if (isRemoteKind(record.kind)) {
        const std::uint32_t number = buffers.odkodujDKey(record.key);
        buffers.WprowadzDecryptionKey(1, true, number);
        if (buffers.workingKey() == record.key) {
            char text[9];
            std::snprintf(text, sizeof text, "%08u", number);
            return std::string("key of receiver ") + text;
        }
    } else {
        buffers.WprowadzDecryptionKey(0, true, 0);
        if (buffers.workingKey() == record.key)
            return "maker key";
    }
    return "not a key of this installation";
}

} // namespace

void printRecord(const ProgrammingRecord& record, const ProgrammingRecordBytes& bytes,
                 const CipherKeys& keys, std::ostream& out) {
    out << "kind: " << int{record.kind} << " (" << kindName(record.kind) << ")\n";
    out << "serial: " << record.serialNumber() << '\n';
    if (record.kind == static_cast<std::uint8_t>(TransmitterKind::RemoteWithPosition))
        out << "position: " << record.position() << '\n';
    out << "R2: " << hexByte(record.serialByte2) << '\n';
    out << "counter: " << record.counter << '\n';
    out << "key: " << keyVerdict(record, keys) << '\n';
    out << "slots:";
    for (const std::uint8_t slot : record.entrySlots)
        out << ' ' << (slot == kInactiveSlot ? std::string("-") : std::to_string(slot));
    out << '\n';
    if (record.reserved != 0)
        out << "R7: " << hexByte(record.reserved) << " (expected 0x00)\n";
    if (record.fixedByte != ProgrammingRecord::kFixedByte)
        out << "R23: " << hexByte(record.fixedByte) << " (expected 0x04)\n";
    const RecordChecksums sums = checkRecordChecksums(bytes);
    if (sums.ok()) {
        out << "checksums: ok\n";
        return;
    }
    out << "checksums: BAD";
    if (!sums.xorMatches)
        out << " (XOR " << hexByte(bytes[25]) << ", expected " << hexByte(recordXorChecksum(bytes))
            << ")";
    if (!sums.sumMatches)
        out << " (sum " << hexByte(bytes[26]) << ", expected " << hexByte(recordSumChecksum(bytes))
            << ")";
    out << '\n';
}

Result<EntrySelectors> parseEntries(const std::string& text) {
    EntrySelectors selectors{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < selectors.size(); ++i) {
        const std::size_t comma = text.find(',', start);
        if ((comma == std::string::npos) != (i + 1 == selectors.size()))
            return makeError("--entries takes eight item indexes separated by commas");
        const auto value = parseDecimal(std::string_view(text).substr(start, comma - start),
                                        kMaxEntry, "an entry");
        if (!value)
            return makeError(value.error());
        selectors[i] = static_cast<int>(*value);
        start = comma + 1;
    }
    return selectors;
}

Result<std::uint64_t> parseHexNumber(std::string_view text, std::size_t maxDigits,
                                     const std::string& what) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty() || text.size() > maxDigits)
        return makeError(what + " must be 1 to " + std::to_string(maxDigits) +
                         " hexadecimal digits");
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return makeError(what + " is not a hexadecimal number");
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

Result<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t max,
                                   const std::string& what) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || last != end || value > max)
        return makeError(what + " must be a decimal number from 0 to " + std::to_string(max));
    return value;
}

Result<std::vector<std::uint8_t>> parseHexBytes(std::string_view text, std::size_t count,
                                                const std::string& what) {
    std::vector<std::uint8_t> bytes;
    std::size_t digits = 0;
    int high = -1;
    for (const char c : text) {
        if (c == ' ')
            continue;
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return makeError(what + " holds a character that is not a hexadecimal digit");
        ++digits;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (digits != 2 * count)
        return makeError(what + " must be " + std::to_string(count) + " bytes (" +
                         std::to_string(2 * count) + " hexadecimal digits), not " +
                         std::to_string(digits) + " digits");
    return bytes;
}

void CodeCandidates::addDatabase(const ReceiverDatabase& db) {
    m_inDatabase = presentCandidates(db);
    for (const Todbiornik* r : m_inDatabase.receivers)
        m_candidates.push_back({receiverNumberValue(r->numer), r->numer + ": " + r->opis, r->opis});
}

void CodeCandidates::addReceiver(std::int32_t number) {
    m_candidates.push_back({number, std::to_string(number), {}});
}

void CodeCandidates::printRemote(const TransmitterIdentification& id, std::ostream& out) const {
    const RemoteTransmitter& r = *id.remote;
    // What depends on a key that may be the wrong one is not stated as fact.
    const bool certain = id.remoteCertain;
    const std::string notCertain = "not certain";
    out << (!certain ? "remote transmitter, kind not certain\n"
            : r.kind == TransmitterKind::RemoteWithPosition
                ? "remote transmitter with position number\n"
                : "remote transmitter, first free position\n");
    out << "receiver: " << (certain ? m_candidates[r.receiverIndex].label : notCertain) << '\n';
    out << "serial: " << r.serialNumber << '\n';
    out << "position: "
        << (!certain     ? notCertain
            : r.position ? std::to_string(*r.position)
                         : "first free")
        << '\n';
    out << "assignment code: " << int{r.assignmentCode} << '\n';
    out << "entry: " << (r.entry.empty() ? "-" : r.entry) << '\n';
    out << "buttons: " << Klawisze(static_cast<std::uint8_t>(r.buttonValue << 4)) << '\n';
    out << "counter: " << (certain ? std::to_string(r.counter) : notCertain) << '\n';
    for (const RemoteCandidate& c : id.remotes) {
        const Candidate& receiver = m_candidates[c.transmitter.receiverIndex];
        out << "receiver\t" << receiver.number << '\t' << receiver.description << '\t'
            << (c.confirmed ? "confirmed" : "possible") << '\n';
    }
}

bool CodeCandidates::identifyAndPrint(CipherBuffers& buffers, const ReceivedCodeBytes& code,
                                      std::ostream& out) const {
    std::vector<std::int32_t> numbers;
    for (const Candidate& c : m_candidates)
        numbers.push_back(c.number);
    // Receivers given by number have no log.
    const CandidateLog log = [this](std::size_t index) {
        return index < m_inDatabase.receivers.size() ? m_inDatabase.log(index)
                                                     : std::vector<TransmitterEntry>{};
    };
    const TransmitterIdentification id = identifyTransmitter(buffers, code, numbers, log);
    if (id.makerKey) {
        out << (id.makerKey->kind == TransmitterKind::Manager ? "manager transmitter\n"
                                                              : "local transmitter\n")
            << "serial: " << id.makerKey->serialNumber << '\n'
            << "buttons: " << id.makerKey->buttons << '\n'
            << "counter: " << id.makerKey->counter << '\n';
    }
    if (id.ownFormat) {
        out << "maker's own transmitter\n"
            << "serial: " << id.ownFormat->serialNumber << '\n'
            << "buttons: " << id.ownFormat->buttons << '\n'
            << "counter: " << id.ownFormat->counter << '\n';
    }
    if (id.remote)
        printRemote(id, out);
    if (!id.recognised())
        out << "not recognised\n";
    return id.recognised();
}

} // namespace torvalink::cli
