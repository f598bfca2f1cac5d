/*
 * Carries out "receiver transfer". It parses the arguments, loads the .tvl file, downloads the
 * receiver's current table through openAndDownload and compares the file's transmitters with it.
 * It prints that summary and, if any, the setting changes, then asks for confirmation. An
 * OfflineTransfer then runs its plan on the same connection inside a local event loop, and a
 * result line is printed for each command. The port is closed on every exit path after it was
 * opened. The exit code is 0 only when the transfer's finished signal reports done.
 */
#include "receiver_transfer.h"

#include "offline/offline_file.h"
#include "offline/offline_transfer.h"
#include "offline/online_copy.h"
#include "offline/online_save.h"
#include "offline_cli_support.h"
#include "receiver/online_table.h"
#include "receiver/receiver_connection.h"
#include "receiver/table_download.h"
#include "receiver_cli_support.h"

#include <QEventLoop>
#include <iostream>
#include <ostream>

namespace torvalink::cli {

// Defined in receiver_commands.cpp; declared here so usage errors print that group's usage text.
extern const CommandGroup kReceiverGroup;

namespace {

using namespace offline;

// The receiver's current settings in file form, with rodzina set to the service code's decimal
// text, or left empty when the receiver sent none. Used only to show what the file would change.
OfflineSettings receiverSettings(const receiver::TableDownload& table) {
    OfflineSettings out = offlineSettingsOf(table.info->settings);
    out.rodzina = table.serviceCode ? std::to_string(table.serviceCode->value) : std::string();
    return out;
}

// Deleted, Written and SettingsWritten all read as "confirmed". NotSent leaves the switch and
// falls to the shared return, as would any value outside the listed ones.
const char* resultWord(ResultKind kind) {
    switch (kind) {
    case ResultKind::Deleted:
    case ResultKind::Written:
    case ResultKind::SettingsWritten:
        return "confirmed";
    case ResultKind::ServiceCodeSent:
        return "sent";
    case ResultKind::Skipped:
        return "skipped";
    case ResultKind::Failed:
        return "not-confirmed";
    case ResultKind::LinkLost:
        return "link-lost";
    case ResultKind::NotSent:
        break;
    }
    return "not-sent";
}

// Reads std::cin directly, not io. Only "y", "Y" or "yes" accept; an empty line, any other text or
// the end of input (answer stays empty) declines.
bool confirmedOnTerminal(Streams io) {
    io.out << "Send these changes to the receiver? [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y" || answer == "yes";
}

} // namespace

int transferToReceiver(const Args& args, Streams io) {
    std::string port, file;
    bool skipSettings = false, yes = false;
    // Options may appear anywhere. The first plain argument is the port, the second the file, and
    // a third is an error. With only a port given, the file stays empty and the usage error below
    // follows.
    for (const std::string& arg : args) {
        if (arg == "--skip-settings")
            skipSettings = true;
        else if (arg == "--yes")
            yes = true;
        else if (port.empty())
            port = arg;
        else if (file.empty())
            file = arg;
        else
            return usageError(kReceiverGroup, io, "too many arguments");
    }
    if (file.empty())
        return usageError(kReceiverGroup, io, "give the port and the .tvl file");
    auto config = loadOfflineFile(file);
    if (!config) {
        io.err << "torvalink-cli: " << config.error() << '\n';
        return kExitFailure;
    }
    // The load has checked every value against what the receiver can hold.
    const bool sendSettings = config->settings && !skipSettings;

    const auto app = ensureCoreApplication();
    receiver::ReceiverConnection connection;
    receiver::TableDownload table(connection);
    if (!openAndDownload(port, io, connection, table))
        return kExitFailure;
    if (!table.complete()) {
        // Missing positions would read as transmitters to add or to leave.
        connection.close();
        reportIncomplete(port, table, io);
        io.err << "torvalink-cli: nothing was sent\n";
        return kExitFailure;
    }

    const std::vector<Trecord_offline> online = offlineCopy(table.table.records());
    const Comparison summary = compareWithReceiver(config->transmitters, online);
    const OfflineSettings current = receiverSettings(table);
    printSummary(io.out, summary);
    if (sendSettings)
        printSettingChanges(io.out, current, *config->settings);
    if (!yes && !confirmedOnTerminal(io)) {
        connection.close();
        io.err << "torvalink-cli: nothing was sent\n";
        return kExitFailure;
    }

    std::optional<SettingsToSend> settings;
    if (sendSettings)
        settings = SettingsToSend{transferSettings(*config->settings),
                                  table.serviceCode ? std::optional(table.serviceCode->value)
                                                    : std::nullopt};
    OfflineTransfer transfer(connection, planTransfer(summary.entries, settings));
    QObject::connect(&transfer, &OfflineTransfer::progress, &transfer, [&](int value) {
        io.err << "\rsending " << value << "/" << transfer.plan().progressMaximum << std::flush;
    });
    bool complete = false;
    QEventLoop loop;
    // complete takes the finished signal's argument, so the exit code follows the transfer's own
    // verdict rather than the per-row results.
    QObject::connect(&transfer, &OfflineTransfer::finished, &loop, [&](bool done) {
        complete = done;
        loop.quit();
    });
    transfer.start();
    // If start() already finished synchronously, exec() is skipped: the earlier quit would not
    // stop a loop started later, and it would block.
    if (transfer.running())
        loop.exec();
    io.err << '\n';
    connection.close();
    // delete and write rows add position, serial and escaped name; other commands print just the
    // command word and its result word.
    for (const TransferResultRow& row :
         transferResults(summary.entries, transfer.plan(), transfer.outcomes())) {
        io.out << row.command;
        if (row.command == std::string_view("delete") || row.command == std::string_view("write"))
            io.out << '\t' << row.position << '\t' << row.serial << '\t' << tsvField(row.name);
        io.out << '\t' << resultWord(row.kind) << '\n';
    }
    return complete ? kExitOk : kExitFailure;
}

} // namespace torvalink::cli
