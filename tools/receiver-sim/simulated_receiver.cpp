#include "simulated_receiver.h"

#include <array>
#include <cstdio>
#include <type_traits>
#include <utility>

namespace torvalink::receiver::sim {

namespace {

constexpr std::uint8_t kMessageMark = 0x05;

struct MenuItem {
    std::uint8_t title;  // message code of the menu line
    std::uint8_t prompt; // message code shown after A
};

// A short walk through the receiver's menu: B moves on, A opens the item's
// prompt, B in a prompt goes back, A in a prompt confirms with "Gotowe".
constexpr std::array<MenuItem, 12> kMenu{{
    {0x55, 0x55},
    {0x65, 0x65},
    {0xC0, 0xC1},
    {0x22, 0x24},
    {0x58, 0x24},
    {0x20, 0x25},
    {0x30, 0x25},
    {0x40, 0x25},
    {0x50, 0x51},
    {0x60, 0x51},
    {0x70, 0x71},
    {0xA0, 0xA1},
}};

constexpr std::uint8_t kReadyMessage = 0xF2;
constexpr std::uint8_t kUnknownTransmitter = 0x26;

void appendDigits(std::vector<std::uint8_t>& bytes, unsigned value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*u", width, value);
    for (const char* p = text; *p; ++p)
        bytes.push_back(static_cast<std::uint8_t>(*p));
}

} // namespace

SimulatedReceiver::SimulatedReceiver(ReceiverState state, Faults faults)
    : m_state(std::move(state)), m_faults(faults), m_random(faults.seed) {}

TransmitterRecord SimulatedReceiver::recordOf(std::uint16_t position,
                                              const WriteTransmitter& t) const {
    TransmitterRecord r;
    r.position = position;
    r.flags = (t.serial & kSerialMask) | (t.remote ? kFlagRemote : 0u) |
              (t.blocked ? kFlagBlocked : 0u) | (t.name.empty() ? 0u : kFlagNamePresent);
    r.counter = t.counter;
    r.mask = t.mask;
    r.name = t.name;
    return r;
}

void SimulatedReceiver::connect() {
    m_reader = {};
    m_menuIndex = -1;
    m_inPrompt = false;
    send(replyFrame(
        ReceiverInfo{static_cast<std::uint16_t>(m_state.table.size()), m_state.settings}));
    int sent = 0;
    const int shown = static_cast<int>(m_state.table.size()) - m_faults.missingRecords;
    for (const auto& [position, transmitter] : m_state.table) {
        if (sent >= shown)
            break;
        if (m_faults.dropAfterRecords && !m_dropUsed && sent == *m_faults.dropAfterRecords) {
            m_dropped = m_dropUsed = true;
            return;
        }
        send(replyFrame(recordOf(position, transmitter)));
        ++sent;
    }
    if (m_faults.dropAfterRecords && !m_dropUsed && sent == *m_faults.dropAfterRecords) {
        m_dropped = m_dropUsed = true;
        return;
    }
    send(replyFrame(TableEnd{}));
}

void SimulatedReceiver::disconnect() {
    m_dropped = false;
    m_heldAnswer.clear();
    m_reader = {};
    m_output.clear();
}

void SimulatedReceiver::receive(std::span<const std::uint8_t> bytes) {
    for (const ParsedCommand& parsed : m_reader.feed(bytes)) {
        ++m_commands;
        if (!m_dropped)
            handle(parsed);
    }
}

bool SimulatedReceiver::acceptsWrite(const Frame& command) {
    // Each command has its own count of WriteAgain answers: a different one
    // starts a new count, the same one sent again uses up the count.
    if (command != m_repeating) {
        m_repeating = command;
        m_againLeft = m_faults.writeAgain;
    }
    if (m_againLeft > 0) {
        --m_againLeft;
        return false;
    }
    m_repeating.clear();
    return true;
}

void SimulatedReceiver::handle(const ParsedCommand& parsed) {
    if (!parsed.checksumOk) {
        if (!m_faults.silent)
            send(replyFrame(WriteAgain{}));
        return;
    }
    const bool write = !std::holds_alternative<StatusRequest>(parsed.command) &&
                       !std::holds_alternative<KeepAlive>(parsed.command) &&
                       !std::holds_alternative<ButtonA>(parsed.command) &&
                       !std::holds_alternative<ButtonB>(parsed.command);
    if (write && m_faults.dropAfterWrites && !m_dropUsed && m_writes == *m_faults.dropAfterWrites) {
        m_dropped = m_dropUsed = true;
        return;
    }
    m_writes += write ? 1 : 0;
    if (write && !m_heldAnswer.empty()) {
        m_output.insert(m_output.end(), m_heldAnswer.begin(), m_heldAnswer.end());
        m_heldAnswer.clear();
    }
    if (write && m_faults.loseWrite && m_writes == *m_faults.loseWrite)
        return;
    const std::size_t answerStart = m_output.size();
    const bool holdAnswer = write && m_faults.lateAnswer && m_writes == *m_faults.lateAnswer;
    // Table and settings writes may be asked for again (the program repeats
    // them); an online edit is never repeated, so it is always accepted. A
    // write that has to be repeated is not stored until it is accepted.
    bool accepted = true;
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, WriteTransmitter> || std::is_same_v<T, WriteSettings> ||
                          std::is_same_v<T, TransferSettings>)
                accepted = m_faults.silent || acceptsWrite(encode(c));
        },
        parsed.command);
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, WriteTransmitter>) {
                if (accepted)
                    m_state.table[c.position] = c;
            } else if constexpr (std::is_same_v<T, EditTransmitter>) {
                auto it = m_state.table.find(c.position);
                if (accepted && it != m_state.table.end()) {
                    it->second.name = c.name;
                    it->second.blocked = c.blocked;
                }
            } else if constexpr (std::is_same_v<T, WriteSettings> ||
                                 std::is_same_v<T, TransferSettings>) {
                if (accepted)
                    m_state.settings = c.settings;
            } else if constexpr (std::is_same_v<T, WriteServiceCode>) {
                m_state.serviceCode = c.code;
                ++m_serviceCodeWrites;
            } else if constexpr (std::is_same_v<T, DeleteTransmitter>) {
                m_state.table.erase(c.position);
            }
        },
        parsed.command);
    if (m_faults.silent)
        return;
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, StatusRequest>) {
                send(replyFrame(ServiceCode{m_state.serviceCode}));
            } else if constexpr (std::is_same_v<T, KeepAlive>) {
                send(replyFrame(KeepAliveAnswer{}));
            } else if constexpr (std::is_same_v<T, DeleteTransmitter>) {
                send(replyFrame(TransmitterDeleted{c.position}));
            } else if constexpr (std::is_same_v<T, WriteTransmitter> ||
                                 std::is_same_v<T, EditTransmitter> ||
                                 std::is_same_v<T, WriteSettings> ||
                                 std::is_same_v<T, TransferSettings>) {
                send(accepted ? replyFrame(WriteDone{}) : replyFrame(WriteAgain{}));
            } else if constexpr (std::is_same_v<T, ButtonA>) {
                if (m_menuIndex >= 0 && !m_inPrompt) {
                    m_inPrompt = true;
                    showMenu();
                } else {
                    m_inPrompt = false;
                    showDisplay({kReadyMessage, kMessageMark});
                }
            } else if constexpr (std::is_same_v<T, ButtonB>) {
                if (m_inPrompt)
                    m_inPrompt = false;
                else
                    m_menuIndex = (m_menuIndex + 1) % static_cast<int>(kMenu.size());
                showMenu();
            }
        },
        parsed.command);
    if (holdAnswer) {
        m_heldAnswer.assign(m_output.begin() + static_cast<std::ptrdiff_t>(answerStart),
                            m_output.end());
        m_output.resize(answerStart);
    }
}

