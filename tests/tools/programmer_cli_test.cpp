// torvalink-cli programmer against the strict programmer simulator: what is
// written, what the database gets, what a read-back fills and what a press is.

#include "database/receiver_edits.h"
#include "programmer/cipher_buffers.h"
#include "programmer/record_building.h"
#include "programmer/transmitter_identification.h"
#include "tools/cli_database_fixture.h"
#include "tools/cli_run.h"
#include "ui/wait.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace torvalink::cli::test {
namespace {

using namespace programmer;

// The receiver every programming run targets; SetUp adds it as the second of two receivers, so
// each lookup by number has to pick it out from the other one.
const std::string kReceiver = "20000002";

// Each test gets the fixture's database file and settings file. The CLI sees only what is on disk,
// and entries() rereads that file to check what the CLI recorded.
class ProgrammerCli : public torvalink::test::CliDatabaseFixture {
protected:
    void SetUp() override {
        CliDatabaseFixture::SetUp();
        ui::setIntervalScale(0.01); // the device's pauses, a hundred times faster
        // The first receiver is there only so that the receiver number has to select kReceiver
        // among two.
        ASSERT_TRUE(db.dodaj_wpis("10000001", "brama wjazdowa"));
        ASSERT_TRUE(db.dodaj_wpis(kReceiver, "garaż"));
    }
    // Restores the full pause length so that later tests wait at real speed.
    void TearDown() override { ui::setIntervalScale(1.0); }

