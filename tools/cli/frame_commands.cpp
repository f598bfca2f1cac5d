// torvalink-cli frame: the receiver link's bytes for support staff. "encode"
// prints a command's bytes in hex; "decode" feeds captured bytes through the
// program's own frame collector and prints every reply it dispatches.

#include "cli.h"
#include "hex_output.h"
#include "receiver/display_text.h"
#include "receiver/frame_collector.h"
#include "receiver/receiver_commands.h"
#include "receiver/text_utf8.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

namespace torvalink::cli {

namespace {

using namespace receiver;

// Declared ahead so kFrameGroup can hold its address.
int runFrame(const Args& args, Streams io);

} // namespace

// extern gives this namespace-scope const external linkage so other files can name the group.
extern const CommandGroup kFrameGroup;
const CommandGroup kFrameGroup{
    "frame",
    "  frame encode StatusRequest | KeepAlive | ButtonA | ButtonB\n"
    "  frame encode DeleteTransmitter POSITION\n"
    "  frame encode EditTransmitter POSITION SERIAL BLOCKED REMOTE NAME\n"
    "  frame encode WriteTransmitter POSITION SERIAL BLOCKED REMOTE COUNTER MASK NAME\n"
    "  frame encode WriteSettings | TransferSettings NUMBER RELAY1 RELAY2 ENTRY1 ENTRY2 "
    "DESCRIPTION\n"
    "  frame encode WriteServiceCode CODE\n"
    "  frame decode [--english] HEX...\n",
    &runFrame};

namespace {

// A number in decimal or, with 0x, in hex, from 0 to max.
std::optional<std::uint32_t> parseNumber(std::string_view text, std::uint64_t max) {
    // Switches to base 16 only when 0x is followed by at least one character. So "0x1F" gives 31,
    // while "0x" alone is parsed as decimal and refused at the x. The value is read as 64 bits and
    // compared with max before narrowing. Text too large even for 64 bits fails with an
    // out-of-range error.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Only exact, case-sensitive matches count: "Yes" or "TRUE" give nullopt.
std::optional<bool> parseFlag(std::string_view text) {
    for (std::string_view yes : {"1", "yes", "true"}) {
        if (text == yes)
            return true;
    }
    for (std::string_view no : {"0", "no", "false"}) {
        if (text == no)
            return false;
    }
    return std::nullopt;
}

// Reads the command's arguments in order, remembering the first one that fails.
class ArgReader {
public:
    // Keeps a reference, so the Args must outlive the reader; runEncode's rest does.
    explicit ArgReader(const Args& args) : m_args(args) {}

    // On failure returns 0 so the encoder can keep building; runEncode discards that frame once
    // problem() is not empty.
    std::uint32_t number(const char* what, std::uint64_t max) {
        const std::string& text = next(what);
        auto value = parseNumber(text, max);
        // Only the first failure is kept, so a later bad value cannot hide an earlier one.
        if (!value && m_problem.empty())
            m_problem = std::string(what) + " must be a number from 0 to " + std::to_string(max) +
                        ", not '" + text + "'";
        return value.value_or(0);
    }
    bool flag(const char* what) {
        const std::string& text = next(what);
        auto value = parseFlag(text);
        if (!value && m_problem.empty())
            m_problem = std::string(what) + " must be 1 or 0 (yes or no), not '" + text + "'";
        return value.value_or(false);
    }
    // Any word is taken as it is, the empty one included.
    std::string text(const char* what) { return next(what); }

    // Empty when every argument was good and none is left over.
    std::string problem() const {
        // Leftover arguments are reported only when every argument read was good; for example,
        // "KeepAlive 5" gives "too many arguments".
        if (m_problem.empty() && m_index < m_args.size())
            return "too many arguments";
        return m_problem;
    }

private:
    // Past the end it records "missing" plus the name and returns an empty string. The number or
    // flag parse then refuses that string without overwriting the message, so "DeleteTransmitter"
    // alone reports "missing POSITION".
    const std::string& next(const char* what) {
        // Static so the returned reference stays valid after the call.
        static const std::string kNone;
        if (m_index < m_args.size())
            return m_args[m_index++];
        if (m_problem.empty())
            m_problem = std::string("missing ") + what;
        return kNone;
    }

    const Args& m_args;
    std::size_t m_index = 0;
    std::string m_problem;
};

// Reads in the order of the usage line. NUMBER is capped at 99999999, the largest eight-digit
// value. Each relay and entry is capped at the top of its field's type, so the casts keep the
// value.
ReceiverSettings readSettings(ArgReader& in) {
    ReceiverSettings s;
    s.number = in.number("NUMBER", 99999999);
    s.relay1 = static_cast<std::uint16_t>(in.number("RELAY1", 0xFFFF));
    s.relay2 = static_cast<std::uint16_t>(in.number("RELAY2", 0xFFFF));
    s.entry1 = static_cast<std::uint8_t>(in.number("ENTRY1", 0xFF));
    s.entry2 = static_cast<std::uint8_t>(in.number("ENTRY2", 0xFF));
    s.description = in.text("DESCRIPTION");
    return s;
}

using Encoder = std::function<Frame(ArgReader&)>;

// Built once, on the first call. The key is the command name exactly as typed, case included, so
// "keepalive" is unknown.
const std::map<std::string, Encoder, std::less<>>& encoders() {
    static const std::map<std::string, Encoder, std::less<>> table{
        {"StatusRequest", [](ArgReader&) { return encode(StatusRequest{}); }},
        {"KeepAlive", [](ArgReader&) { return encode(KeepAlive{}); }},
        {"ButtonA", [](ArgReader&) { return encode(ButtonA{}); }},
        {"ButtonB", [](ArgReader&) { return encode(ButtonB{}); }},
        {"DeleteTransmitter",
         [](ArgReader& in) {
             return encode(
                 DeleteTransmitter{static_cast<std::uint16_t>(in.number("POSITION", 0xFFFF))});
         }},
        {"EditTransmitter",
         [](ArgReader& in) {
             // The order of the reads sets the argument positions, which must match the usage
             // line.
             EditTransmitter c;
             c.position = static_cast<std::uint16_t>(in.number("POSITION", 0xFFFF));
             c.serial = in.number("SERIAL", kSerialMask);
             c.blocked = in.flag("BLOCKED");
             c.remote = in.flag("REMOTE");
             c.name = in.text("NAME");
             return encode(c);
         }},
        {"WriteTransmitter",
         [](ArgReader& in) {
             WriteTransmitter c;
             c.position = static_cast<std::uint16_t>(in.number("POSITION", 0xFFFF));
             c.serial = in.number("SERIAL", kSerialMask);
             c.blocked = in.flag("BLOCKED");
             c.remote = in.flag("REMOTE");
             c.counter = static_cast<std::uint16_t>(in.number("COUNTER", 0xFFFF));
             // MASK may use all 32 bits that parseNumber returns.
             c.mask = in.number("MASK", 0xFFFFFFFF);
             c.name = in.text("NAME");
             return encode(c);
         }},
        {"WriteSettings", [](ArgReader& in) { return encode(WriteSettings{readSettings(in)}); }},
        {"TransferSettings",
         [](ArgReader& in) { return encode(TransferSettings{readSettings(in)}); }},
        {"WriteServiceCode",
         [](ArgReader& in) { return encode(WriteServiceCode{in.number("CODE", 0xFFFFFF)}); }},
    };
    return table;
}

int runEncode(const Args& args, Streams io) {
    if (args.empty())
        return usageError(kFrameGroup, io, "name the command to encode");
    const auto it = encoders().find(args[0]);
    if (it == encoders().end())
        return usageError(kFrameGroup, io, "unknown command '" + args[0] + "'");
    // Copies the arguments after the command name, so the reader's index starts at the command's
    // first argument.
    const Args rest(args.begin() + 1, args.end());
    ArgReader in(rest);
    // The encoder always runs to its end, even after a bad argument; only then does problem()
    // decide whether the frame is printed.
    const Frame frame = it->second(in);
    if (const std::string problem = in.problem(); !problem.empty())
        return usageError(kFrameGroup, io, args[0] + ": " + problem);
    printHex(io.out, frame);
    io.out << '\n';
    return kExitOk;
}

// Hex pairs with or without 0x, separated by spaces, colons, commas or dashes.
std::optional<std::vector<std::uint8_t>> parseHexArgs(const Args& args, std::string& problem) {
    // Within an argument, 0x is skipped only where a new byte starts, and a separator pads an odd
    // last digit with a leading 0. So "A:1B" gives 0A 1B and "ABC" gives AB 0C. "10x5" is refused,
    // because that 0 belongs to the byte 10 and the x is then not hex.
    std::vector<std::uint8_t> bytes;
    for (const std::string& arg : args) {
        std::string digits;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            const char c = arg[i];
            if (c == '0' && i + 1 < arg.size() && (arg[i + 1] == 'x' || arg[i + 1] == 'X') &&
                digits.size() % 2 == 0) {
                ++i;
                continue;
            }
            if (std::isxdigit(static_cast<unsigned char>(c))) {
                digits += c;
                continue;
            }
            if (c == ' ' || c == ':' || c == ',' || c == '-') {
                if (digits.size() % 2 != 0)
                    digits.insert(digits.size() - 1, 1, '0'); // "A" stands for "0A"
                continue;
            }
            problem = "'" + arg + "' is not hex";
            return std::nullopt;
        }
        // An argument ending in a lone digit is padded the same way, before its bytes are taken.
        if (digits.size() % 2 != 0)
            digits.insert(digits.size() - 1, 1, '0');
        for (std::size_t i = 0; i < digits.size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Text between quotes, with control characters escaped so a capture cannot
// steer the terminal.
std::string quoted(std::string_view utf8) {
    // C0 and C1 control characters and DEL become \xNN; for example, a newline prints as \x0A. A
    // quote or backslash gets a backslash in front, and everything else is written back as UTF-8.
    std::string out = "\"";
    for (char32_t c : utf8ToCodePoints(utf8)) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            char text[8];
            std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(c));
            out += text;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            appendUtf8(out, c);
        }
    }
    return out + "\"";
}

// The two special relay values get their own names; any other value v prints as "v (monostable v
// s)".
std::string relayText(std::uint16_t value) {
    if (value == kRelayBistable)
        return "0 (bistable)";
    if (value == kRelayHoldToRun)
        return "999 (TDJN)";
    return std::to_string(value) + " (monostable " + std::to_string(value) + " s)";
}

// Turns each reply the collector dispatches into one output line: the reply's name followed by
// name=value fields.
class Printer : public ReplyHandler {
public:
    Printer(std::ostream& out, bool english) : m_out(out), m_english(english) {}

