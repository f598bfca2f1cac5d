// torvalink-cli record: building the 27-byte programming record exactly as
// the programming view writes it, and the fields of a record as read back from
// a transmitter, with the checksum verdict. Decoding never prints key bytes;
// the record's key is only named (maker key, or the receiver it was derived for).

#include "cli.h"
#include "programmer/cipher_buffers.h"
#include "programmer/programming_record.h"
#include "programmer/record_building.h"
#include "programmer/transmitter_identification.h"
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

// Declared ahead so kRecordGroup can take its address before the function is defined.
int runRecord(const Args& args, Streams io);

} // namespace

// The extern declaration gives this const object external linkage, so other files can name the
// group.
extern const CommandGroup kRecordGroup;
const CommandGroup kRecordGroup{
    "record",
    "  record decode [--settings FILE] HEX54\n"
    "  record build [--settings FILE] --kind 0|1|2 --layout two|four --entries CB1,...,CB8\n"
    "               --serial S [--receiver NUMBER] [--position P] [--reuse SERIAL:COUNTER]\n",
    &runRecord};

namespace {

// --reuse SERIAL:COUNTER: the identity of a transmitter read back.
Result<Todczyt_odb> parseReuse(const std::string& text) {
    // Split at the first colon. The serial is limited to 24 bits (0xFFFFFF) and the counter to 16
    // bits (0xFFFF); the first failing part's error is returned.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return makeError("--reuse takes SERIAL:COUNTER");
    const auto serial =
        parseDecimal(std::string_view(text).substr(0, colon), 0xFFFFFF, "the serial");
    const auto counter =
        parseDecimal(std::string_view(text).substr(colon + 1), 0xFFFF, "the counter");
    if (!serial || !counter)
        return makeError(!serial ? serial.error() : counter.error());
    Todczyt_odb identity;
    // The serial is stored as three bytes, low byte in numer_seryjny5: 0x123456 gives
    // numer_seryjny5 0x56, numer_seryjny4 0x34 and numer_seryjny3 0x12.
    identity.numer_seryjny5 = static_cast<std::uint8_t>(*serial);
    identity.numer_seryjny4 = static_cast<std::uint8_t>(*serial >> 8);
    identity.numer_seryjny3 = static_cast<std::uint8_t>(*serial >> 16);
    identity.licznik = static_cast<std::uint32_t>(*counter);
    return identity;
}

// args[0] is "build", so options start at index 1. Every option takes exactly one value, and a
// repeated option overwrites the earlier one. The four flags record which required options were
// seen.
int runBuild(const Args& args, Streams io) {
    std::optional<fs::path> settingsFile;
    RecordRequest request;
    bool kind = false, layout = false, entries = false, serial = false;
    const auto bad = [&](const std::string& problem) {
        return usageError(kRecordGroup, io, "record build: " + problem);
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        // An option given as the last argument, with no value after it, is refused before its
        // value is read.
        if (i + 1 >= args.size())
            return bad("'" + option + "' needs a value");
        const std::string& value = args[++i];
        if (option == "--settings") {
            settingsFile = fs::path(value);
        } else if (option == "--kind") {
            const auto k = parseDecimal(value, kKindIndexWithPosition, "--kind");
            if (!k)
                return bad(k.error());
            request.kindIndex = static_cast<int>(*k);
            kind = true;
        } else if (option == "--layout") {
            if (value != "two" && value != "four")
                return bad("--layout is two or four");
            request.layout = value == "two" ? ButtonLayout::TwoButton : ButtonLayout::FourButton;
            layout = true;
        } else if (option == "--entries") {
            const auto e = parseEntries(value);
            if (!e)
                return bad(e.error());
            request.selectors = *e;
            entries = true;
        } else if (option == "--serial") {
            const auto s = parseDecimal(value, 0xFFFFFFFF, "--serial");
            if (!s)
                return bad(s.error());
            request.serialSource = static_cast<std::uint32_t>(*s);
            serial = true;
        } else if (option == "--receiver") {
            // Needs exactly eight characters that receiverNumberValue accepts; a negative result
            // from it counts as invalid.
            if (value.size() != 8 || receiverNumberValue(value) < 0)
                return bad("--receiver is a receiver number of eight digits");
            request.receiverNumber = receiverNumberValue(value);
        } else if (option == "--position") {
            const auto p = parseDecimal(value, kMaxPosition, "--position");
            if (!p)
                return bad(p.error());
            request.position = static_cast<std::int32_t>(*p);
        } else if (option == "--reuse") {
            const auto r = parseReuse(value);
            if (!r)
                return bad(r.error());
            request.reuse = *r;
        } else {
            return bad("unexpected '" + option + "'");
        }
    }
    if (!kind || !layout || !entries || !serial)
        return bad("--kind, --layout, --entries and --serial are needed");
    // That kind needs a position, so a negative position is refused here rather than in the record
    // builder.
    if (request.kindIndex == kKindIndexWithPosition && request.position < 0)
        return bad("a transmitter with position number needs --position");
    // The reused identity takes the receiver number, and a negative receiverNumber is stored as 0.
    if (request.reuse)
        request.reuse->numer_odbiornika =
            static_cast<std::uint32_t>(std::max(0, request.receiverNumber));
    // Settings load only after every argument has been checked, so usage errors never depend on
    // the settings file.
    const auto settings = loadSettingsFor(settingsFile);
    if (!settings) {
        io.err << "torvalink-cli: " << settings.error() << '\n';
        return kExitFailure;
    }
    CipherBuffers buffers(cipherKeysFrom(*settings));
    const auto record = buildProgrammingRecord(request, buffers);
    if (!record)
        return bad(record.error());
    // Each byte prints as two uppercase hex digits with no separators; a 27-byte record gives the
    // 54 characters that "record decode" takes as HEX54.
    for (const std::uint8_t b : record->toBytes()) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", b);
        io.out << pair;
    }
    io.out << '\n';
    return kExitOk;
}

// "build" is handed to runBuild whole. "decode" takes one hex argument and an optional --settings
// FILE. A "--settings" with no value after it, any other "--" argument or a second hex argument
// gives a usage error.
int runRecord(const Args& args, Streams io) {
    std::optional<fs::path> settingsFile;
    std::optional<std::string> hex;
    if (!args.empty() && args[0] == "build")
        return runBuild(args, io);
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
    // The hex must give kProgrammingRecordSize bytes; otherwise this is a usage error, not a
    // decoding failure.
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
    // The record is printed even when its checksums fail, but the exit code then reports failure.
    return checkRecordChecksums(raw).ok() ? kExitOk : kExitFailure;
}

} // namespace

} // namespace torvalink::cli
