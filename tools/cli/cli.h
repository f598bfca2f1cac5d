#pragma once

// torvalink-cli: a scriptable companion for support staff. Each command group
// ("db", "keeloq", ...) lives in its own file and is listed in cli_main.cpp.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace torvalink::cli {

using Args = std::vector<std::string>;

struct Streams {
    std::ostream& out;
    std::ostream& err;
    std::istream* in = nullptr; // null: the process's standard input
};

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct CommandGroup {
    const char* name;
    const char* usage; // one or more lines, each "name ..." without the program name
    int (*run)(const Args& args, Streams io); // args start after the group name
};

// Command groups, in the order the help lists them (cli_groups.cpp).
extern const CommandGroup* const kGroups[];
extern const std::size_t kGroupCount;

// Runs a whole command line (without the program name).
int runCommandLine(const Args& args, Streams io);

// Prints the usage of one group to io.err and returns kExitUsage.
int usageError(const CommandGroup& group, Streams io, const std::string& problem);

} // namespace torvalink::cli
