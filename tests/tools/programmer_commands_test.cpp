/*
 * Checks torvalink-cli's keeloq, code decode, record decode and record build commands, run
 * in-process through runCli. The ProgrammerCommands fixture builds a programming record, keys it
 * with CipherBuffers for a kind and a receiver, and presses it with VirtualTransmitter to get the
 * hex received code that decode is fed. Decoding needs the fixture's settings file passed with
 * --settings, and receiver lookups use the fixture's database, where one of the two receivers is
 * made inactive. The record tests compare record build's hex with buildProgrammingRecord for the
 * same request, and they feed records back into record decode.
 */
#include "common/atomic_file.h"
#include "database/database_fixtures.h"
#include "database/receiver_database.h"
#include "programmer/cipher_buffers.h"
#include "programmer/record_building.h"
#include "programmer/transmitter_identification.h"
#include "programmer/virtual_transmitter.h"
#include "tools/cli_database_fixture.h"
#include "tools/cli_run.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace torvalink::cli::test {
namespace {

namespace fs = std::filesystem;
using namespace programmer;

// The key and the block are 16 and 8 hex digits read as big-endian numbers. Letter case and a 0x
// prefix make no difference, and the first two calls undo each other.
TEST(KeeloqCommands, EncryptAndDecryptTakeBigEndianHexNumbers) {
    EXPECT_EQ(runCli({"keeloq", "encrypt", "5CEC6701B79FD949", "F741E2DB"}).out, "E44F4CDF\n");
    EXPECT_EQ(runCli({"keeloq", "decrypt", "0x5cec6701b79fd949", "e44f4cdf"}).out, "F741E2DB\n");
    EXPECT_EQ(runCli({"keeloq", "encrypt", "BEEFDEADBEEFDEAD", "2000C022"}).out, "054C90C2\n");
}

// "-" keeps the key off the command line.
TEST(KeeloqCommands, KeyDashIsReadFromStandardInput) {
    // The key is read from standard input along with its trailing newline. A non-hex digit there
    // is a usage error, while empty input is a run-time failure.
    EXPECT_EQ(runCli({"keeloq", "encrypt", "-", "F741E2DB"}, "5CEC6701B79FD949\n").out,
              "E44F4CDF\n");
    EXPECT_EQ(runCli({"keeloq", "encrypt", "-", "F741E2DB"}, "5CEC6701B79FD94G\n").code,
              kExitUsage);
    EXPECT_EQ(runCli({"keeloq", "encrypt", "-", "F741E2DB"}, "").code, kExitFailure);
}

TEST(KeeloqCommands, RefusesBadArguments) {
    // Each entry is a refusal: no operation, a missing block, an unknown operation, a 17-digit
    // key, a 9-digit block, a non-hex digit, and an empty key.
    const Args bad[] = {
        {"keeloq"},
        {"keeloq", "encrypt", "5CEC6701B79FD949"},
        {"keeloq", "scramble", "5CEC6701B79FD949", "F741E2DB"},
        {"keeloq", "encrypt", "5CEC6701B79FD9490", "F741E2DB"}, // 17 digits
        {"keeloq", "encrypt", "5CEC6701B79FD949", "F741E2DB0"},
        {"keeloq", "encrypt", "5CEC6701B79FD94G", "F741E2DB"},
        {"keeloq", "encrypt", "", "F741E2DB"},
    };
    for (const Args& args : bad) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.code, kExitUsage) << args.size();
        EXPECT_TRUE(r.out.empty());
        // Each refusal prints the usage line and leaves stdout empty.
        EXPECT_TRUE(contains(r.err, "keeloq encrypt KEY16HEX BLOCK8HEX")) << r.err;
    }
}

