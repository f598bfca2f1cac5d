// torvalink-cli record: the fields of a 27-byte programming record as read
// back from a transmitter, with the checksum verdict. Key bytes are never
// printed; the record's key is only named (maker key, or the receiver it was
// derived for).

#include "cli.h"
#include "programmer/cipher_buffers.h"
#include "programmer/programming_record.h"
#include "programmer_cli_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>

namespace torvalink::cli {

namespace {

namespace fs = std::filesystem;
using namespace programmer;

int runRecord(const Args& args, Streams io);

} // namespace

extern const CommandGroup kRecordGroup;
const CommandGroup kRecordGroup{"record", "  record decode [--settings FILE] HEX54\n", &runRecord};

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

int runRecord(const Args& args, Streams io) {
    std::optional<fs::path> settingsFile;
    std::optional<std::string> hex;
    if (args.empty() || args[0] != "decode")
        return usageError(kRecordGroup, io,
                          args.empty() ? "record: a command is needed"
                                       : "record: unknown command '" + args[0] + "'");
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size())
            settingsFile = fs::path(args[++i]);
        else if (args[i].rfind("--", 0) == 0 || hex)
            return usageError(kRecordGroup, io, "record decode: unexpected '" + args[i] + "'");
        else
            hex = args[i];
    }
    if (!hex)
        return usageError(kRecordGroup, io, "record decode: the record is missing");
    const auto bytes = parseHexBytes(*hex, kProgrammingRecordSize, "a programming record");
    if (!bytes)
        return usageError(kRecordGroup, io, "record decode: " + bytes.error());
    const auto settings = loadSettingsFor(settingsFile);
    if (!settings) {
        io.err << "torvalink-cli: " << settings.error() << '\n';
        return kExitFailure;
    }
    const auto record = ProgrammingRecord::fromBytes(*bytes);
    if (!record)
        return usageError(kRecordGroup, io, "record decode: " + record.error());
    ProgrammingRecordBytes raw{};
    std::copy(bytes->begin(), bytes->end(), raw.begin());
    printRecord(*record, raw, cipherKeysFrom(*settings), io.out);
    return checkRecordChecksums(raw).ok() ? kExitOk : kExitFailure;
}

} // namespace

} // namespace torvalink::cli
