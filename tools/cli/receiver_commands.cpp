// torvalink-cli receiver: the receiver client for support staff, on the same
// connection controller as the management window. "download" connects, waits
// for the table and prints the settings and the table as tab-separated text.

#include "cli.h"
#include "offline/online_save.h"
#include "receiver/receiver_connection.h"
#include "receiver/settings_form.h"
#include "receiver/table_download.h"
#include "receiver_cli_support.h"
#include "receiver_transfer.h"
#include "tsv_field.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>

namespace torvalink::cli {

namespace {

using namespace receiver;

// Declared ahead so kReceiverGroup can take its address; the function stays private to this file
// while the group itself is visible elsewhere.
int runReceiver(const Args& args, Streams io);

} // namespace

// A namespace-scope const object has internal linkage by default; the extern declaration gives it
// external linkage so other files, such as receiver_transfer.cpp, can refer to it.
extern const CommandGroup kReceiverGroup;
const CommandGroup kReceiverGroup{"receiver",
                                  "  receiver download PORT [FILE.tvl] [--allow-incomplete]\n"
                                  "  receiver transfer PORT FILE.tvl [--skip-settings] [--yes]\n",
                                  &runReceiver};

namespace {

// Names are the receiver's raw bytes: keep the columns apart and the terminal safe.
std::string cell(const std::string& text) {
    return tsvField(text);
}

const char* trueFalse(bool value) {
    return value ? "True" : "False";
}

// Needs download.info to be set, which openAndDownload checks before returning true. Prints the
// settings block, a blank line, then one tab-separated row per record. The service code line stays
// empty when the receiver gave none.
void printDownload(const TableDownload& download, std::ostream& out) {
    const ReceiverSettings& s = download.info->settings;
    out << "number\t" << joinNumberFields(numberFields(s.number)) << "\n"
        << "description\t" << cell(s.description) << "\n"
        << "relay1\t" << s.relay1 << "\n"
        << "relay2\t" << s.relay2 << "\n"
        << "entry1\t" << int{s.entry1} << "\n"
        << "entry2\t" << int{s.entry2} << "\n"
        << "service code\t";
    if (download.serviceCode)
        out << download.serviceCode->value;
    out << "\n\n"
        << "position\tserial\tcounter\tmask\tname\tblocked\tremote\n";
    // A local copy, so sorting by lp leaves the download's own table order untouched.
    std::vector<Trecord> rows = download.table.records();
    std::sort(rows.begin(), rows.end(),
              [](const Trecord& a, const Trecord& b) { return a.lp < b.lp; });
    for (const Trecord& r : rows) {
        char mask[16];
        // "0x" plus eight hex digits is 10 characters plus the terminator, which fits in 16; a
        // maska of 5 prints as 0x00000005.
        std::snprintf(mask, sizeof mask, "0x%08X", static_cast<unsigned>(r.maska));
        out << r.lp << '\t' << r.serial << '\t' << r.licznik << '\t' << mask << '\t'
            << cell(r.nazwa) << '\t' << trueFalse(r.zabl) << '\t' << trueFalse(r.zdal) << "\n";
    }
}

} // namespace

// Returns nullptr when an application already exists, so only the first caller owns one; the
// caller keeps the pointer alive for the whole command. argc and argv are static because
// QCoreApplication keeps referring to them for its whole lifetime.
std::unique_ptr<QCoreApplication> ensureCoreApplication() {
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 1;
    static char name[] = "torvalink-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

bool openAndDownload(const std::string& port, Streams io, ReceiverConnection& connection,
                     TableDownload& table) {
    QString openError;
    // Connected before open() so a reason emitted during the open attempt is caught and printed
    // instead of the generic message.
    QObject::connect(&connection, &ReceiverConnection::openFailed, &connection,
                     [&openError](const QString& reason) { openError = reason; });
    // -1 means nothing has been shown yet. Repeated reports of the same count are dropped, and a
    // shown value later decides whether the progress line needs its closing newline.
    int lastShown = -1;
    QObject::connect(&table, &TableDownload::progress, &table, [&](int received, int total) {
        if (received == lastShown)
            return;
        lastShown = received;
        // The carriage return rewrites the same terminal line, so progress shows as one changing
        // counter.
        io.err << "\rdownloading " << received << "/" << total << std::flush;
    });
    if (!connection.open(QString::fromStdString(port))) {
        // The component's reason names the port already.
        io.err << "torvalink-cli: "
               << (openError.isEmpty() ? port + ": cannot open" : openError.toStdString()) << "\n";
        return false;
    }
    QEventLoop loop;
    // Connected before start() so a finish signalled during start() is not lost; a synchronous
    // finish is caught by done() and exec() is skipped, since exec() would otherwise never return.
    QObject::connect(&table, &TableDownload::finished, &loop, &QEventLoop::quit);
    table.start();
    if (!table.done())
        loop.exec();
    if (lastShown >= 0)
        io.err << "\n";
    // Either an error text or missing receiver information counts as failure. The port is closed
    // only on this path; on success it stays open for the caller.
    if (!table.error().isEmpty() || !table.info) {
        io.err << "torvalink-cli: " << port << ": "
               << (table.error().isEmpty() ? std::string("no receiver information")
                                           : table.error().toStdString())
               << "\n";
        connection.close();
        return false;
    }
    return true;
}

void reportIncomplete(const std::string& port, const TableDownload& table, Streams io) {
    io.err << "torvalink-cli: " << port << ": the receiver announced " << table.announced()
           << " transmitters but sent " << table.received() << ": the download is incomplete\n";
}

namespace {

// A value the file cannot hold as the receiver sent it is said, not changed silently.
void reportAdjustedSettings(const ReceiverSettings& sent, const offline::OfflineSettings& kept,
                            const std::string& file, Streams io) {
    // Each entry pairs the receiver's value with the one the file will keep; only the pairs that
    // differ are reported.
    const std::pair<const char*, std::pair<int, int>> fields[] = {
        {"relay1", {sent.relay1, kept.kanal1}},
        {"relay2", {sent.relay2, kept.kanal2}},
        {"entry1", {sent.entry1, kept.kanal1to}},
        {"entry2", {sent.entry2, kept.kanal2to}}};
    for (const auto& [name, values] : fields)
        if (values.first != values.second)
            io.err << "torvalink-cli: " << file << ": " << name << " " << values.first
                   << " is out of range; the file keeps " << values.second << "\n";
}

// Closes the port right after the download because printing and saving do not need it. An
// incomplete table always ends in failure, even when written. Example: announced 10, sent 8, FILE
// with --allow-incomplete prints the table, reports the shortfall, writes the file marked
// "(incomplete)" and returns kExitFailure.
int download(const std::string& port, const std::string& file, bool allowIncomplete, Streams io) {
    const auto app = ensureCoreApplication();
    ReceiverConnection connection;
    TableDownload table(connection);
    if (!openAndDownload(port, io, connection, table))
        return kExitFailure;
    connection.close();
    printDownload(table, io.out);
    if (!table.complete())
        reportIncomplete(port, table, io);
    if (file.empty())
        return table.complete() ? kExitOk : kExitFailure;
    if (!table.complete() && !allowIncomplete) {
        io.err << "torvalink-cli: " << file
               << " not written (--allow-incomplete writes what came)\n";
        return kExitFailure;
    }
    // The conversion may change values the file cannot hold; reportAdjustedSettings then compares
    // the sent and kept values field by field.
    const offline::OfflineSettings settings = offline::offlineSettingsOf(table.info->settings);
    reportAdjustedSettings(table.info->settings, settings, file, io);
    const auto saved = offline::saveOfflineFile(
        file, offline::onlineConfiguration(table.table.records(), settings),
        offline::SaveKind::Online);
    if (!saved) {
        io.err << "torvalink-cli: " << saved.error() << "\n";
        return kExitFailure;
    }
    io.err << "wrote " << file << (table.complete() ? "" : " (incomplete)") << "\n";
    return table.complete() ? kExitOk : kExitFailure;
}

// --allow-incomplete may sit anywhere after "download", and only its first occurrence is removed.
// The rest must be PORT or PORT FILE. Any other count falls through to the "unknown command or
// arguments" usage error.
int runReceiver(const Args& args, Streams io) {
    if (!args.empty() && args[0] == "download") {
        Args rest(args.begin() + 1, args.end());
        const auto option = std::find(rest.begin(), rest.end(), "--allow-incomplete");
        const bool allowIncomplete = option != rest.end();
        if (allowIncomplete)
            rest.erase(option);
        if (rest.size() == 1 || rest.size() == 2)
            return download(rest[0], rest.size() == 2 ? rest[1] : std::string(), allowIncomplete,
                            io);
    }
    if (!args.empty() && args[0] == "transfer")
        return transferToReceiver(Args(args.begin() + 1, args.end()), io);
    return usageError(kReceiverGroup, io,
                      args.empty() ? "give a command" : "unknown command or arguments");
}

} // namespace

} // namespace torvalink::cli