// SetUp adds 00000002 and 12345678 and then deactivates baza()[0]. The first-free test below
// expects the deactivated receiver to be 00000002.
class ProgrammerCommands : public torvalink::test::CliDatabaseFixture {
protected:
    void SetUp() override {
        CliDatabaseFixture::SetUp();
        ASSERT_TRUE(db.dodaj_wpis("00000002", "usunięty"));
        ASSERT_TRUE(db.dodaj_wpis("12345678", "Brama wjazdowa"));
        ASSERT_TRUE(db.setReceiverActive(db.baza()[0].zakodowany, false));
    }

    // A transmitter as programming leaves it.
    ProgrammingRecord record(TransmitterKind kind, std::int64_t receiver) const {
        CipherBuffers buffers(keys);
        // Remote kinds pass key index 1 with the given receiver, and local kinds pass 0. Record
        // decode later names the resulting keys "key of receiver N" and "maker key".
        buffers.WprowadzDecryptionKey(isRemoteKind(static_cast<std::uint8_t>(kind)) ? 1 : 0, true,
                                      receiver);
        ProgrammingRecord r;
        // The record's counter is 99, and every decoded press below reports 100, one past it.
        r.counter = 99;
        r.kind = static_cast<std::uint8_t>(kind);
        r.serialByte3 = 0x01;
        r.serialByte4 = 0x03; // position 0x3E8 = 1000
        r.serialByte5 = 0xE8;
        r.entrySlots = {4, 3, 2, 1, 2, 6, 4, 8};
        r.key = buffers.workingKey();
        return r;
    }

    // Returns the hex of the code that a virtual transmitter holding this record sends for the
    // given button.
    std::string pressed(TransmitterKind kind, std::int64_t receiver, std::uint8_t button) const {
        VirtualTransmitter t(record(kind, receiver));
        return hex(t.press(button));
    }

    // The code goes last, after --settings and any extra options.
    CliRun decode(const std::string& code, Args extra = {}) const {
        Args args{"code", "decode", "--settings", settings.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(code);
        return runCli(args);
    }

    CipherKeys keys = cipherKeysFrom(torvalink::test::testInstallationSettings());
};

TEST_F(ProgrammerCommands, DecodesALocalCode) {
    // A local code needs no database. Its serial 66536 comes from the record's bytes 0x01, 0x03
    // and 0xE8, and button 4 is the one pressed.
    const CliRun r = decode(pressed(TransmitterKind::Local, 0, 4));
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "local transmitter\nserial: 66536\nbuttons: 4\ncounter: 100\n");
}

TEST_F(ProgrammerCommands, DecodesARemoteCodeWithTheReceiversOfTheDatabase) {
    // The output ends with one tab-separated line per fitting receiver. This one is "possible"
    // because no log entry holds the transmitter.
    const std::string code = pressed(TransmitterKind::RemoteWithPosition, 12345678, 1);
    const CliRun r = decode(code, {"--db", database.string()});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "remote transmitter with position number\n"
                     "receiver: 12345678: Brama wjazdowa\n"
                     "serial: 66536\n"
                     "position: 1000\n"
                     "assignment code: 1\n"
                     "entry: 4\n"
                     "buttons: 1\n"
                     "counter: 100\n"
                     "receiver\t12345678\tBrama wjazdowa\tpossible\n");

    // Without the receiver's key the code is nobody's.
    const CliRun unknown = decode(code);
    EXPECT_EQ(unknown.code, kExitFailure);
    EXPECT_EQ(unknown.out, "not recognised\n");
}