    void onServiceCode(const ServiceCode& r) override {
        m_out << "ServiceCode value=" << r.value << '\n';
    }
    void onReceiverInfo(const ReceiverInfo& r) override {
        char number[16];
        // Zero-pads the receiver number to eight digits; for example, 1234 prints as 00001234.
        std::snprintf(number, sizeof number, "%08u", static_cast<unsigned>(r.settings.number));
        m_out << "ReceiverInfo positions=" << r.positions << " number=" << number
              << " relay1=" << relayText(r.settings.relay1)
              << " relay2=" << relayText(r.settings.relay2) << " entry1=" << int{r.settings.entry1}
              << " entry2=" << int{r.settings.entry2}
              << " description=" << quoted(r.settings.description) << '\n';
    }
    void onTransmitterRecord(const TransmitterRecord& r) override {
        char mask[16];
        // The mask prints as 0x and eight upper-case hex digits; for example, 255 prints as
        // 0x000000FF.
        std::snprintf(mask, sizeof mask, "0x%08X", static_cast<unsigned>(r.mask));
        m_out << "TransmitterRecord position=" << r.position << " serial=" << r.serial
              << " blocked=" << (r.blocked ? "yes" : "no")
              << " remote=" << (r.remote ? "yes" : "no") << " counter=" << r.counter
              << " mask=" << mask << " name=" << quoted(r.name) << '\n';
    }
    void onTableEnd(const TableEnd&) override { m_out << "TableEnd\n"; }
    void onTransmitterDeleted(const TransmitterDeleted& r) override {
        m_out << "TransmitterDeleted position=" << r.position << '\n';
    }
    void onWriteDone(const WriteDone&) override { m_out << "WriteDone\n"; }
    void onWriteAgain(const WriteAgain&) override { m_out << "WriteAgain\n"; }
    void onKeepAliveAnswer(const KeepAliveAnswer&) override { m_out << "KeepAliveAnswer\n"; }
    void onDisplayText(const DisplayText& r) override {
        // m_english chooses how decode_display reads the bytes; the raw bytes are printed too, so
        // the decoded text can be checked against them.
        const std::string text = decode_display(r.bytes, m_english);
        m_out << "DisplayText bytes=";
        printHex(m_out, r.bytes);
        m_out << " text=" << quoted(text) << " relay=" << relay_of_display(text) << '\n';
    }
    void onTransmitterDeactivated(const TransmitterDeactivated& r) override {
        m_out << "TransmitterDeactivated number=" << r.number << '\n';
    }
    void onDataPresent(const DataPresent&) override { m_out << "DataPresent\n"; }
    // Bodies that match no reply are shown in hex instead of being dropped.
    void onUnknownBody(std::span<const std::uint8_t> body) override {
        m_out << "ignored body=";
        printHex(m_out, body);
        m_out << '\n';
    }

private:
    std::ostream& m_out;
    bool m_english;
};

// Args is taken by value so --english can be removed from it; the option is recognized only as the
// first argument.
int runDecode(Args args, Streams io) {
    bool english = false;
    if (!args.empty() && args[0] == "--english") {
        english = true;
        args.erase(args.begin());
    }
    if (args.empty())
        return usageError(kFrameGroup, io, "give the received bytes in hex");
    std::string problem;
    const auto bytes = parseHexArgs(args, problem);
    if (!bytes)
        return usageError(kFrameGroup, io, problem);
    if (bytes->empty()) // "0x" alone: nothing to decode is not a success
        return usageError(kFrameGroup, io, "give the received bytes in hex");
    Printer printer(io.out, english);
    // The collector calls the printer for each reply it completes from the bytes.
    FrameCollector collector(printer);
    collector.collect(*bytes);
    // Bytes left in the collector's body after all input are a frame not yet completed. They are
    // shown, and the run still succeeds.
    if (!collector.frame_body().empty()) {
        io.out << "incomplete body=";
        printHex(io.out, collector.frame_body());
        io.out << '\n';
    }
    return kExitOk;
}

// With no subcommand, the usage is shown with an empty message.
int runFrame(const Args& args, Streams io) {
    if (args.empty())
        return usageError(kFrameGroup, io, "");
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "encode")
        return runEncode(rest, io);
    if (args[0] == "decode")
        return runDecode(rest, io);
    return usageError(kFrameGroup, io, "unknown command 'frame " + args[0] + "'");
}

} // namespace

} // namespace torvalink::cli
