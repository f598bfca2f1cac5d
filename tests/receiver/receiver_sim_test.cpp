/*
 * Checks the simulated device against the program's own protocol code. Every encoded command must
 * parse back through CommandReader. SimulatedReceiver answers commands, keeps its table, settings
 * and service code, injects faults, shows display text, and can be built from an offline
 * configuration. Its output goes through the program's FrameCollector into Replies, which keeps
 * the info and record replies, the decoded display lines and one letter per reply. collect drains
 * takeOutput, so each call sees only what was sent since the previous call; feed hands over a
 * whole encoded frame at once.
 */
#include "device_frames.h"
#include "receiver/display_text.h"
#include "receiver/frame_collector.h"
#include "receiver/text_utf8.h"
#include "receiver_from_file.h"
#include "simulated_receiver.h"

#include <gtest/gtest.h>

namespace torvalink::receiver::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the program's collector makes of the simulator's output.
struct Replies : ReplyHandler {
    std::vector<ReceiverInfo> infos;
    std::vector<TransmitterRecord> records;
    std::vector<std::string> display; // decoded, Polish
    std::string letters;              // one letter per reply, in order
    void onServiceCode(const ServiceCode&) override { letters += 'S'; }
    void onReceiverInfo(const ReceiverInfo& r) override {
        infos.push_back(r);
        letters += 'i';
    }
    void onTransmitterRecord(const TransmitterRecord& r) override {
        records.push_back(r);
        letters += 'r';
    }
    void onTableEnd(const TableEnd&) override { letters += 'k'; }
    void onTransmitterDeleted(const TransmitterDeleted&) override { letters += 'l'; }
    void onWriteDone(const WriteDone&) override { letters += 'w'; }
    void onWriteAgain(const WriteAgain&) override { letters += 'h'; }
    void onKeepAliveAnswer(const KeepAliveAnswer&) override { letters += 'Y'; }
    void onDisplayText(const DisplayText& r) override {
        display.push_back(decode_display(r.bytes, false));
        letters += 'x';
    }
    void onTransmitterDeactivated(const TransmitterDeactivated&) override { letters += 'b'; }
    void onDataPresent(const DataPresent&) override { letters += 'f'; }
    // Bodies the collector cannot match show up as '?' in the letters.
    void onUnknownBody(std::span<const std::uint8_t>) override { letters += '?'; }
};

Replies collect(SimulatedReceiver& receiver) {
    Replies replies;
    FrameCollector collector(replies);
    collector.collect(receiver.takeOutput());
    return replies;
}

void feed(SimulatedReceiver& receiver, const Frame& command) {
    receiver.receive(command);
}

// One byte into the reader: at most one command can end with it.
std::optional<ParsedCommand> feedByte(CommandReader& reader, std::uint8_t byte) {
    // feed returns every command completed by the given bytes.
    std::vector<ParsedCommand> done = reader.feed(std::span<const std::uint8_t>(&byte, 1));
    EXPECT_LE(done.size(), 1u);
    if (done.empty())
        return std::nullopt;
    return std::move(done.front());
}

TEST(DeviceFrames, EveryCommandParsesBackAsSent) {
    const ReceiverSettings settings{1234567, 999, 5, 1, 2, "Śluza"};
    const std::vector<Command> commands{
        StatusRequest{},
        KeepAlive{},
        ButtonA{},
        ButtonB{},
        DeleteTransmitter{258},
        EditTransmitter{7, 291, true, false, "Żaba"},
        WriteTransmitter{65535, 0x0FFFFFFF, false, true, 65535, 0xFFFF0001, "ąęłńóśźż"},
        WriteSettings{settings},
        TransferSettings{settings},
        WriteServiceCode{0x00A0FFFF},
    };
    // One reader takes all the commands in turn, so each command must leave it ready for the next.
    CommandReader reader;
    for (const Command& command : commands) {
        // std::visit picks the encode overload for the variant's current type.
        const Frame frame = std::visit([](const auto& c) { return encode(c); }, command);
        std::optional<ParsedCommand> parsed;
        for (std::uint8_t byte : frame) {
            // A frame must not complete before its last byte.
            ASSERT_FALSE(parsed) << "command ended early";
            parsed = feedByte(reader, byte);
        }
        ASSERT_TRUE(parsed) << command.index();
        EXPECT_TRUE(parsed->checksumOk);
        ASSERT_EQ(parsed->command.index(), command.index());
        // Only the write, transfer-settings and edit fields are compared; the other commands are
        // checked by variant index alone.
        if (auto* w = std::get_if<WriteTransmitter>(&parsed->command)) {
            const auto& sent = std::get<WriteTransmitter>(command);
            EXPECT_EQ(w->position, sent.position);
            EXPECT_EQ(w->serial, sent.serial);
            EXPECT_EQ(w->mask, sent.mask);
            EXPECT_EQ(w->counter, sent.counter);
            EXPECT_EQ(w->name, sent.name);
            // The write was sent with remote set and blocked clear.
            EXPECT_TRUE(w->remote);
        }
        if (auto* s = std::get_if<TransferSettings>(&parsed->command)) {
            EXPECT_EQ(s->settings, settings);
        }
        if (auto* e = std::get_if<EditTransmitter>(&parsed->command)) {
            EXPECT_EQ(e->name, "Żaba");
        }
    }
}