// A second receiver whose key accepts the code by chance: no receiver is named
// until a log holds the transmitter, and the confirmed one is listed first.
TEST_F(ProgrammerCommands, DecodeWithADatabaseListsEveryFittingReceiver) {
    const ReceivedCodeBytes bytes =
        VirtualTransmitter(record(TransmitterKind::RemoteWithPosition, 12345678)).press(1);
    const std::string code = hex(bytes);
    CipherBuffers buffers(keys);
    // Tries 400000 receiver numbers, from 10000000 to 10399999, a range that leaves out the real
    // 12345678. The test needs at least one of them whose key accepts the code by chance.
    std::vector<std::int32_t> numbers(400000);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = 10000000 + static_cast<std::int32_t>(i);
    const auto fitting = fittingReceivers(buffers, bytes, numbers);
    ASSERT_FALSE(fitting.empty());
    // The first fitting number becomes the stranger; its serial, position and counter are what its
    // key reads from the code.
    const RemoteTransmitter& chance = fitting.front();
    const std::string stranger = std::to_string(chance.receiverNumber);
    // Adding the stranger to the database gives decode two fitting receivers.
    ASSERT_TRUE(db.dodaj_wpis(stranger, "obcy"));

    const CliRun unsure = decode(code, {"--db", database.string()});
    ASSERT_EQ(unsure.code, kExitOk) << unsure.err;
    // With two candidates and no log, decode does not pick one, so both the receiver and the
    // counter are reported as not certain.
    EXPECT_TRUE(contains(unsure.out, "receiver: not certain\n")) << unsure.out;
    EXPECT_TRUE(contains(unsure.out, "counter: not certain\n")) << unsure.out;
    EXPECT_TRUE(contains(unsure.out, "receiver\t12345678\tBrama wjazdowa\tpossible\n"
                                     "receiver\t" +
                                         stranger + "\tobcy\tpossible\n"))
        << unsure.out;

    // The later receiver's log holds the transmitter as its key reads it.
    TransmitterEntry entry;
    // The entry records the transmitter as the stranger's key reads it: kr 2 with that position,
    // or kr 1 and nrp 0 without one, plus the serial.
    entry.kr = chance.position ? "2" : "1";
    entry.nrp = chance.position ? std::to_string(*chance.position) : "0";
    entry.serial = std::to_string(chance.serialNumber);
    ASSERT_TRUE(db.addTransmitterEntry(db.baza().back().zakodowany, entry));
    const CliRun confirmed = decode(code, {"--db", database.string()});
    ASSERT_EQ(confirmed.code, kExitOk) << confirmed.err;
    // Now the stranger is named and its counter printed, and the confirmed receiver is listed
    // ahead of the possible one.
    EXPECT_TRUE(contains(confirmed.out, "receiver: " + stranger + ": obcy\n")) << confirmed.out;
    EXPECT_TRUE(contains(confirmed.out, "counter: " + std::to_string(chance.counter) + "\n"))
        << confirmed.out;
    EXPECT_TRUE(contains(confirmed.out, "receiver\t" + stranger +
                                            "\tobcy\tconfirmed\n"
                                            "receiver\t12345678\tBrama wjazdowa\tpossible\n"))
        << confirmed.out;
}

