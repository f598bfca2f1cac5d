#pragma once

// Runs a torvalink-cli command line in-process and captures what it prints.

#include "cli.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <sstream>
#include <string>
#include <vector>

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

// The same with `input` as its standard input.
inline CliRun runCli(const Args& args, const std::string& input) {
    std::ostringstream out, err;
    std::istringstream in(input);
    const int code = runCommandLine(args, {out, err, &in});
    return {code, out.str(), err.str()};
}

// The lines of what a command printed.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Bytes as upper-case hex pairs, as the commands print and take them.
inline std::string hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", b);
        text += pair;
    }
    return text;
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace torvalink::cli::test
