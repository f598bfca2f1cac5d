// torvalink-cli code: identifies a received transmitter code the way the
// reading view does. Remote transmitters are recognised only under the keys of
// the candidate receivers: the present receivers of --db, then each --receiver.
// Every receiver the code fits gets a line of its own, those whose programming
// log confirms the transmitter first.

#include "cli.h"
#include "database/receiver_database.h"
#include "programmer/transmitter_identification.h"
#include "programmer_cli_support.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace torvalink::cli {

namespace {

namespace fs = std::filesystem;
using namespace programmer;

int runCode(const Args& args, Streams io);

} // namespace

extern const CommandGroup kCodeGroup;
const CommandGroup kCodeGroup{
    "code", "  code decode [--settings FILE] [--db FILE] [--receiver NUMBER]... HEX18\n", &runCode};

namespace {

struct CodeCommandLine {
    std::optional<fs::path> settings;
    std::optional<fs::path> database;
    std::vector<std::string> receivers;
    std::optional<std::string> code;
};

std::optional<CodeCommandLine> parseCodeArgs(const Args& args, std::string& problem) {
    if (args.empty() || args[0] != "decode") {
        problem =
            args.empty() ? "code: a command is needed" : "code: unknown command '" + args[0] + "'";
        return std::nullopt;
    }
    CodeCommandLine line;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--settings" && hasValue) {
            line.settings = fs::path(args[++i]);
        } else if (args[i] == "--db" && hasValue) {
            line.database = fs::path(args[++i]);
        } else if (args[i] == "--receiver" && hasValue) {
            line.receivers.push_back(args[++i]);
        } else if (args[i].rfind("--", 0) == 0 || line.code) {
            problem = "code decode: unexpected '" + args[i] + "'";
            return std::nullopt;
        } else {
            line.code = args[i];
        }
    }
    if (!line.code) {
        problem = "code decode: the received code is missing";
        return std::nullopt;
    }
    return line;
}

// A candidate receiver: its number, how the reading view names it, and its description.
struct Candidate {
    std::int32_t number;
    std::string label;
    std::string description;
};

void printRemote(const TransmitterIdentification& id, const std::vector<Candidate>& candidates,
                 std::ostream& out) {
    const RemoteTransmitter& r = *id.remote;
    // What depends on a key that may be the wrong one is not stated as fact.
    const bool certain = id.remoteCertain;
    const std::string notCertain = "not certain";
    out << (!certain ? "remote transmitter, kind not certain\n"
            : r.kind == TransmitterKind::RemoteWithPosition
                ? "remote transmitter with position number\n"
                : "remote transmitter, first free position\n");
    out << "receiver: " << (certain ? candidates[r.receiverIndex].label : notCertain) << '\n';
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
        const Candidate& receiver = candidates[c.transmitter.receiverIndex];
        out << "receiver\t" << receiver.number << '\t' << receiver.description << '\t'
            << (c.confirmed ? "confirmed" : "possible") << '\n';
    }
}

int runCode(const Args& args, Streams io) {
    std::string problem;
    const auto line = parseCodeArgs(args, problem);
    if (!line)
        return usageError(kCodeGroup, io, problem);
    const auto bytes = parseHexBytes(*line->code, kReceivedCodeSize, "a received code");
    if (!bytes)
        return usageError(kCodeGroup, io, "code decode: " + bytes.error());
    const auto settings = loadSettingsFor(line->settings);
    if (!settings) {
        io.err << "torvalink-cli: " << settings.error() << '\n';
        return kExitFailure;
    }

    std::vector<Candidate> candidates;
    ReceiverDatabase db(*settings);
    DatabaseCandidates inDatabase;
    if (line->database) {
        if (const Status status = db.wczytaj_dane(*line->database); !status) {
            io.err << "torvalink-cli: " << status.error() << '\n';
            return kExitFailure;
        }
        inDatabase = presentCandidates(db);
        for (const Todbiornik* r : inDatabase.receivers)
            candidates.push_back(
                {receiverNumberValue(r->numer), r->numer + ": " + r->opis, r->opis});
    }
    for (const std::string& text : line->receivers) {
        const std::int32_t number = receiverNumberValue(text);
        if (number < 0)
            return usageError(kCodeGroup, io,
                              "code decode: '" + text + "' is not a receiver number");
        candidates.push_back({number, std::to_string(number), {}});
    }
    std::vector<std::int32_t> numbers;
    for (const Candidate& c : candidates)
        numbers.push_back(c.number);
    // Receivers given with --receiver have no log.
    const CandidateLog log = [&](std::size_t index) {
        return index < inDatabase.receivers.size() ? inDatabase.log(index)
                                                   : std::vector<TransmitterEntry>{};
    };

    const auto code = ReceivedCode::fromBytes(*bytes);
    CipherBuffers buffers(cipherKeysFrom(*settings));
    const TransmitterIdentification id = identifyTransmitter(buffers, code->bytes, numbers, log);
    if (id.makerKey) {
        io.out << (id.makerKey->kind == TransmitterKind::Manager ? "manager transmitter\n"
                                                                 : "local transmitter\n")
               << "serial: " << id.makerKey->serialNumber << '\n'
               << "buttons: " << id.makerKey->buttons << '\n'
               << "counter: " << id.makerKey->counter << '\n';
    }
    if (id.ownFormat) {
        io.out << "maker's own transmitter\n"
               << "serial: " << id.ownFormat->serialNumber << '\n'
               << "buttons: " << id.ownFormat->buttons << '\n'
               << "counter: " << id.ownFormat->counter << '\n';
    }
    if (id.remote)
        printRemote(id, candidates, io.out);
    if (!id.recognised()) {
        io.out << "not recognised\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

} // namespace torvalink::cli