TEST(DeviceFrames, RawBytesInsideCommandsDoNotBreakThem) {
    CommandReader reader;
    std::optional<ParsedCommand> parsed;
    // The code 10 puts a raw 0x0A inside the frame, and the reader must not take it as a new
    // start.
    for (std::uint8_t byte : encode(WriteServiceCode{10})) // 0x0A inside
        parsed = feedByte(reader, byte);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(std::get<WriteServiceCode>(parsed->command).code, 10u);

    // Settings whose checksum happens to be the end byte (the description's
    // first ten bytes are raw and count in it).
    ReceiverSettings settings{1, 0, 0, 0, 0, ""};
    // Tries each first character from U+0020 upward, followed by "bc", until the checksum at index
    // 49 equals kFrameEnd. The empty description only gets the loop started.
    for (char32_t c = 0x20; c < 0x100 && (settings.description.empty() ||
                                          encode(WriteSettings{settings})[49] != kFrameEnd);
         ++c) {
        settings.description.clear();
        appendUtf8(settings.description, c);
        settings.description += "bc";
    }
    ASSERT_EQ(encode(WriteSettings{settings})[49], kFrameEnd);
    parsed.reset();
    for (std::uint8_t byte : encode(WriteSettings{settings}))
        parsed = parsed ? parsed : feedByte(reader, byte);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(std::get<WriteSettings>(parsed->command).settings, settings);

    const WriteTransmitter write{1, 0x1234, false, false, 0, 0, "x"};
    // One byte is flipped outside the checksum and one inside. The reader still returns the
    // command but reports the bad checksum.
    Frame corrupt = encode(write);
    corrupt[30] ^= 0x01; // in the name: checksum does not cover it
    corrupt[10] ^= 0x10; // in the flags: checksum covers it
    parsed.reset();
    for (std::uint8_t byte : corrupt)
        parsed = parsed ? parsed : feedByte(reader, byte);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->checksumOk);
}

TEST(DeviceFrames, BrokenCommandIsReadAgainFromItsNextStart) {
    const Frame keepAlive = encode(KeepAlive{});
    Frame shortWrite = encode(WriteTransmitter{1, 0x1234, false, false, 0, 0, "x"});
    shortWrite.erase(shortWrite.begin() + 10); // a byte lost on the line
    const struct {
        const char* what;
        Frame before;
    } cases[] = {
        {"lost byte: the write ends inside the keep-alive", shortWrite},
        {"stray status request start", Frame{'S'}},
    };
    for (const auto& c : cases) {
        CommandReader reader;
        Frame bytes = c.before;
        bytes.insert(bytes.end(), keepAlive.begin(), keepAlive.end());
        // In both cases the bytes before the keep-alive yield no command, and the keep-alive is
        // still read whole.
        const std::vector<ParsedCommand> done = reader.feed(bytes);
        ASSERT_EQ(done.size(), 1u) << c.what;
        EXPECT_TRUE(std::holds_alternative<KeepAlive>(done[0].command)) << c.what;
    }
}

