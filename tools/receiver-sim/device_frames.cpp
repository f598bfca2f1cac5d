#include "device_frames.h"

#include "receiver/text_utf8.h"

#include <utility>

namespace torvalink::receiver::sim {

namespace {

Frame letterFrame(std::uint8_t letter) {
    return {kFrameStart, letter, kFrameEnd};
}

// Reply text fields have no closing 0x03 of their own: the field is padded.
// A receiver's memory may hold any byte (written by other software), so the
// text goes as it is stored: a Polish letter's code, else the low byte, with
// none of the program's replacements of control bytes.
void appendReplyText(Frame& body, std::string_view text, std::size_t length) {
    const std::u16string units = utf8ToUtf16(text);
    for (std::size_t i = 0; i < length; ++i) {
        if (i >= units.size()) {
            body.push_back(kTextEnd);
            continue;
        }
        const std::uint8_t code = letterCode(units[i]);
        body.push_back(code != 0 ? code : static_cast<std::uint8_t>(units[i] & 0xFF));
    }
}

Frame framed(Frame body) {
    body.insert(body.begin(), kFrameStart);
    body.push_back(kFrameEnd);
    return body;
}

std::uint16_t positionAt(std::span<const std::uint8_t> f, std::size_t offset) {
    return static_cast<std::uint16_t>((decode_field(f, offset, 2) << 8) |
                                      decode_field(f, offset + 2, 2));
}

std::uint8_t xorOf(std::span<const std::uint8_t> f, std::size_t first, std::size_t last) {
    std::uint8_t sum = 0;
    for (std::size_t i = first; i <= last; ++i)
        sum ^= f[i];
    return sum;
}

std::size_t commandLength(std::uint8_t letter) {
    switch (letter) {
    case 'Y':
    case '<':
    case '>':
        return 3;
    case 'L':
        return 7;
    case 'E':
        return 6;
    case 'O':
    case 'Q':
        return kSettingsCommandLength;
    case 'W':
        return kTransmitterCommandLength;
    default:
        return 0;
    }
}

} // namespace

Frame replyFrame(const ServiceCode& r) {
    return framed({'S', static_cast<std::uint8_t>(r.value & 0xFF),
                   static_cast<std::uint8_t>((r.value >> 8) & 0xFF),
                   static_cast<std::uint8_t>((r.value >> 16) & 0xFF)});
}

Frame replyFrame(const ReceiverInfo& r) {
    Frame body{'i'};
    appendNumber(body, r.positions, 2);
    appendSettingsFields(body, r.settings);
    body.pop_back(); // the reply's description has no closing 0x03
    return framed(std::move(body));
}

Frame replyFrame(const TransmitterRecord& r) {
    Frame body{'r'};
    appendNumber(body, r.position, 2);
    appendNumber(body, r.flags, 4);
    appendNumber(body, r.counter, 2);
    appendNumber(body, r.mask, 4);
    appendReplyText(body, (r.flags & kFlagNamePresent) ? r.name : std::string(), kNameLength);
    return framed(std::move(body));
}

Frame replyFrame(const TableEnd&) {
    return letterFrame('k');
}

Frame replyFrame(const TransmitterDeleted& r) {
    Frame body{'l'};
    appendNumber(body, r.position, 2);
    return framed(std::move(body));
}

Frame replyFrame(const WriteDone&) {
    return letterFrame('w');
}
Frame replyFrame(const WriteAgain&) {
    return letterFrame('h');
}
Frame replyFrame(const KeepAliveAnswer&) {
    return letterFrame('Y');
}
Frame replyFrame(const DataPresent&) {
    return letterFrame('f');
}

Frame replyFrame(const DisplayText& r) {
    Frame body{'x'};
    body.insert(body.end(), r.bytes.begin(), r.bytes.end());
    return framed(std::move(body));
}

Frame replyFrame(const TransmitterDeactivated& r) {
    Frame body{'b'};
    appendNumber(body, static_cast<std::uint32_t>(r.number), 4);
    return framed(std::move(body));
}

std::optional<ParsedCommand> parseCommand(std::span<const std::uint8_t> f) {
    if (f.size() == 3 && f[0] == 'S' && f[1] == kFrameEnd)
        return ParsedCommand{StatusRequest{}};
    if (f.size() < 3 || f[0] != kFrameStart || f.size() != commandLength(f[1]) ||
        f.back() != kFrameEnd)
        return std::nullopt;
    switch (f[1]) {
    case 'Y':
        return ParsedCommand{KeepAlive{}};
    case '<':
        return ParsedCommand{ButtonA{}};
    case '>':
        return ParsedCommand{ButtonB{}};
    case 'L':
        return ParsedCommand{DeleteTransmitter{positionAt(f, 2)}};
    case 'E':
        return ParsedCommand{WriteServiceCode{std::uint32_t{f[2]} | (std::uint32_t{f[3]} << 8) |
                                              (std::uint32_t{f[4]} << 16)}};
    case 'O':
    case 'Q': {
        const bool ok = f[49] == xorOf(f, 1, 31);
        if (f[1] == 'O')
            return ParsedCommand{WriteSettings{decodeSettingsFields(f, 2)}, ok};
        return ParsedCommand{TransferSettings{decodeSettingsFields(f, 2)}, ok};
    }
    case 'W': {
        const bool ok = f[50] == xorOf(f, 1, 26);
        const std::uint16_t position = positionAt(f, 3);
        const std::uint32_t flags = decode_field(f, 7, 8);
        const std::uint32_t serial = flags & kSerialMask;
        const bool blocked = (flags & kFlagBlocked) != 0;
        const bool remote = (flags & kFlagRemote) != 0;
        std::string name = decodeTextField(f, 27, kNameLength);
        if (f[2] == 'n')
            return ParsedCommand{EditTransmitter{position, serial, blocked, remote, name}, ok};
        if (f[2] != 't')
            return std::nullopt;
        std::uint32_t mask = 0;
        const int order[] = {1, 0, 3, 2};
        for (std::size_t i = 0; i < 4; ++i)
            mask |= decode_field(f, 19 + 2 * i, 2) << (8 * order[i]);
        return ParsedCommand{WriteTransmitter{position, serial, blocked, remote,
                                              static_cast<std::uint16_t>(decode_field(f, 15, 4)),
                                              mask, name},
                             ok};
    }
    default:
        return std::nullopt;
    }
}

std::vector<ParsedCommand> CommandReader::feed(std::span<const std::uint8_t> bytes) {
    std::vector<ParsedCommand> done;
    for (std::uint8_t byte : bytes)
        feedByte(byte, done);
    return done;
}

void CommandReader::feedByte(std::uint8_t byte, std::vector<ParsedCommand>& done) {
    if (m_frame.empty()) {
        // A command starts with 0x0A, or is the start-less status request.
        if (byte == kFrameStart || byte == 'S')
            m_frame.push_back(byte);
        return;
    }
    m_frame.push_back(byte);
    if (m_frame[0] == 'S') {
        if (m_frame.size() < 3)
            return;
    } else if (m_frame.size() == 2) {
        m_expected = commandLength(byte);
        if (m_expected == 0) {
            m_frame.clear();
            if (byte == kFrameStart)
                m_frame.push_back(byte);
        }
        return;
    } else if (m_frame.size() < m_expected) {
        return;
    }
    const Frame frame = std::exchange(m_frame, {});
    if (auto parsed = parseCommand(frame)) {
        done.push_back(std::move(*parsed));
        return;
    }
    // Broken: what followed its first byte may hold the start of the next command.
    for (std::size_t i = 1; i < frame.size(); ++i)
        feedByte(frame[i], done);
}

} // namespace torvalink::receiver::sim