TEST_F(ProgrammerCommands, TriesOnlyPresentReceiversAndGivenNumbers) {
    // The code is keyed for receiver 2, which SetUp deactivated, so a plain --db decode finds
    // nothing; --receiver makes decode try that number anyway.
    const std::string code = pressed(TransmitterKind::RemoteFirstFree, 2, 2);
    EXPECT_EQ(decode(code, {"--db", database.string()}).code, kExitFailure);
    const CliRun r = decode(code, {"--db", database.string(), "--receiver", "00000002"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    // The number is printed without leading zeros, and a first-free code has no position number to
    // show.
    EXPECT_TRUE(contains(r.out, "remote transmitter, first free position\nreceiver: 2\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "position: first free\n")) << r.out;
    // A non-numeric --receiver is a usage error.
    EXPECT_EQ(decode(code, {"--receiver", "abc"}).code, kExitUsage);
}

TEST_F(ProgrammerCommands, RefusesCodesOfTheWrongLengthOrContent) {
    const std::string good = pressed(TransmitterKind::Local, 0, 4);
    // A good code is 18 hex digits. These are an empty string, 16 digits, 20 digits, 18 digits
    // with a non-hex last one, and a lone "x".
    const std::string bad[] = {"", good.substr(0, 16), good + "00", good.substr(0, 17) + "G", "x"};
    for (const std::string& code : bad) {
        const CliRun r = decode(code);
        EXPECT_EQ(r.code, kExitUsage) << code;
        EXPECT_TRUE(contains(r.err, "received code")) << r.err;
    }
    EXPECT_TRUE(
        contains(decode(good.substr(0, 16)).err, "9 bytes (18 hexadecimal digits), not 16"));
    // A space between the digits is accepted.
    EXPECT_EQ(decode(good.substr(0, 2) + " " + good.substr(2)).code, kExitOk);
}

TEST_F(ProgrammerCommands, ReportsAMissingDatabaseOrSettingsFile) {
    const std::string code = pressed(TransmitterKind::Local, 0, 4);
    // Each missing file is named in the error, and both cases are run-time failures rather than
    // usage errors.
    const CliRun noDb = decode(code, {"--db", (dir / "none.xml").string()});
    EXPECT_EQ(noDb.code, kExitFailure);
    EXPECT_TRUE(contains(noDb.err, "none.xml")) << noDb.err;
    const CliRun noSettings =
        runCli({"code", "decode", "--settings", (dir / "missing.xml").string(), code});
    EXPECT_EQ(noSettings.code, kExitFailure);
    EXPECT_TRUE(contains(noSettings.err, "missing.xml")) << noSettings.err;
}

TEST_F(ProgrammerCommands, RecordDecodeNamesFieldsKeyAndChecksumsButNoKeyBytes) {
    const ProgrammingRecordBytes bytes =
        record(TransmitterKind::RemoteWithPosition, 12345678).toBytes();
    const CliRun r = runCli({"record", "decode", "--settings", settings.string(), hex(bytes)});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "kind: 3 (remote with position number)\n"
                     "serial: 66536\n"
                     "position: 1000\n"
                     "R2: 0x00\n"
                     "counter: 99\n"
                     "key: key of receiver 12345678\n"
                     "slots: 4 3 2 1 2 6 4 8\n"
                     "checksums: ok\n");
    // The test treats the eight bytes from offset 14 of the 27-byte record as the key, and record
    // decode must not print them.
    const std::string keyHex = hex(std::span<const std::uint8_t>(bytes.data() + 14, 8));
    EXPECT_FALSE(contains(r.out, keyHex));

    ProgrammingRecordBytes broken = record(TransmitterKind::Local, 0).toBytes();
    // Byte 8 is the first entry slot. Marking it inactive shows "-" in the first slot and breaks
    // the checksums, which are then reported as BAD with their XOR and sum.
    broken[8] = kInactiveSlot;
    const CliRun b = runCli({"record", "decode", "--settings", settings.string(), hex(broken)});
    EXPECT_EQ(b.code, kExitFailure);
    EXPECT_TRUE(contains(b.out, "key: maker key\n")) << b.out;
    EXPECT_TRUE(contains(b.out, "slots: - 3 2 1 2 6 4 8\n")) << b.out;
    EXPECT_TRUE(contains(b.out, "checksums: BAD (XOR")) << b.out;
    EXPECT_TRUE(contains(b.out, "(sum")) << b.out;
}

TEST_F(ProgrammerCommands, RecordBuildWritesWhatTheProgrammingViewWrites) {
    const auto built = [&](Args extra) {
        Args args{"record", "build", "--settings", settings.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCli(args);
    };
    // The request mirrors the flags below: --kind 2 is kKindIndexWithPosition, and --reuse N:77
    // with N = 0x123456 stands for the read with bytes 0x56, 0x34, 0x12, low byte first.
    RecordRequest q;
    q.kindIndex = kKindIndexWithPosition;
    q.layout = ButtonLayout::TwoButton;
    q.selectors = {7, 5, 3, 1, 2, 4, 6, 8};
    q.serialSource = 0x0ABCDEF;
    q.receiverNumber = 12345678;
    q.position = 1000;
    q.reuse = Todczyt_odb{12345678, 0x56, 0x34, 0x12, 0, 77};
    CipherBuffers buffers(keys);
    const CliRun r = built({"--kind", "2", "--layout", "two", "--entries", "7,5,3,1,2,4,6,8",
                            "--serial", std::to_string(0x0ABCDEF), "--receiver", "12345678",
                            "--position", "1000", "--reuse", std::to_string(0x123456) + ":77"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    // record build must print exactly the bytes that buildProgrammingRecord makes for that
    // request, as hex followed by a newline.
    EXPECT_EQ(r.out, hex(buildProgrammingRecord(q, buffers)->toBytes()) + "\n");

    // A local transmitter needs no receiver; it decodes as what it is.
    const CliRun local =
        built({"--kind", "0", "--layout", "four", "--entries", "0,0,0,0,0,0,0,0", "--serial", "0"});
    ASSERT_EQ(local.code, kExitOk) << local.err;
    const CliRun decoded =
        runCli({"record", "decode", "--settings", settings.string(), local.out.substr(0, 54)});
    EXPECT_TRUE(contains(decoded.out, "key: maker key\n")) << decoded.out;
    // Entries of 0 are shown as inactive slots.
    EXPECT_TRUE(contains(decoded.out, "slots: - - - - - - - -\n")) << decoded.out;

    // Each pair holds arguments and a word the error must contain. The cases are a remote kind
    // without a receiver, position 2048 above 2047, kind 3, layout six, only three entries, an
    // entry of 100 above 99, no serial, and a four-digit receiver.
    const std::vector<std::pair<Args, std::string>> refused = {
        {{"--kind", "1", "--layout", "four", "--entries", "1,2,3,4,0,0,0,0", "--serial", "5"},
         "receiver"},
        {{"--kind", "2", "--layout", "four", "--entries", "1,2,3,4,0,0,0,0", "--serial", "5",
          "--receiver", "12345678", "--position", "2048"},
         "2047"},
        {{"--kind", "3", "--layout", "four", "--entries", "1,2,3,4,0,0,0,0", "--serial", "5"},
         "--kind"},
        {{"--kind", "0", "--layout", "six", "--entries", "1,2,3,4,0,0,0,0", "--serial", "5"},
         "--layout"},
        {{"--kind", "0", "--layout", "four", "--entries", "1,2,3", "--serial", "5"}, "eight"},
        {{"--kind", "0", "--layout", "four", "--entries", "1,2,3,4,0,0,0,100", "--serial", "5"},
         "99"},
        {{"--kind", "0", "--layout", "four", "--entries", "1,2,3,4,0,0,0,0"}, "--serial"},
        {{"--kind", "1", "--layout", "four", "--entries", "1,2,3,4,0,0,0,0", "--serial", "5",
          "--receiver", "1234"},
         "eight digits"},
    };
    for (const auto& [args, why] : refused) {
        const CliRun bad = built(args);
        EXPECT_EQ(bad.code, kExitUsage) << why;
        EXPECT_TRUE(bad.out.empty()) << why;
        EXPECT_TRUE(contains(bad.err, why)) << bad.err;
    }
}

TEST_F(ProgrammerCommands, RecordDecodeRefusesWrongLengths) {
    const std::string good = hex(record(TransmitterKind::Local, 0).toBytes());
    // 52 digits is 26 bytes and good + "00" is 28. Each text, the empty one included, is refused
    // as not 27 bytes.
    for (const std::string& text : {good.substr(0, 52), good + "00", std::string("")}) {
        const CliRun r = runCli({"record", "decode", "--settings", settings.string(), text});
        EXPECT_EQ(r.code, kExitUsage);
        EXPECT_TRUE(contains(r.err, "27 bytes")) << r.err;
    }
}

} // namespace
} // namespace torvalink::cli::test