TEST(DeviceFrames, RecordPositionIsLowByteFirst) {
    const Frame frame = replyFrame(TransmitterRecord{258, 0, 0, false, false, 0, 0, ""});
    // A record reply sends its position low byte first, the reverse of the order used in
    // DeleteTransmitter and WriteTransmitter.
    EXPECT_EQ(Bytes(frame.begin() + 2, frame.begin() + 6), (Bytes{0x20, 0x00, 0x10, 0x00}));
}

TEST(SimulatedReceiver, ConnectionSendsInfoEveryRecordAndTableEnd) {
    // Twelve positions are filled. On connect the receiver sends its info, one record per
    // position, and then the table end.
    const ReceiverState state = generateReceiver(12);
    SimulatedReceiver receiver(state);
    receiver.connect();
    const Replies r = collect(receiver);
    EXPECT_EQ(r.letters, "i" + std::string(12, 'r') + "k");
    ASSERT_EQ(r.infos.size(), 1u);
    EXPECT_EQ(r.infos[0].positions, 12);
    EXPECT_EQ(r.infos[0].settings, state.settings);
    for (const TransmitterRecord& record : r.records) {
        // at throws for a position missing from the generated table, so every record must name a
        // stored position.
        const WriteTransmitter& t = state.table.at(record.position);
        EXPECT_EQ(record.serial, t.serial);
        EXPECT_EQ(record.blocked, t.blocked);
        EXPECT_EQ(record.remote, t.remote);
        EXPECT_EQ(record.counter, t.counter);
        EXPECT_EQ(record.mask, t.mask);
        EXPECT_EQ(record.name, t.name);
    }
}

TEST(SimulatedReceiver, AnswersAndStoresCommands) {
    SimulatedReceiver receiver(generateReceiver(3));
    feed(receiver, encode(StatusRequest{}));
    feed(receiver, encode(KeepAlive{}));
    feed(receiver, encode(DeleteTransmitter{2}));
    feed(receiver, encode(WriteTransmitter{9, 99, true, false, 4, 0x10001, "Nowy"}));
    feed(receiver, encode(EditTransmitter{1, 0, true, false, "Inny"}));
    feed(receiver, encode(WriteSettings{{7654321, 0, 999, 3, 4, "Dom"}}));
    feed(receiver, encode(WriteServiceCode{77}));
    // The last four commands bring only three 'w' replies between them.
    EXPECT_EQ(collect(receiver).letters, "SYlwww");
    const ReceiverState& s = receiver.state();
    EXPECT_FALSE(s.table.count(2));
    EXPECT_EQ(s.table.at(9).name, "Nowy");
    EXPECT_EQ(s.table.at(9).mask, 0x10001u);
    EXPECT_EQ(s.table.at(1).name, "Inny");
    // The edit changes the name and blocked flag at position 1 but leaves the counter as
    // generated.
    EXPECT_TRUE(s.table.at(1).blocked);
    EXPECT_EQ(s.table.at(1).counter, generateReceiver(3).table.at(1).counter);
    EXPECT_EQ(s.settings.number, 7654321u);
    EXPECT_EQ(s.serviceCode, 77u);
}

