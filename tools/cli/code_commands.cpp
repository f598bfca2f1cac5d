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

    ReceiverDatabase db(*settings);
    CodeCandidates candidates;
    if (line->database) {
        if (const Status status = db.wczytaj_dane(*line->database); !status) {
            io.err << "torvalink-cli: " << status.error() << '\n';
            return kExitFailure;
        }
        candidates.addDatabase(db);
    }
    for (const std::string& text : line->receivers) {
        const std::int32_t number = receiverNumberValue(text);
        if (number < 0)
            return usageError(kCodeGroup, io,
                              "code decode: '" + text + "' is not a receiver number");
        candidates.addReceiver(number);
    }
    const auto code = ReceivedCode::fromBytes(*bytes);
    CipherBuffers buffers(cipherKeysFrom(*settings));
    return candidates.identifyAndPrint(buffers, code->bytes, io.out) ? kExitOk : kExitFailure;
}

} // namespace

} // namespace torvalink::cli
