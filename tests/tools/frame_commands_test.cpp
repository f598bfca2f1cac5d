#include "tools/cli_run.h"

#include <gtest/gtest.h>

namespace torvalink::cli::test {
namespace {

TEST(FrameCli, EncodesCommandsInHex) {
    struct Case {
        Args args;
        std::string out;
    };
    const Case cases[] = {
        {{"frame", "encode", "StatusRequest"}, "53 0D 00\n"},
        {{"frame", "encode", "ButtonB"}, "0A 3E 0D\n"},
        {{"frame", "encode", "DeleteTransmitter", "258"}, "0A 4C 10 00 20 00 0D\n"},
        {{"frame", "encode", "WriteServiceCode", "10"}, "0A 45 0A 00 00 0D\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.code, kExitOk) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    const CliRun write = runCli({"frame", "encode", "WriteTransmitter", "258", "0x123", "yes", "1",
                                 "5", "0x00010002", "Żaba"});
    ASSERT_EQ(write.code, kExitOk) << write.err;
    EXPECT_EQ(write.out.size(), 52u * 3);
    EXPECT_EQ(write.out.substr(0, 48), "0A 57 74 10 00 20 00 30 20 10 00 00 00 00 E0 50 ");
    EXPECT_EQ(write.out.substr(27 * 3, 6), "B4 61 ");

    const CliRun settings =
        runCli({"frame", "encode", "WriteSettings", "1234567", "5", "0", "1", "2", "Abc"});
    ASSERT_EQ(settings.code, kExitOk) << settings.err;
    EXPECT_EQ(settings.out.substr(30, 24), "50 00 00 00 00 00 00 00 ");
}

TEST(FrameCli, RefusesBadArguments) {
    const Args cases[] = {
        {"frame"},
        {"frame", "encode"},
        {"frame", "encode", "Reboot"},
        {"frame", "encode", "DeleteTransmitter"},
        {"frame", "encode", "DeleteTransmitter", "65536"},
        {"frame", "encode", "KeepAlive", "extra"},
        {"frame", "encode", "EditTransmitter", "1", "2", "maybe", "0", "x"},
        {"frame", "encode", "EditTransmitter", "1", "0x10000000", "1", "0", "x"},
        {"frame", "decode"},
        {"frame", "decode", "0A 6G"},
        {"frame", "decode", "0x"},
        {"frame", "dump"},
    };
    for (const Args& args : cases) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.code, kExitUsage) << args.back();
        EXPECT_NE(r.err.find("frame decode"), std::string::npos) << "usage is printed";
    }
}

TEST(FrameCli, DecodesACaptureLikeTheProgram) {
    const CliRun r = runCli({"frame", "decode",
                             // record at position 258: serial 291, remote, blocked, no name
                             "0a 72 20 00 10 00 30 20 10 00 00 00 00 d0", "50 00 00 00",
                             "20 00 00 00 10 00 00 00 41 42 0d",
                             // TableEnd, an empty body, a start-less keep-alive answer
                             "0A:6B:0D:0D:59:0D",
                             // display: entry on relay 1, then a message code
                             "0x0a 0x78 0x30 0x31 0x32 0x7b 0x0d 0a 78 f3 05 0d",
                             // unknown letter, deactivation -2, and a cut-off body
                             "0a 5a 01 0d 0a 62 e0 f0 f0 f0 f0 f0 f0 f0 0d 0a 69 1b"});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_EQ(r.out, "TransmitterRecord position=258 serial=291 blocked=yes remote=yes counter=5 "
                     "mask=0x00010002 name=\"\"\n"
                     "TableEnd\n"
                     "KeepAliveAnswer\n"
                     "DisplayText bytes=30 31 32 7B text=\"012{\" relay=1\n"
                     "DisplayText bytes=F3 05 text=\"Podaj PIN\" relay=brak\n"
                     "ignored body=5A 01\n"
                     "TransmitterDeactivated number=-2\n"
                     "incomplete body=69 1B\n");

    const CliRun english = runCli({"frame", "decode", "--english", "0a 78 f3 05 0d"});
    EXPECT_EQ(english.out, "DisplayText bytes=F3 05 text=\"Enter PIN\" relay=brak\n");
}

TEST(FrameCli, ControlCharactersInTextsAreEscaped) {
    // ReceiverInfo whose description holds ESC [ 2 J and a quote.
    std::string hex = "0a 69 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                      "00 00 1b 5b 32 4a 22 03 0d";
    const CliRun r = runCli({"frame", "decode", hex});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    EXPECT_NE(r.out.find("description=\"\\x1B[2J\\\"\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

} // namespace
} // namespace torvalink::cli::test