void SimulatedReceiver::showMenu() {
    const MenuItem& item = kMenu[static_cast<std::size_t>(m_menuIndex)];
    std::vector<std::uint8_t> bytes{m_inPrompt ? item.prompt : item.title, kMessageMark};
    const ReceiverSettings& s = m_state.settings;
    switch (item.title) {
    case 0x55:
        appendDigits(bytes, s.entry1, 2);
        break;
    case 0x65:
        appendDigits(bytes, s.entry2, 2);
        break;
    case 0xC0:
        if (!m_inPrompt)
            appendDigits(bytes, static_cast<unsigned>(m_state.table.size()), 3);
        break;
    case 0x50:
        if (!m_inPrompt)
            appendDigits(bytes, s.relay1, 3);
        break;
    case 0x60:
        if (!m_inPrompt)
            appendDigits(bytes, s.relay2, 3);
        break;
    case 0xA0:
        if (!m_inPrompt)
            appendDigits(bytes, s.number, 8);
        break;
    default:
        break;
    }
    showDisplay(std::move(bytes));
}

void SimulatedReceiver::showDisplay(std::vector<std::uint8_t> bytes) {
    send(replyFrame(DisplayText{std::move(bytes)}));
}

void SimulatedReceiver::pressTransmitter(std::uint16_t position, Relay relay) {
    if (m_dropped || m_faults.silent)
        return;
    auto it = m_state.table.find(position);
    if (it == m_state.table.end()) {
        showDisplay({kUnknownTransmitter, kMessageMark});
        return;
    }
    ++it->second.counter;
    std::vector<std::uint8_t> bytes;
    appendDigits(bytes, position % 1000, 3);
    bytes.push_back(relay == Relay::One ? '{' : relay == Relay::Two ? '}' : '|');
    showDisplay(std::move(bytes));
}