TEST(SimulatedReceiver, Faults) {
    // WriteAgain twice for every write, which is stored only when accepted.
    Faults againFaults;
    // The first two sends of a write get 'h' and store nothing, and the third is accepted with
    // 'w'. The fourth send starts a new count and gets 'h' again.
    againFaults.writeAgain = 2;
    SimulatedReceiver again(generateReceiver(1), againFaults);
    const Frame write = encode(WriteTransmitter{5, 1, false, false, 0, 0, ""});
    for (int i = 0; i < 3; ++i)
        feed(again, write);
    feed(again, write);
    EXPECT_EQ(collect(again).letters, "hhwh");
    EXPECT_TRUE(again.state().table.count(5));

    // An online edit is never asked for again; each write has its own count.
    SimulatedReceiver counts(generateReceiver(3), againFaults);
    feed(counts, encode(EditTransmitter{1, 1, true, false, "a"}));
    feed(counts, encode(WriteTransmitter{5, 1, false, false, 0, 0, ""}));
    for (int i = 0; i < 3; ++i)
        feed(counts, encode(WriteTransmitter{6, 1, false, false, 0, 0, ""}));
    counts.reportDataPresent();
    // The edit gets 'w' at once. The single write to position 5 only gets 'h' and is not stored.
    // The three writes to 6 get 'h', 'h', 'w', and reportDataPresent adds 'f'.
    EXPECT_EQ(collect(counts).letters, "whhhwf");
    EXPECT_TRUE(counts.state().table.at(1).blocked);
    EXPECT_FALSE(counts.state().table.count(5));
    EXPECT_TRUE(counts.state().table.count(6));

    Faults silentFaults;
    silentFaults.silent = true;
    SimulatedReceiver silent(generateReceiver(1), silentFaults);
    silent.connect();
    feed(silent, encode(KeepAlive{}));
    feed(silent, encode(ButtonB{}));
    // A silent receiver still sends its connection output but answers neither command.
    EXPECT_EQ(collect(silent).letters, "irk");

    Faults dropFaults;
    dropFaults.dropAfterRecords = 2;
    SimulatedReceiver dropping(generateReceiver(5), dropFaults);
    dropping.connect();
    feed(dropping, encode(KeepAlive{}));
    // After two records the link drops, so neither the table end nor the keep-alive's answer
    // arrives.
    EXPECT_EQ(collect(dropping).letters, "irr");
    EXPECT_TRUE(dropping.linkDropped());
    dropping.disconnect();
    dropping.connect(); // the link comes back whole
    // Reconnecting resends the info and all five records.
    EXPECT_EQ(collect(dropping).letters, "irrrrrk");

    Faults garbageFaults;
    garbageFaults.garbage = 20;
    SimulatedReceiver noisy(generateReceiver(30), garbageFaults);
    noisy.connect();
    const Replies r = collect(noisy);
    // With garbage mixed in, all 30 records still arrive and the table end comes last.
    EXPECT_EQ(r.records.size(), 30u);
    EXPECT_EQ(r.letters.back(), 'k');
}

TEST(SimulatedReceiver, DisplayMenuAndEntries) {
    // Fifteen positions, which the menu shows as the count 015.
    SimulatedReceiver receiver(generateReceiver(15));
    feed(receiver, encode(ButtonB{}));
    feed(receiver, encode(ButtonB{}));
    feed(receiver, encode(ButtonB{}));
    feed(receiver, encode(ButtonA{}));
    feed(receiver, encode(ButtonB{}));
    receiver.pressTransmitter(12, Relay::One);
    receiver.pressTransmitter(400, Relay::Both);
    receiver.deactivate(-5);
    const Replies r = collect(receiver);
    const std::vector<std::string> expected{
        "1.Kanal 1 to wjazd nr:01",
        "2.Kanal 2 to wjazd nr:02",
        "3.Pozycje zarejestrowanych pilotow: 015",
        "A pozycja poprzednia, B pozycja kolejna",
        "3.Pozycje zarejestrowanych pilotow: 015",
        "012{",
        "Pilot spoza systemu",
    };
    EXPECT_EQ(r.display, expected);
    // The press on Relay::One gives the channel "1".
    EXPECT_EQ(relay_of_display(r.display[5]), "1");
    EXPECT_EQ(r.letters.back(), 'b');
}

TEST(SimulatedReceiver, TableFromOfflineFile) {
    offline::OfflineConfiguration config;
    config.transmitters.push_back({291, 4, 17, -65536, "Łódź", true, false, false});
    config.settings = offline::OfflineSettings{"01234567", "Opis", 0, 999, 1, 0, "12"};
    auto state = receiverFromOffline(config);
    ASSERT_TRUE(state) << state.error();
    // The number string "01234567" becomes 1234567, and the last string becomes service code 12.
    EXPECT_EQ(state->settings, (ReceiverSettings{1234567, 0, 999, 1, 0, "Opis"}));
    EXPECT_EQ(state->serviceCode, 12u);
    const WriteTransmitter& t = state->table.at(4);
    EXPECT_EQ(t.serial, 291u);
    // The mask of -65536 in the file becomes the unsigned 0xFFFF0000.
    EXPECT_EQ(t.mask, 0xFFFF0000u);
    EXPECT_TRUE(t.blocked);

    config.transmitters[0].lp = 70000;
    // A position of 70000 is past 65535, the largest position the write command carries above, and
    // the conversion fails.
    EXPECT_FALSE(receiverFromOffline(config));
}

} // namespace
} // namespace torvalink::receiver::sim
