// torvalink-cli db: looks into a receiver database for support staff. The
// scrambler key comes from the installation settings (--settings, or the
// file settings_option.h finds). The password and the PIN are secrets and are
// never printed.

#include "cli.h"
#include "common/atomic_file.h"
#include "common/installation_settings.h"
#include "database/receiver_database.h"
#include "settings_option.h"
#include "tsv_field.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace torvalink::cli {

namespace {

namespace fs = std::filesystem;

// add-receiver and set-password appear here for the usage text, but runDb hands them to runDbEdit
// before parseDbArgs, which accepts only dump and check.
const char* const kDbUsage = "  db dump [--settings FILE] DATABASE\n"
                             "  db check [--settings FILE] DATABASE\n"
                             "  db add-receiver [--settings FILE] DATABASE NUMBER DESCRIPTION\n"
                             "  db set-password [--settings FILE] DATABASE\n"
                             "     (the old and the new password: typed without echo, or two\n"
                             "      lines of standard input)\n";

int runDb(const Args& args, Streams io);

} // namespace

// Declared outside the anonymous namespace because its definition is in another file and needs
// external linkage.
int runDbEdit(const Args& args, Streams io); // db_edit_commands.cpp

// The extern declaration gives the const group external linkage, so db_edit_commands.cpp can name
// kDbGroup for its usage errors.
extern const CommandGroup kDbGroup;
const CommandGroup kDbGroup{"db", kDbUsage, &runDb};

namespace {

struct DbCommandLine {
    std::string command;
    std::optional<fs::path> settings;
    fs::path database;
};

std::optional<DbCommandLine> parseDbArgs(const Args& args, std::string& problem) {
    if (args.empty()) {
        problem = "db: a command is needed";
        return std::nullopt;
    }
    DbCommandLine line{args[0], std::nullopt, {}};
    if (line.command != "dump" && line.command != "check") {
        problem = "db: unknown command '" + line.command + "'";
        return std::nullopt;
    }
    std::optional<fs::path> database;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size()) {
            line.settings = fs::path(args[++i]);
        } else if (args[i].rfind("--", 0) == 0 || database) {
            problem = "db " + line.command + ": unexpected '" + args[i] + "'";
            return std::nullopt;
        } else {
            database = fs::path(args[i]);
        }
    }
    if (!database) {
        problem = "db " + line.command + ": the database file is missing";
        return std::nullopt;
    }
    line.database = *database;
    return line;
}

// Writes tab-separated rows with the header's 18 columns. A receiver row fills the first four and
// leaves the 14 entry columns empty. Each of its entry rows repeats the receiver number, leaves
// state and description empty, and fills the rest. Entry rows line up with the header when cb
// holds eight values.
void dump(const ReceiverDatabase& db, std::ostream& out) {
    out << "kind\tnumber\tstate\tdescription\tkr\tcb1\tcb2\tcb3\tcb4\tcb5\tcb6\tcb7\tcb8\tnrp\tkb"
           "\tdata\tserial\tnote\n";
    const std::string noEntryColumns(14, '\t');
    // Deleted receivers are listed as well, and their entries are still looked up by zakodowany.
    for (const Todbiornik& r : db.baza()) {
        out << "receiver\t" << tsvField(r.numer) << '\t' << (r.jest ? "active" : "deleted") << '\t'
            << tsvField(r.opis) << noEntryColumns << '\n';
        for (const TransmitterEntry& e : db.entries(r.zakodowany)) {
            out << "entry\t" << tsvField(r.numer) << "\t\t\t" << tsvField(e.kr);
            for (const std::string& cb : e.cb)
                out << '\t' << tsvField(cb);
            out << '\t' << tsvField(e.nrp) << '\t' << tsvField(e.kb) << '\t' << tsvField(e.data)
                << '\t' << tsvField(e.serial) << '\t' << tsvField(e.note) << '\n';
        }
    }
}

// Counts the active receivers and all transmitter entries, those of deleted receivers included,
// for the one-line report of check.
void summary(const ReceiverDatabase& db, const fs::path& path, std::ostream& out) {
    std::size_t active = 0;
    std::size_t entries = 0;
    for (const Todbiornik& r : db.baza()) {
        active += r.jest ? 1 : 0;
        entries += db.entries(r.zakodowany).size();
    }
    out << displayPath(path) << ": ok, " << db.baza().size() << " receivers (" << active
        << " active), " << entries << " transmitter entries\n";
}

int runDb(const Args& args, Streams io) {
    // Must come before parseDbArgs, which would refuse these two commands as unknown.
    if (!args.empty() && (args[0] == "add-receiver" || args[0] == "set-password"))
        return runDbEdit(args, io);
    std::string problem;
    const auto line = parseDbArgs(args, problem);
    if (!line)
        return usageError(kDbGroup, io, problem);
    const auto settings = loadSettingsFor(line->settings);
    if (!settings) {
        io.err << "torvalink-cli: " << settings.error() << '\n';
        return kExitFailure;
    }
    ReceiverDatabase db(*settings);
    if (const Status status = db.wczytaj_dane(line->database); !status) {
        io.err << "torvalink-cli: " << status.error() << '\n';
        return kExitFailure;
    }
    // Only dump and check get past parseDbArgs, so the else branch is check.
    if (line->command == "dump")
        dump(db, io.out);
    else
        summary(db, line->database, io.out);
    return kExitOk;
}

} // namespace

} // namespace torvalink::cli
