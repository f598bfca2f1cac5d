// torvalink-cli db add-receiver / set-password: the receiver list's and the
// settings dialog's changes for scripts, through the same core code and with
// the same refusals. Passwords are never printed.

#include "cli.h"
#include "common/installation_settings.h"
#include "settings_option.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace torvalink::cli {

extern const CommandGroup kDbGroup;

namespace {

namespace fs = std::filesystem;

} // namespace

// args: add-receiver|set-password [--settings FILE] DATABASE VALUES...
int runDbEdit(const Args& args, Streams io) {
    const std::string& command = args[0];
    std::optional<fs::path> settingsFile;
    Args values;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size())
            settingsFile = fs::path(args[++i]);
        else
            values.push_back(args[i]);
    }
    if (values.size() != 3) // the file and two values
        return usageError(
            kDbGroup, io,
            "db " + command + ": " +
                (command == "add-receiver" ? "FILE NUMBER DESCRIPTION" : "FILE OLD NEW") +
                " are needed");
    const auto settings = loadSettingsFor(settingsFile);
    if (!settings) {
        io.err << "torvalink-cli: " << settings.error() << '\n';
        return kExitFailure;
    }
    ReceiverDatabase db(*settings);
    const fs::path file(values[0]);
    if (const Status status = db.wczytaj_dane(file); !status) {
        io.err << "torvalink-cli: " << status.error() << '\n';
        return kExitFailure;
    }
    db.setDBfile(file);
    const EditResult result = command == "add-receiver"
                                  ? addReceiver(db, values[1], values[2])
                                  : changeProgramPassword(db, values[1], values[2], values[2]);
    if (!result.ok()) {
        io.err << "torvalink-cli: db " << command << ": " << describe(result)
               << ", nothing was changed\n";
        return kExitFailure;
    }
    if (command == "add-receiver")
        io.out << values[1]
               << (result.outcome == EditOutcome::Revived
                       ? ": revived with its transmitter history\n"
                       : ": added\n");
    else
        io.out << "password changed\n";
    return kExitOk;
}

} // namespace torvalink::cli
