// torvalink-cli receiver: the receiver client for support staff, on the same
// connection controller as the management window. "download" connects, waits
// for the table and prints the settings and the table as tab-separated text.

#include "cli.h"
#include "offline/online_save.h"
#include "receiver/receiver_connection.h"
#include "receiver/table_download.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>

namespace torvalink::cli {

namespace {

using namespace receiver;

int runReceiver(const Args& args, Streams io);

} // namespace

extern const CommandGroup kReceiverGroup;
const CommandGroup kReceiverGroup{"receiver", "  receiver download PORT [FILE.tvl]\n", &runReceiver};

namespace {

// Names are the receiver's raw bytes: keep the columns apart.
std::string cell(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
                    ' ');
    return text;
}

const char* trueFalse(bool value) { return value ? "True" : "False"; }

void printDownload(const TableDownload& download, std::ostream& out) {
    const ReceiverSettings& s = download.info->settings;
    const NumberFields number = numberFields(s.number);
    out << "number\t" << number.joined() << "\n"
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
    std::vector<Trecord> rows = download.table.records();
    std::sort(rows.begin(), rows.end(), [](const Trecord& a, const Trecord& b) { return a.lp < b.lp; });
    for (const Trecord& r : rows) {
        char mask[16];
        std::snprintf(mask, sizeof mask, "0x%08X", static_cast<unsigned>(r.maska));
        out << r.lp << '\t' << r.serial << '\t' << r.licznik << '\t' << mask << '\t' << cell(r.nazwa) << '\t'
            << trueFalse(r.zabl) << '\t' << trueFalse(r.zdal) << "\n";
    }
}

int download(const std::string& port, const std::string& file, Streams io) {
    // The connection runs on Qt's event loop; a plain command line has none yet.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "torvalink-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    ReceiverConnection connection;
    TableDownload table(connection);
    QString openError;
    QObject::connect(&connection, &ReceiverConnection::openFailed,
                     [&openError](const QString& reason) { openError = reason; });
    int lastShown = -1;
    QObject::connect(&table, &TableDownload::progress, [&](int received, int total) {
        if (received == lastShown)
            return;
        lastShown = received;
        io.err << "\rdownloading " << received << "/" << total << std::flush;
    });
    if (!connection.open(QString::fromStdString(port))) {
        // The component's reason names the port already.
        io.err << "torvalink-cli: "
               << (openError.isEmpty() ? port + ": cannot open" : openError.toStdString()) << "\n";
        return kExitFailure;
    }
    QEventLoop loop;
    QObject::connect(&table, &TableDownload::finished, &loop, &QEventLoop::quit);
    table.start();
    if (!table.done())
        loop.exec();
    if (lastShown >= 0)
        io.err << "\n";
    connection.close();
    if (!table.error().isEmpty() || !table.info) {
        io.err << "torvalink-cli: " << port << ": "
               << (table.error().isEmpty() ? std::string("no receiver information") : table.error().toStdString())
               << "\n";
        return kExitFailure;
    }
    printDownload(table, io.out);
    if (file.empty())
        return kExitOk;
    const ReceiverSettings& s = table.info->settings;
    offline::OfflineSettings settings;
    settings.obiekt = numberFields(s.number).joined();
    settings.opis = s.description;
    settings.kanal1 = s.relay1;
    settings.kanal2 = s.relay2;
    settings.kanal1to = s.entry1;
    settings.kanal2to = s.entry2;
    const auto saved = offline::saveOfflineFile(
        file, offline::onlineConfiguration(table.table.records(), settings), offline::SaveKind::Online);
    if (!saved) {
        io.err << "torvalink-cli: " << saved.error() << "\n";
        return kExitFailure;
    }
    io.err << "wrote " << file << "\n";
    return kExitOk;
}

int runReceiver(const Args& args, Streams io) {
    if ((args.size() == 2 || args.size() == 3) && args[0] == "download")
        return download(args[1], args.size() == 3 ? args[2] : std::string(), io);
    return usageError(kReceiverGroup, io, args.empty() ? "give a command" : "unknown command or arguments");
}

} // namespace

} // namespace torvalink::cli
