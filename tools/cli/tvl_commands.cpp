// torvalink-cli tvl: offline configuration files for support staff. "show"
// prints a file's settings and table; "diff" shows what writing NEW into a
// receiver that holds OLD would change, by the window's own comparison.

#include "cli.h"
#include "offline/comparison.h"
#include "offline/offline_file.h"
#include "offline_cli_support.h"

#include <ostream>

namespace torvalink::cli {

namespace {

int runTvl(const Args& args, Streams io);

} // namespace

extern const CommandGroup kTvlGroup;
const CommandGroup kTvlGroup{"tvl",
                             "  tvl show FILE.tvl\n"
                             "  tvl diff OLD.tvl NEW.tvl\n",
                             &runTvl};

namespace {

using namespace offline;

int runShow(const std::string& file, Streams io) {
    auto config = loadOfflineFile(file);
    if (!config) {
        io.err << "torvalink-cli: " << config.error() << '\n';
        return kExitFailure;
    }
    if (const auto& s = config->settings) {
        io.out << "obiekt\t" << tsvField(s->obiekt) << '\n'
               << "opis\t" << tsvField(s->opis) << '\n'
               << "kanal1\t" << s->kanal1 << '\n'
               << "kanal2\t" << s->kanal2 << '\n'
               << "kanal1to\t" << s->kanal1to << '\n'
               << "kanal2to\t" << s->kanal2to << '\n'
               << "rodzina\t" << tsvField(s->rodzina) << '\n';
    }
    io.out << "poz\tser\tnazwa\tblo\tzda\tlicznik\tmaska\n";
    for (const Trecord_offline& t : config->transmitters)
        io.out << t.lp << '\t' << t.serial << '\t' << tsvField(t.nazwa) << '\t'
               << (t.zabl ? "True" : "False") << '\t' << (t.zdal ? "True" : "False") << '\t'
               << t.licznik << '\t' << t.maska << '\n';
    return kExitOk;
}

int runDiff(const std::string& oldFile, const std::string& newFile, Streams io) {
    auto before = loadOfflineFile(oldFile);
    auto after = loadOfflineFile(newFile);
    for (const auto* loaded : {&before, &after}) {
        if (!*loaded) {
            io.err << "torvalink-cli: " << loaded->error() << '\n';
            return kExitFailure;
        }
    }
    printSummary(io.out, compareWithReceiver(after->transmitters, before->transmitters));
    if (before->settings && after->settings)
        printSettingChanges(io.out, *before->settings, *after->settings);
    return kExitOk;
}

int runTvl(const Args& args, Streams io) {
    if (args.size() == 2 && args[0] == "show")
        return runShow(args[1], io);
    if (args.size() == 3 && args[0] == "diff")
        return runDiff(args[1], args[2], io);
    return usageError(kTvlGroup, io, args.empty() ? "name a tvl command" : "");
}

} // namespace

} // namespace torvalink::cli
