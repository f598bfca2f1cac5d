#include "cli.h"

#include <ostream>

namespace torvalink::cli {

namespace {

void printUsage(std::ostream& out) {
    out << "usage: torvalink-cli GROUP COMMAND [ARGS...]\n";
    for (std::size_t i = 0; i < kGroupCount; ++i)
        out << kGroups[i]->usage;
}

} // namespace

int usageError(const CommandGroup& group, Streams io, const std::string& problem) {
    if (!problem.empty())
        io.err << "torvalink-cli: " << problem << '\n';
    io.err << "usage:\n" << group.usage;
    return kExitUsage;
}

int runCommandLine(const Args& args, Streams io) {
    if (args.empty() || args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
        printUsage(args.empty() ? io.err : io.out);
        return args.empty() ? kExitUsage : kExitOk;
    }
    for (std::size_t i = 0; i < kGroupCount; ++i) {
        if (args[0] == kGroups[i]->name)
            return kGroups[i]->run(Args(args.begin() + 1, args.end()), io);
    }
    io.err << "torvalink-cli: unknown command group '" << args[0] << "'\n";
    printUsage(io.err);
    return kExitUsage;
}

} // namespace torvalink::cli
