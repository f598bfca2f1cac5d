// torvalink-cli config: the radio frames of the receiver configuration dialog,
// built by the same core, for checking what a receiver should have heard.
// The keys are never printed; only the frames, as the programmer sends them.

#include "cli.h"
#include "hex_output.h"
#include "programmer/configuration_frame.h"
#include "programmer_cli_support.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>

namespace torvalink::cli {

namespace {

namespace fs = std::filesystem;
using namespace programmer;

// Declared ahead so kConfigGroup can hold its address; the definition comes after the argument
// helpers below.
int runConfig(const Args& args, Streams io);

} // namespace

// A const object at namespace scope has internal linkage by default, so this extern declaration is
// what lets other files name kConfigGroup.
extern const CommandGroup kConfigGroup;
const CommandGroup kConfigGroup{
    "config",
    "  config frames [--settings FILE] --page 1|2 [--pin PIN] --receiver NUMBER\n"
    "                --entries E1,E2 --modes M1,M2\n"
    "      PIN: six digits (page 1 only); NUMBER: eight digits; entries 0..99; modes 0..999\n",
    &runConfig};

namespace {

// Accepts only a whole string of decimal digits no greater than max. from_chars into an unsigned
// takes no sign or leading blank, and the end check rejects trailing text. So "42" with max 99
// gives 42, while "7x", "-1", "" and "100" give nullopt.
std::optional<unsigned> parseNumber(std::string_view text, unsigned max) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

// "A,B" with both values in 0..max.
std::optional<std::pair<unsigned, unsigned>> parsePair(std::string_view text, unsigned max) {
    // Only the first comma splits the text, so "1,2,3" leaves "2,3" for the second value, which
    // parseNumber refuses.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto a = parseNumber(text.substr(0, comma), max);
    const auto b = parseNumber(text.substr(comma + 1), max);
    if (!a || !b)
        return std::nullopt;
    return std::pair{*a, *b};
}

// settings is the optional file handed to loadSettingsFor; frames collects the dialog values that
// configurationFrames turns into frames.
struct ConfigCommandLine {
    std::optional<fs::path> settings;
    ConfigurationSettings frames;
};

// Fills `line` from the options; returns the problem, empty when none.
std::string parseFramesArgs(const Args& args, ConfigCommandLine& line) {
    // Raw values are gathered first and checked after the loop, so options may come in any order;
    // a repeated option keeps its last value.
    std::optional<std::string> page, pin, receiver, entries, modes;
    // Index 0 is the word "frames", already checked by runConfig.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Every option takes a value, so a last word with nothing after it is reported rather than
        // read past the end.
        if (i + 1 >= args.size())
            return "unexpected '" + args[i] + "'";
        const std::string& name = args[i];
        const std::string& value = args[++i];
        if (name == "--settings")
            line.settings = fs::path(value);
        else if (name == "--page")
            page = value;
        else if (name == "--pin")
            pin = value;
        else if (name == "--receiver")
            receiver = value;
        else if (name == "--entries")
            entries = value;
        else if (name == "--modes")
            modes = value;
        else
            return "unexpected '" + name + "'";
    }
    if (!page || (*page != "1" && *page != "2"))
        return "--page must be 1 or 2";
    ConfigurationSettings& s = line.frames;
    s.page = *page == "1" ? ConfigPage::First : ConfigPage::Second;
    // On page 2 --pin is neither needed nor parsed, even when it is given.
    if (s.page == ConfigPage::First) {
        const auto value = pin ? parsePin(*pin) : std::nullopt;
        if (!value)
            return "--pin must be six digits on page 1";
        s.pin = *value;
    }
    const auto number = receiver ? parseReceiverNumber(*receiver) : std::nullopt;
    if (!number)
        return "--receiver must be eight digits";
    s.receiver = *number;
    const auto e = entries ? parsePair(*entries, kMaxConfigEntry) : std::nullopt;
    if (!e)
        return "--entries must be two entry numbers 0..99, as E1,E2";
    s.entry1 = static_cast<std::uint8_t>(e->first);
    s.entry2 = static_cast<std::uint8_t>(e->second);
    const auto m = modes ? parsePair(*modes, kMaxRelayMode) : std::nullopt;
    if (!m)
        return "--modes must be two relay modes 0..999, as M1,M2";
    s.mode1 = static_cast<std::uint16_t>(m->first);
    s.mode2 = static_cast<std::uint16_t>(m->second);
    return {};
}

int runConfig(const Args& args, Streams io) {
    if (args.empty() || args[0] != "frames")
        return usageError(kConfigGroup, io,
                          args.empty() ? "config: a command is needed"
                                       : "config: unknown command '" + args[0] + "'");
    ConfigCommandLine line;
    // Options are checked before the settings file is loaded, so a mistyped command line is
    // reported without reading that file.
    if (const std::string problem = parseFramesArgs(args, line); !problem.empty())
        return usageError(kConfigGroup, io, "config frames: " + problem);
    const auto settings = loadSettingsFor(line.settings);
    if (!settings) {
        io.err << settings.error() << '\n';
        return kExitFailure;
    }
    // Each frame goes on its own line as hex pairs; the keys are only passed to
    // configurationFrames and never written out.
    for (const ConfigFrame& frame : configurationFrames(line.frames, settings->configurationKeys)) {
        printHex(io.out, frame);
        io.out << '\n';
    }
    return kExitOk;
}

} // namespace

} // namespace torvalink::cli