void SimulatedReceiver::reportDataPresent() {
    if (!m_dropped && !m_faults.silent)
        send(replyFrame(DataPresent{}));
}

void SimulatedReceiver::deactivate(std::int32_t number) {
    if (!m_dropped && !m_faults.silent)
        send(replyFrame(TransmitterDeactivated{number}));
}

void SimulatedReceiver::send(const Frame& frame) {
    for (int i = 0; i < m_faults.garbage; ++i) {
        std::uint8_t byte;
        do {
            byte = static_cast<std::uint8_t>(m_random() & 0xFF);
        } while (byte == kFrameEnd);
        m_output.push_back(byte);
    }
    m_output.insert(m_output.end(), frame.begin(), frame.end());
}

std::vector<std::uint8_t> SimulatedReceiver::takeOutput() {
    return std::exchange(m_output, {});
}

ReceiverState generateReceiver(int transmitters) {
    static const char* const kNames[] = {
        "Brama wjazdowa", "Kowalski Łukasz", "Garaż 12", "Zośka", "", "Serwis"};
    ReceiverState state;
    state.settings = {1234567, 5, 0, 1, 2, "Osiedle Słoneczne"};
    state.serviceCode = 4660;
    for (int i = 1; i <= transmitters; ++i) {
        WriteTransmitter t;
        t.position = static_cast<std::uint16_t>(i);
        t.serial = (0x0123456u + static_cast<std::uint32_t>(i) * 7919u) & kSerialMask;
        t.blocked = i % 7 == 0;
        t.remote = i % 3 == 0;
        t.counter = static_cast<std::uint16_t>(i * 13);
        t.mask = (i % 2 == 0) ? 0x00010002u : 0x00000001u;
        t.name = kNames[i % 6];
        if (!t.name.empty())
            t.name += " " + std::to_string(i);
        state.table[static_cast<std::uint16_t>(i)] = t;
    }
    return state;
}

} // namespace torvalink::receiver::sim
