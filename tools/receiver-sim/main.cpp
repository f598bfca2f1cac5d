// torvalink-receiver-sim: a receiver on a pseudo-terminal, for trying and
// testing the receiver window without the device. Prints the terminal's path
// on its first line of output; see docs/receiver-simulator.md.

#include "pty_link.h"
#include "receiver_from_file.h"

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace torvalink::receiver;
using namespace torvalink::receiver::sim;

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) {
    g_stop = true;
}

const char* const kUsage =
    "usage: torvalink-receiver-sim [OPTIONS]\n"
    "  --table FILE.tvl      load the table and settings from an offline configuration file\n"
    "  --generate N          generate N transmitters (default 40)\n"
    "  --bit-rate B          line rate for pacing the output, 0 for none (default 19200)\n"
    "  --connect-delay MS    pause between the port opening and ReceiverInfo (default 100)\n"
    "  --write-again K       answer each table or settings write with WriteAgain K times\n"
    "                        before WriteDone (online edits are always accepted)\n"
    "  --silent              send the table, then answer nothing\n"
    "  --garbage N           send N random bytes (never 0x0D) before every frame\n"
    "  --drop-after N        on the first connection go dead after N records\n"
    "  --drop-after-writes N go dead when write N + 1 arrives (a transfer in mid-flight)\n"
    "  --late-answer N       hold the answer to write N (from 1, repeats included) until\n"
    "                        the next write arrives\n"
    "  --lose-write N        write N (counted as above) is lost: no effect, no answer\n"
    "  --missing-records N   leave the last N records out of the table (still announced)\n"
    "  --hangup              with --drop-after*: close the terminal instead (the port sees EIO)\n"
    "  --seed S              seed of the garbage bytes\n"
    "commands on standard input:\n"
    "  press POS [1|2|12]    a transmitter at the gate opens relay 1, 2 or both\n"
    "  deactivate NUMBER     the receiver reports a deactivated transmitter\n"
    "  data-present          the receiver says it holds data (DataPresent)\n"
    "  info                  print the table and settings\n"
    "  quit\n";

bool parseNumber(const std::string& text, long long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

void printState(const ReceiverState& s) {
    std::cerr << "receiver " << s.settings.number << " \"" << s.settings.description << "\" relays "
              << s.settings.relay1 << '/' << s.settings.relay2 << " entries "
              << int{s.settings.entry1} << '/' << int{s.settings.entry2} << " service code "
              << s.serviceCode << ", " << s.table.size() << " transmitters\n";
    for (const auto& [position, t] : s.table)
        std::cerr << "  " << position << ": serial " << t.serial << (t.blocked ? " blocked" : "")
                  << (t.remote ? " remote" : "") << " counter " << t.counter << " mask 0x"
                  << std::hex << t.mask << std::dec << " \"" << t.name << "\"\n";
}

void controlLine(const std::string& line, SimulatedReceiver& receiver) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "press") {
        long long position = -1;
        std::string positionText, relayText = "1";
        in >> positionText >> relayText;
        if (!parseNumber(positionText, position) || position < 0 || position > 0xFFFF) {
            std::cerr << "press: give a position\n";
            return;
        }
        const Relay relay = relayText == "2"    ? Relay::Two
                            : relayText == "12" ? Relay::Both
                                                : Relay::One;
        receiver.pressTransmitter(static_cast<std::uint16_t>(position), relay);
    } else if (word == "deactivate") {
        std::string numberText;
        in >> numberText;
        long long number = 0;
        if (!parseNumber(numberText, number) || number < INT32_MIN || number > INT32_MAX) {
            std::cerr << "deactivate: give a number\n";
            return;
        }
        receiver.deactivate(static_cast<std::int32_t>(number));
    } else if (word == "data-present") {
        receiver.reportDataPresent();
    } else if (word == "info") {
        printState(receiver.state());
    } else if (word == "quit") {
        g_stop = true;
    } else if (!word.empty()) {
        std::cerr << "unknown command '" << word << "'\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    Faults faults;
    RunOptions run;
    std::string tableFile;
    long long generate = 40;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const auto needValue = [&](long long& value, long long min, long long max) {
            if (i + 1 >= argc || !parseNumber(argv[++i], value) || value < min || value > max) {
                std::cerr << "torvalink-receiver-sim: " << option << " needs a number from " << min
                          << " to " << max << "\n"
                          << kUsage;
                std::exit(2);
            }
        };
        long long value = 0;
        if (option == "--table") {
            if (i + 1 >= argc) {
                std::cerr << "torvalink-receiver-sim: --table needs a file\n" << kUsage;
                return 2;
            }
            tableFile = argv[++i];
        } else if (option == "--generate") {
            needValue(generate, 0, 65535);
        } else if (option == "--bit-rate") {
            needValue(value, 0, 4000000);
            run.bitRate = static_cast<std::uint32_t>(value);
        } else if (option == "--connect-delay") {
            needValue(value, 0, 60000);
            run.connectDelay = std::chrono::milliseconds(value);
        } else if (option == "--write-again") {
            needValue(value, 0, 1000000);
            faults.writeAgain = static_cast<int>(value);
        } else if (option == "--silent") {
            faults.silent = true;
        } else if (option == "--garbage") {
            needValue(value, 0, 1000);
            faults.garbage = static_cast<int>(value);
        } else if (option == "--drop-after") {
            needValue(value, 0, 65535);
            faults.dropAfterRecords = static_cast<int>(value);
        } else if (option == "--drop-after-writes") {
            needValue(value, 0, 65535);
            faults.dropAfterWrites = static_cast<int>(value);
        } else if (option == "--late-answer") {
            needValue(value, 1, 1000000);
            faults.lateAnswer = static_cast<int>(value);
        } else if (option == "--lose-write") {
            needValue(value, 1, 1000000);
            faults.loseWrite = static_cast<int>(value);
        } else if (option == "--missing-records") {
            needValue(value, 0, 65535);
            faults.missingRecords = static_cast<int>(value);
        } else if (option == "--hangup") {
            run.hangUpWhenDropped = true;
        } else if (option == "--seed") {
            needValue(value, 0, UINT32_MAX);
            faults.seed = static_cast<std::uint32_t>(value);
        } else if (option == "-h" || option == "--help") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "torvalink-receiver-sim: unknown option '" << option << "'\n" << kUsage;
            return 2;
        }
    }

    ReceiverState state = generateReceiver(static_cast<int>(generate));
    if (!tableFile.empty()) {
        auto loaded = loadReceiverFile(tableFile);
        if (!loaded) {
            std::cerr << "torvalink-receiver-sim: " << loaded.error() << "\n";
            return 1;
        }
        state = std::move(*loaded);
    }
    auto link = PtyLink::create();
    if (!link) {
        std::cerr << "torvalink-receiver-sim: " << link.error() << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    std::cout << link->path() << std::endl;
    std::cerr << "receiver simulator on " << link->path() << " with " << state.table.size()
              << " transmitters; start the program with TORVALINK_EXTRA_PORTS=" << link->path()
              << "\n";

    SimulatedReceiver receiver(std::move(state), faults);
    run.controlFd = STDIN_FILENO;
    run.onControlLine = [&receiver](const std::string& line) { controlLine(line, receiver); };
    SimulatorLoop loop(receiver, *link, run);
    loop.run(g_stop);
    return 0;
}
