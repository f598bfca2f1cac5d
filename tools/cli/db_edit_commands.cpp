// torvalink-cli db add-receiver / set-password: the receiver list's and the
// settings dialog's changes for scripts, through the same core code and with
// the same refusals. Passwords are read from the terminal or standard input
// (never the command line) and never printed. Each command holds the
// database's lock from its load to its save, so parallel runs and the program
// never lose each other's changes.

#include "cli.h"
#include "common/installation_settings.h"
#include "database/receiver_database.h"
#include "database/receiver_edits.h"
#include "secret_input.h"
#include "settings_option.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

namespace torvalink::cli {

extern const CommandGroup kDbGroup;

namespace {

namespace fs = std::filesystem;

// Core messages of failed saves end with "nothing was changed" already.
std::string refusalText(const std::string& reason) {
    constexpr std::string_view kNothingChanged = "nothing was changed";
    if (std::string_view(reason).ends_with(kNothingChanged))
        return reason;
    return reason + ", " + std::string(kNothingChanged);
}

struct PasswordChange {
    std::string oldPassword;
    std::string newPassword;
    std::string repeated;
};

// The old and the new password: typed without echo (the new one twice), or
// two lines of standard input.
Result<PasswordChange> readPasswords(Streams io) {
    PasswordChange change;
    const bool terminal = secretsComeFromTerminal(io);
    auto oldPassword = readSecretLine(io, "Old password: ");
    if (!oldPassword)
        return Error{oldPassword.error()};
    auto newPassword = readSecretLine(io, "New password: ");
    if (!newPassword)
        return Error{newPassword.error()};
    change.oldPassword = std::move(*oldPassword);
    change.newPassword = std::move(*newPassword);
    change.repeated = change.newPassword;
    if (terminal) {
        auto repeated = readSecretLine(io, "Repeat the new password: ");
        if (!repeated)
            return Error{repeated.error()};
        change.repeated = std::move(*repeated);
    }
    return change;
}

} // namespace

// args: add-receiver [--settings FILE] DATABASE NUMBER DESCRIPTION
//       set-password [--settings FILE] DATABASE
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
    const bool adding = command == "add-receiver";
    if (values.size() != (adding ? 3u : 1u))
        return usageError(kDbGroup, io,
                          "db " + command + ": " +
                              (adding ? "FILE NUMBER DESCRIPTION are needed"
                                      : "only the FILE is given; the passwords are read from "
                                        "the terminal or standard input"));
    const auto settings = loadSettingsFor(settingsFile);
    if (!settings) {
        io.err << "torvalink-cli: " << settings.error() << '\n';
        return kExitFailure;
    }
    std::optional<PasswordChange> passwords;
    if (!adding) {
        auto typed = readPasswords(io);
        if (!typed) {
            io.err << "torvalink-cli: db " << command << ": " << refusalText(typed.error()) << '\n';
            return kExitFailure;
        }
        passwords = std::move(*typed);
    }
    ReceiverDatabase db(*settings);
    const fs::path file(values[0]);
    db.setDBfile(file);
    Status status = db.lockDBfile();
    if (status)
        status = db.wczytaj_dane(file);
    if (!status) {
        io.err << "torvalink-cli: " << refusalText(status.error()) << '\n';
        return kExitFailure;
    }
    const EditResult result =
        adding ? addReceiver(db, values[1], values[2])
               : changeProgramPassword(db, passwords->oldPassword, passwords->newPassword,
                                       passwords->repeated);
    if (!result.ok()) {
        io.err << "torvalink-cli: db " << command << ": " << refusalText(describe(result)) << '\n';
        return kExitFailure;
    }
    if (adding)
        io.out << values[1]
               << (result.outcome == EditOutcome::Revived
                       ? ": revived with its transmitter history\n"
                       : ": added\n");
    else
        io.out << "password changed\n";
    return kExitOk;
}

} // namespace torvalink::cli
