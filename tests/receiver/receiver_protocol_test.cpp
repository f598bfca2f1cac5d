/*
 * Checks the receiver protocol at byte level: nibble-pair coding, the exact layout and checksum of
 * each command, text fields converted in both directions, the reply decoders, and the
 * FrameCollector that cuts a byte stream into reply bodies and hands each one to a ReplyHandler.
 * The helpers read frames by inclusive index ranges. Recorder turns each dispatched reply into a
 * short string, so a whole stream's dispatch can be compared as one list.
 */
#include "receiver/frame_collector.h"
#include "receiver/receiver_commands.h"
#include "receiver/receiver_replies.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace torvalink::receiver {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Both ends are inclusive, so slice(f, 3, 6) gives four bytes, and last must be below f.size().
Bytes slice(const Frame& f, std::size_t first, std::size_t last) {
    return Bytes(f.begin() + static_cast<std::ptrdiff_t>(first),
                 f.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

// XOR of the bytes from first to last inclusive, starting from 0. It is the same sum the encoders
// store as a checksum byte, so the tests recompute it rather than hard-code it.
std::uint8_t xorRange(const Frame& f, std::size_t first, std::size_t last) {
    std::uint8_t x = 0;
    for (std::size_t i = first; i <= last; ++i)
        x ^= f[i];
    return x;
}

// Records every dispatched reply as a short line.
struct Recorder : ReplyHandler {
    // One entry per dispatched reply, in arrival order. A value is appended only for replies whose
    // content the collector cases compare.
    std::vector<std::string> seen;
    void onServiceCode(const ServiceCode& r) override {
        seen.push_back("S" + std::to_string(r.value));
    }
    void onReceiverInfo(const ReceiverInfo&) override { seen.push_back("i"); }
    void onTransmitterRecord(const TransmitterRecord&) override { seen.push_back("r"); }
    void onTableEnd(const TableEnd&) override { seen.push_back("k"); }
    void onTransmitterDeleted(const TransmitterDeleted& r) override {
        seen.push_back("l" + std::to_string(r.position));
    }
    void onWriteDone(const WriteDone&) override { seen.push_back("w"); }
    void onWriteAgain(const WriteAgain&) override { seen.push_back("h"); }
    void onKeepAliveAnswer(const KeepAliveAnswer&) override { seen.push_back("Y"); }
    void onDisplayText(const DisplayText& r) override {
        // Display bytes are copied as characters with no text decoding, so the case sees exactly
        // what the body held.
        seen.push_back("x" + std::string(r.bytes.begin(), r.bytes.end()));
    }
    void onTransmitterDeactivated(const TransmitterDeactivated& r) override {
        seen.push_back("b" + std::to_string(r.number));
    }
    void onDataPresent(const DataPresent&) override { seen.push_back("f"); }
};

// A fresh collector per call keeps one case's bytes from reaching the next.
std::vector<std::string> collectAll(const Bytes& bytes) {
    Recorder recorder;
    FrameCollector collector(recorder);
    collector.collect(bytes);
    return recorder.seen;
}

TEST(NibblePairs, EncodeAndDecode) {
    Frame pair;
    encode_pair(pair, 0x5A);
    // The low nibble goes into the high nibble of the first byte and the high nibble into the high
    // nibble of the second: 0x5A gives 0xA0 then 0x50, so every encoded byte has a zero low
    // nibble.
    EXPECT_EQ(pair, (Bytes{0xA0, 0x50}));
    EXPECT_EQ(decode_pairs(Bytes{0xA0, 0x50}), 0x5Au);
    // Least significant pair first; odd lengths decode as 0.
    EXPECT_EQ(decode_pairs(Bytes{0x20, 0x00, 0x10, 0x00}), 258u);
    EXPECT_EQ(decode_pairs(Bytes{0x20, 0x00, 0x10}), 0u);
    // All 256 values are tried: no encoded byte may be one of the four control bytes checked here,
    // and each must decode back to itself.
    for (int v = 0; v < 256; ++v) {
        Frame f;
        encode_pair(f, static_cast<std::uint8_t>(v));
        for (std::uint8_t b : f)
            EXPECT_TRUE(b != 0x03 && b != 0x05 && b != 0x0A && b != 0x0D) << v;
        EXPECT_EQ(decode_pairs(f), static_cast<std::uint32_t>(v));
    }
    // Fields cut by the end of the body use what is there.
    const Bytes body{'r', 0x20, 0x00, 0x10, 0x00, 0x30, 0x00};
    // decode_field takes a start index and a length: bytes 1 to 4 hold the pairs for 0x02 and
    // 0x01, giving 258.
    EXPECT_EQ(decode_field(body, 1, 4), 258u);
    // From index 5 only two of the eight bytes exist, and the one pair there gives 3.
    EXPECT_EQ(decode_field(body, 5, 8), 3u);
    // A start past the body's end gives 0.
    EXPECT_EQ(decode_field(body, 13, 4), 0u);
}

TEST(Commands, ShortCommandsAndDelete) {
    // Of these five commands, only the status request lacks the leading 0x0A; all five end with
    // 0x0D.
    EXPECT_EQ(encode(StatusRequest{}), (Bytes{0x53, 0x0D, 0x00}));
    EXPECT_EQ(encode(KeepAlive{}), (Bytes{0x0A, 0x59, 0x0D}));
    EXPECT_EQ(encode(ButtonA{}), (Bytes{0x0A, 0x3C, 0x0D}));
    EXPECT_EQ(encode(ButtonB{}), (Bytes{0x0A, 0x3E, 0x0D}));
    // The position is sent high byte first: 258 is 0x0102, so the pair for 0x01 (0x10, 0x00) comes
    // before the pair for 0x02.
    EXPECT_EQ(encode(DeleteTransmitter{258}), (Bytes{0x0A, 0x4C, 0x10, 0x00, 0x20, 0x00, 0x0D}));
}

TEST(Commands, WriteServiceCodeIsRaw) {
    // The code is sent as three raw bytes, low byte first, with no nibble pairs, so 10 appears as
    // a bare 0x0A inside the frame; 0x00ABCDEF gives 0xEF, 0xCD, then 0xAB masked to 0xA0.
    EXPECT_EQ(encode(WriteServiceCode{10}), (Bytes{0x0A, 0x45, 0x0A, 0x00, 0x00, 0x0D}));
    // The third byte keeps only the high nibble of bits 16-23.
    EXPECT_EQ(encode(WriteServiceCode{0x00ABCDEF}), (Bytes{0x0A, 0x45, 0xEF, 0xCD, 0xA0, 0x0D}));
}

TEST(Commands, TransmitterWritesLayout) {
    // Arguments in order are position, serial, blocked, remote, counter, mask and name. As the
    // checks below show, blocked sets bit 31, remote sets bit 30, and a blocked write also sets
    // the name bit 29.
    const Frame write = encode(WriteTransmitter{258, 291, true, true, 0x1234, 0x11223344, "Ab"});
    ASSERT_EQ(write.size(), kTransmitterCommandLength);
    EXPECT_EQ(slice(write, 0, 2), (Bytes{0x0A, 0x57, 0x74}));
    EXPECT_EQ(slice(write, 3, 6), (Bytes{0x10, 0x00, 0x20, 0x00})); // position high byte first
    // Flags 291 | bit 29 | bit 30 | bit 31, low byte first.
    EXPECT_EQ(decode_pairs(slice(write, 7, 14)), 291u | (7u << 29));
    // Counter 0x1234 as two pairs, low byte first.
    EXPECT_EQ(decode_pairs(slice(write, 15, 18)), 0x1234u);
    // Mask bytes in the order 1, 0, 3, 2.
    EXPECT_EQ(slice(write, 19, 26), (Bytes{0x30, 0x30, 0x40, 0x40, 0x10, 0x10, 0x20, 0x20}));
    // The name starts at index 27 as raw bytes, not nibble pairs.
    EXPECT_EQ(write[27], 'A');
    EXPECT_EQ(write[28], 'b');
    // The rest of the name field is filled with 0x03; the field is kNameLength + 1 bytes, from 27
    // to 49.
    for (std::size_t i = 29; i <= 49; ++i)
        EXPECT_EQ(write[i], 0x03) << i;
    // The checksum covers the command letter through the mask, bytes 1 to 26, leaving out the
    // start byte and the name.
    EXPECT_EQ(write[50], xorRange(write, 1, 26));
    EXPECT_EQ(write[51], 0x0D);

    // An edit carries no counter, no mask and never the name bit.
    const Frame edit = encode(EditTransmitter{258, 291, true, false, "Ab"});
    EXPECT_EQ(edit[2], 0x6E);
    EXPECT_EQ(decode_pairs(slice(edit, 7, 14)), 291u | (1u << 31));
    // An edit's counter and mask bytes are plain zeros, not nibble pairs of a value.
    for (std::size_t i = 15; i <= 26; ++i)
        EXPECT_EQ(edit[i], 0x00) << i;
    EXPECT_EQ(edit[50], xorRange(edit, 1, 26));
    // Without the blocked flag, a write leaves the name bit clear.
    EXPECT_EQ(decode_pairs(slice(encode(WriteTransmitter{1, 5, false, true, 0, 0, ""}), 7, 14)),
              5u | (1u << 30));
}

TEST(Commands, SettingsLayout) {
    // Fields in order are number, relay 1, relay 2, entry 1, entry 2 and description.
    ReceiverSettings s{1234567, 5, 0, 12, 99, "Abc"};
    // Both commands share one layout and differ only in the letter at index 1.
    for (const Frame& f : {encode(WriteSettings{s}), encode(TransferSettings{s})}) {
        ASSERT_EQ(f.size(), kSettingsCommandLength);
        // The receiver number takes four pairs, low byte first, at indices 2 to 9.
        EXPECT_EQ(decode_pairs(slice(f, 2, 9)), 1234567u);
        // Relay 1 monostable 5 s, relay 2 bistable.
        EXPECT_EQ(slice(f, 10, 13), (Bytes{0x50, 0x00, 0x00, 0x00}));
        EXPECT_EQ(slice(f, 14, 17), (Bytes{0x00, 0x00, 0x00, 0x00}));
        // Each entry fits in one pair.
        EXPECT_EQ(decode_pairs(slice(f, 18, 19)), 12u);
        EXPECT_EQ(decode_pairs(slice(f, 20, 21)), 99u);
        // Description bytes are raw from index 22, and 0x03 fills the field up to index 48.
        EXPECT_EQ(slice(f, 22, 24), (Bytes{'A', 'b', 'c'}));
        for (std::size_t i = 25; i <= 48; ++i)
            EXPECT_EQ(f[i], 0x03) << i;
        // This checksum runs to index 31, so the first ten description bytes count in it, while
        // the transmitter command leaves its name out.
        EXPECT_EQ(f[49], xorRange(f, 1, 31));
        EXPECT_EQ(f[50], 0x0D);
    }
    EXPECT_EQ(encode(WriteSettings{s})[1], 0x4F);
    EXPECT_EQ(encode(TransferSettings{s})[1], 0x51);
}

TEST(TextFields, LettersOutsideTheTableAndLength) {
    struct Case {
        const char* text;
        Bytes expected; // first bytes of the field
    };
    // Each case converts one UTF-8 string into a name field. Letters in the receiver's table take
    // their table byte, and other characters keep the low byte of their UTF-16 unit. A unit whose
    // low byte is a control byte, 0x7F, 0x85 or 0x9F becomes '?'.
    const Case cases[] = {
        {"ąĄżŻ", {0xB9, 0xBE, 0xBD, 0xB4}},
        {"é", {0xE9}},                     // ISO 8859-1 as it is
        {"€", {0xAC}},                     // U+20AC: low 8 bits of its code
        {"\xF0\x9F\x98\x80", {0x3D, '?'}}, // outside the BMP: two UTF-16 units
        // Units whose low byte is a control byte would end the field or frame a reply.
        {"čĊč\x03\n\r", {'?', '?', '?', '?', '?', '?'}},
        {"a\x7F\xC2\x85\xC2\x9F\xC2\xA0"
         "b",
         {'a', '?', '?', '?', 0xA0, 'b'}},
        {"Ā", {'?'}}, // U+0100
    };
    // Every field comes out exactly kNameLength + 1 bytes long, with 0x03 directly after the
    // converted text.
    for (const Case& c : cases) {
        Frame f;
        appendTextField(f, c.text, kNameLength);
        ASSERT_EQ(f.size(), kNameLength + 1) << c.text;
        EXPECT_EQ(Bytes(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(c.expected.size())),
                  c.expected)
            << c.text;
        EXPECT_EQ(f[c.expected.size()], 0x03) << c.text;
    }
    Frame longName;
    // Thirty letters are cut to kNameLength, 22: index 21 is still text and index 22 is the
    // closing 0x03.
    appendTextField(longName, std::string(30, 'x'), kNameLength);
    EXPECT_EQ(longName.size(), kNameLength + 1);
    EXPECT_EQ(longName[21], 'x');
    EXPECT_EQ(longName[22], 0x03);

    // Receiving: letter table first, then ISO 8859-1, up to 0x03 or the field's end.
    const Bytes body{'?', 0xC1, 'w', 0xB9, 0xE9, 0x03, 'z'};
    // Starting at index 1 with room for 26 bytes, decoding stops at the 0x03, so the trailing 'z'
    // is never read.
    EXPECT_EQ(decodeTextField(body, 1, 26), "Śwąé");
    // A length of 2 stops after 0xC1 and 'w'.
    EXPECT_EQ(decodeTextField(body, 1, 2), "Św");
    // A start past the body's end gives an empty string.
    EXPECT_EQ(decodeTextField(body, 9, 26), "");

    // What an editor shows before sending: the stored text, cut to the field.
    EXPECT_EQ(textAsSent("Brama\r\nżółta č", 26), "Brama??żółta ?");
    EXPECT_EQ(textAsSent(std::string(30, 'x'), kNameLength), std::string(22, 'x'));
}

// The body is built by hand: position 258 low byte first at indices 1 to 4, flags as four pairs at
// 5 to 12, then the counter as two pairs, the mask as four pairs, and the name.
TEST(Replies, TransmitterRecordFlagsAndName) {
    Bytes body{'r', 0x20, 0x00, 0x10, 0x00};
    Frame flags;
    for (std::uint8_t b : {0x23, 0x01, 0x00, 0xD0}) // 291 | bits 28, 30, 31
        encode_pair(flags, b);
    body.insert(body.end(), flags.begin(), flags.end());
    for (std::uint8_t b : {0x50, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00})
        body.push_back(b); // counter 5, mask 0x00010002
    for (char c : std::string("Brama"))
        body.push_back(static_cast<std::uint8_t>(c));

    TransmitterRecord r = decodeTransmitterRecord(body);
    EXPECT_EQ(r.position, 258);
    // The serial is the flags without their top bits; bit 28 is set in the bytes but clear in the
    // decoded flags.
    EXPECT_EQ(r.serial, 291u);
    EXPECT_TRUE(r.remote);
    EXPECT_TRUE(r.blocked);
    EXPECT_EQ(r.flags & (1u << 28), 0u);
    EXPECT_EQ(r.counter, 5);
    // Mask pairs come in plain byte order here: 0x02, 0x00, 0x01, 0x00 give 0x00010002.
    EXPECT_EQ(r.mask, 0x00010002u);
    EXPECT_EQ(r.name, "") << "bit 29 clear: no name even with text in the field";

    body[12] = 0xF0; // now bits 29-31 set
    // With bit 29 set, the name field is read up to the end of the body.
    EXPECT_EQ(decodeTransmitterRecord(body).name, "Brama");
    // A body cut after the position still yields the position.
    EXPECT_EQ(decodeTransmitterRecord(Bytes{'r', 0x20, 0x00, 0x10, 0x00}).serial, 0u);
}

TEST(Replies, OtherFields) {
    // Raw bytes, low byte first: 0x34, 0x12, 0x01 give 0x011234, and a shorter body uses only what
    // it has.
    EXPECT_EQ(decodeServiceCode(Bytes{'S', 0x34, 0x12, 0x01}).value, 0x011234u);
    EXPECT_EQ(decodeServiceCode(Bytes{'S', 0x07}).value, 7u);

    Frame info{'i'};
    // Each byte is encoded as one nibble pair. Positions 3 takes two bytes and number 0x0012D687 =
    // 1234567 takes four. Relay 1 (0x03E7 = 999) and relay 2 (5) take two each, and each entry
    // takes one.
    for (std::uint8_t b : {3, 0, 0x87, 0xD6, 0x12, 0x00, 0xE7, 0x03, 0x05, 0x00, 7, 2})
        encode_pair(info, b);
    appendTextField(info, "Śluza", kDescriptionLength);
    const ReceiverInfo r = decodeReceiverInfo(info);
    EXPECT_EQ(r.positions, 3);
    EXPECT_EQ(r.settings, (ReceiverSettings{1234567, 999, 5, 7, 2, "Śluza"}));

    Frame deactivated{'b'};
    for (std::uint8_t b : {0xFE, 0xFF, 0xFF, 0xFF})
        encode_pair(deactivated, b);
    // 0xFFFFFFFE is read as a signed 32-bit value, giving -2.
    EXPECT_EQ(decodeTransmitterDeactivated(deactivated).number, -2);
}

TEST(Collector, DispatchRules) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> expected;
    };
    // In the service-code case, the raw 0x0A inside the body acts as a new start, so 'S' is
    // dropped and the rest of the body, which has no known letter, yields nothing.
    const Case cases[] = {
        {"empty body after an end is ignored", {0x0A, 'k', 0x0D, 0x0D}, {"k"}},
        {"reply without a start byte", {'Y', 0x0D}, {"Y"}},
        {"start byte discards what came before", {'w', 'x', 0x0A, 'h', 0x0D}, {"h"}},
        {"unknown letters are ignored", {0x0A, 'Z', 0x0D, 0x0A, 'f', 0x0D}, {"f"}},
        {"deleted position", {0x0A, 'l', 0x20, 0x00, 0x10, 0x00, 0x0D}, {"l258"}},
        {"service code of 10 is cut by its raw 0x0A", {0x0A, 'S', 0x0A, 0x00, 0x00, 0x0D}, {}},
        {"display bytes", {0x0A, 'x', '0', '1', '2', '{', 0x0D}, {"x012{"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collectAll(c.bytes), c.expected) << c.what;
}

TEST(Collector, CountIsEightBits) {
    std::vector<Bytes> bodies;
    // Here the collector gets a callback that receives each raw body instead of a ReplyHandler.
    FrameCollector collector(
        [&](std::span<const std::uint8_t> b) { bodies.emplace_back(b.begin(), b.end()); });
    collector.collect_byte(0x0A);
    for (int i = 0; i < 256; ++i)
        collector.collect_byte('a');
    collector.collect_byte(0x0D);
    ASSERT_EQ(bodies.size(), 1u);
    // A body of 256 bytes still fits.
    EXPECT_EQ(bodies[0].size(), 256u);

    collector.collect_byte(0x0A);
    for (int i = 0; i < 256; ++i)
        collector.collect_byte('a');
    collector.collect_byte('k'); // the 257th byte starts over
    collector.collect_byte(0x0D);
    ASSERT_EQ(bodies.size(), 2u);
    // The 257th byte wraps the eight-bit count to zero and starts a new body, so only 'k' is
    // dispatched.
    EXPECT_EQ(bodies[1], (Bytes{'k'}));

    collector.collect_byte('x');
    // reset drops the stray byte that had begun a body.
    collector.reset();
    EXPECT_TRUE(collector.frame_body().empty());
}

} // namespace
} // namespace torvalink::receiver
