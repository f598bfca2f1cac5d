#pragma once

// Runs a torvalink-cli command line in-process and captures what it prints.

#include "cli.h"

#include <sstream>
#include <string>

namespace torvalink::cli::test {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

inline CliRun runCli(const Args& args) {
    std::ostringstream out, err;
    const int code = runCommandLine(args, {out, err});
    return {code, out.str(), err.str()};
}

} // namespace torvalink::cli::test