    // Appends --settings after the caller's arguments, so every run uses the fixture's settings
    // file and the cipher keys it holds.
    CliRun run(Args args) {
        args.insert(args.end(), {"--settings", settings.string()});
        return runCli(args);
    }
    // A remote transmitter with position number as the programming view writes it.
    ProgrammingRecord remoteRecord(std::uint32_t serial, int position) {
        RecordRequest q;
        q.kindIndex = kKindIndexWithPosition;
        q.layout = ButtonLayout::FourButton;
        // These eight selectors come back as the "entries:" line that the read test expects.
        q.selectors = {4, 3, 2, 1, 2, 4, 6, 8};
        q.serialSource = serial;
        q.receiverNumber = receiverNumberValue(kReceiver);
        q.position = position;
        // The cipher keys come from the test installation settings, and the record's key is
        // derived from them for kReceiver.
        CipherBuffers buffers(cipherKeysFrom(torvalink::test::testInstallationSettings()));
        return buildProgrammingRecord(q, buffers).value();
    }
    // Loads the database file into a fresh ReceiverDatabase rather than using db, so the result
    // shows what the CLI wrote. It returns kReceiver's entries, or an empty list if that receiver
    // is not in the file.
    std::vector<TransmitterEntry> entries() {
        ReceiverDatabase fresh(torvalink::test::testInstallationSettings());
        EXPECT_TRUE(fresh.wczytaj_dane(database));
        for (const Todbiornik& r : fresh.baza())
            if (r.numer == kReceiver)
                return fresh.entries(r.zakodowany);
        return {};
    }
};

// Each placement of the simulated programmer maps to an exit code and a phrase. The phrase is
// searched in stdout and stderr together, since success and failure may print to either.
TEST_F(ProgrammerCli, StatusSaysWhatTheProgrammerHolds) {
    struct Case {
        const char* placement;
        int code;
        const char* said;
    };
    for (const Case c :
         {Case{"ready", kExitOk, "ready"}, Case{"not-ready", kExitFailure, "no transmitter ready"},
          Case{"absent", kExitFailure, "did not answer"}}) {
        const auto r =
            run({"programmer", "status", "--simulate-programmer", "--placement", c.placement});
        EXPECT_EQ(r.code, c.code) << c.placement << r.err;
        EXPECT_TRUE(contains(r.out + r.err, c.said)) << c.placement << r.out << r.err;
    }
}

// --kind 2 is printed as record kind 3, while the database keeps the command-line value 2 in kr;
// --entries fills cb slot by slot, so cb[0] is 5 and cb[7] is 9.
TEST_F(ProgrammerCli, ProgramWritesComparesTheEchoAndRecordsTheEntry) {
    const auto r =
        run({"programmer", "program", "--kind", "2", "--receiver", kReceiver, "--position", "17",
             "--entries", "5,0,0,0,0,0,0,9", "--db", database.string(), "--simulate-programmer"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_TRUE(contains(r.out, "the echo matches")) << r.out;
    EXPECT_TRUE(contains(r.out, "kind: 3 (remote with position number)")) << r.out;
    EXPECT_TRUE(contains(r.out, "position: 17\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "key: key of receiver " + kReceiver)) << r.out;
    EXPECT_TRUE(contains(r.out, "recorded for receiver " + kReceiver)) << r.out;
    const auto recorded = entries();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].kr, "2");
    EXPECT_EQ(recorded[0].nrp, "17");
    EXPECT_EQ(recorded[0].cb[0], "5");
    EXPECT_EQ(recorded[0].cb[7], "9");
    EXPECT_EQ(recorded[0].kb, "0");
    EXPECT_FALSE(recorded[0].data.empty());
    // The serial printed is the one the database got.
    EXPECT_TRUE(contains(r.out, "serial: " + recorded[0].serial + "\n")) << r.out;
}

// Every case is a refusal: the exit code and the reason on stderr are checked, and both stdout and
// the reread database must show that nothing was programmed.
TEST_F(ProgrammerCli, ProgramRefusalsWriteNothingAndRecordNothing) {
    struct Case {
        const char* name;
        Args args;
        int code;
        const char* said;
    };
    const std::string file = database.string();
    // The first two cases fail at run time with kExitFailure. The last three are usage errors
    // found in the arguments: kind 2 needs --position, every kind needs --receiver, and --press
    // belongs to listen.
    const Case cases[] = {
        {"not ready",
         {"--kind", "1", "--receiver", kReceiver, "--db", file, "--placement", "not-ready"},
         kExitFailure,
         "no transmitter ready"},
        {"receiver not in the database",
         {"--kind", "1", "--receiver", "30000003", "--db", file},
         kExitFailure,
         "nothing was written"},
        {"no position", {"--kind", "2", "--receiver", kReceiver}, kExitUsage, "--position"},
        {"no receiver", {"--kind", "1"}, kExitUsage, "--receiver"},
        {"press without listen", {"--kind", "0", "--press", "A"}, kExitUsage, "--press"},
    };
    for (const Case& c : cases) {
        // --simulate-programmer is always present, so each refusal comes from the arguments or the
        // simulated state, not from a missing device.
        Args args{"programmer", "program", "--simulate-programmer"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run(args);
        EXPECT_EQ(r.code, c.code) << c.name << r.err;
        EXPECT_TRUE(contains(r.err, c.said)) << c.name << r.err;
        EXPECT_FALSE(contains(r.out, "programmed")) << c.name;
        // entries() rereads the file on every pass, so a case that wrote anything would also break
        // every later case.
        EXPECT_TRUE(entries().empty()) << c.name;
    }
}

TEST_F(ProgrammerCli, ReadPrintsTheRecordAndWhatTheViewFills) {
    // This is the record the programming view would write for kReceiver at position 33, and it is
    // handed to the simulator as the transmitter it holds.
    const std::string record = hex(remoteRecord(0x0ABCDE, 33).toBytes());
    const auto r = run({"programmer", "read", "--db", database.string(), "--simulate-programmer",
                        "--transmitter", record});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_TRUE(contains(r.out, "checksums: ok\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "the programming view fills:\n"
                                "kind: remote with position number\n"
                                "receiver: " +
                                    kReceiver +
                                    " : garaż\n"
                                    "position: 33\n"
                                    "entries: 4,3,2,1,2,4,6,8\n"))
        << r.out;

    // Without the receiver nothing names it: the record is shown, the form is not the receiver's.
    const auto unknown =
        run({"programmer", "read", "--simulate-programmer", "--transmitter", record});
    // Without --db the stored receiver cannot be named, so read fails, and stderr gives the
    // receiver number found in the transmitter.
    EXPECT_EQ(unknown.code, kExitFailure);
    EXPECT_TRUE(contains(unknown.err, "receiver " + kReceiver + " stored in the transmitter"))
        << unknown.err;
    // When the receiver is unknown, the form's "receiver: " line is left out entirely.
    EXPECT_FALSE(contains(unknown.out, "receiver: ")) << unknown.out;
}

TEST_F(ProgrammerCli, ListenIdentifiesEachPressAsCodeDecodeDoes) {
    // The log confirms the transmitter: its serial and position are in the receiver's entries.
    const ProgrammingRecord record = remoteRecord(0x0ABCDE, 33);
    // The serial is rebuilt from record bytes 3 to 5 as one big-endian number; for example, bytes
    // 0x01, 0x03, 0xE8 give 65536 + 768 + 232 = 66536.
    TransmitterEntry entry = torvalink::test::sampleEntry(std::to_string(
        record.serialByte5 + 256u * record.serialByte4 + 65536u * record.serialByte3));
    entry.nrp = "33";
    // The entry has the same serial and position 33, and it is what lets listen mark kReceiver as
    // confirmed below.
    ASSERT_TRUE(addTransmitter(db, kReceiver, entry).ok());
    const std::string transmitter = hex(record.toBytes());
    const auto r = run({"programmer", "listen", "--db", database.string(), "--simulate-programmer",
                        "--transmitter", transmitter, "--press", "A", "--press", "D"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    const auto out = lines(r.out);
    std::vector<std::string> codes;
    // Keeps the code from each line that starts with "code\t"; substr(5) drops that five-character
    // prefix.
    for (const std::string& line : out)
        if (line.rfind("code\t", 0) == 0)
            codes.push_back(line.substr(5));
    ASSERT_EQ(codes.size(), 2u) << r.out;
    EXPECT_TRUE(contains(r.out, "receiver\t" + kReceiver + "\tgaraż\tconfirmed\n")) << r.out;

    // Each block is what code decode prints for that code.
    std::string blocks;
    // Rebuilds the expected output as, for each press, the code line, code decode's output and a
    // blank line. The equality that follows allows nothing else in listen's output.
    for (const std::string& code : codes)
        blocks += "code\t" + code + "\n" +
                  run({"code", "decode", "--db", database.string(), code}).out + "\n";
    EXPECT_EQ(r.out, blocks);

    // --count ends it before the script does.
    const auto one =
        run({"programmer", "listen", "--db", database.string(), "--simulate-programmer",
             "--transmitter", transmitter, "--count", "1", "--press", "A", "--press", "D"});
    ASSERT_EQ(one.code, kExitOk) << one.err;
    // Searching from index 1 skips the first block's own "code\t" and lands on the second block,
    // so the prefix is exactly the first press's block.
    EXPECT_EQ(one.out, blocks.substr(0, blocks.find("code\t", 1)));
}

} // namespace
} // namespace torvalink::cli::test
