// torvalink-receiver-sim as a user runs it: a separate process that prints
// its terminal's path and takes commands on standard input.

#include "polling_timer.h"
#include "receiver/display_text.h"
#include "receiver/wait_until.h"
#include "support/temp_dir.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace torvalink::receiver {
namespace {

class SimulatorProcess {
public:
    explicit SimulatorProcess(std::vector<std::string> args) {
        int out[2], in[2];
        if (::pipe(out) != 0 || ::pipe(in) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        for (int fd : {out[0], out[1], in[0], in[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        args.insert(args.begin(), TORVALINK_RECEIVER_SIM);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in[0]);
        m_out = out[0];
        m_in = in[1];
    }
    ~SimulatorProcess() {
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_out);
        ::close(m_in);
    }

    std::string readLine() {
        std::string line;
        char c = 0;
        pollfd pfd{m_out, POLLIN, 0};
        while (::poll(&pfd, 1, 5000) > 0 && ::read(m_out, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void send(const std::string& line) const {
        ASSERT_EQ(::write(m_in, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // Exit code, or -1 if the process did not end within five seconds.
    int wait() {
        int status = 0;
        const bool ended =
            test::waitUntil([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; });
        m_exited = ended;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_in = -1;
    bool m_exited = false;
};

struct Window : ReplyHandler {
    std::vector<TransmitterRecord> records;
    ReceiverInfo info;
    bool tableEnd = false;
    std::vector<std::string> display;
    void onReceiverInfo(const ReceiverInfo& r) override { info = r; }
    void onTransmitterRecord(const TransmitterRecord& r) override { records.push_back(r); }
    void onTableEnd(const TableEnd&) override { tableEnd = true; }
    void onDisplayText(const DisplayText& r) override {
        display.push_back(decode_display(r.bytes, false));
    }
};

TEST(SimulatorProgram, ServesAnOfflineFileAndTakesCommands) {
    torvalink::test::TempDir dir;
    std::ofstream(dir / "gate.tvl")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><history>"
           "<pil poz=\"4\"><ser>291</ser><nazwa>Żuraw</nazwa><blo>False</blo><zda>True</zda>"
           "<licznik>9</licznik><maska>65537</maska></pil>"
           "<pil poz=\"2\"><ser>17</ser><nazwa></nazwa><blo>True</blo><zda>False</zda>"
           "<licznik>0</licznik><maska>1</maska></pil>"
           "<set obiekt=\"00000042\"><opis>Brama</opis><kanal1>0</kanal1><kanal2>999</kanal2>"
           "<kanal1to>1</kanal1to><kanal2to>2</kanal2to><rodzina>5</rodzina></set></history>";
    SimulatorProcess sim({"--table", (dir / "gate.tvl").string(), "--connect-delay", "0"});
    const std::string path = sim.readLine();
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;

    TWcom port;
    port.BitRate = TSetBitRate::br19200;
    port.Port = path;
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError();
    Window window;
    FrameCollector collector(window);
    ASSERT_TRUE(sim::pollUntil(port, collector, [&] { return window.tableEnd; }));
    EXPECT_EQ(window.info.settings, (ReceiverSettings{42, 0, 999, 1, 2, "Brama"}));
    ASSERT_EQ(window.records.size(), 2u);
    EXPECT_EQ(window.records[0].position, 2);
    EXPECT_TRUE(window.records[0].blocked);
    EXPECT_EQ(window.records[1].name, "Żuraw");
    EXPECT_EQ(window.records[1].mask, 65537u);

    sim.send("press 4 2\n");
    ASSERT_TRUE(sim::pollUntil(port, collector, [&] { return !window.display.empty(); }));
    EXPECT_EQ(window.display[0], "004}");
    port.Close();
    sim.send("quit\n");
    EXPECT_EQ(sim.wait(), 0);
}

TEST(SimulatorProgram, RefusesBadOptionsAndFiles) {
    SimulatorProcess badOption({"--generate", "many"});
    EXPECT_EQ(badOption.wait(), 2);
    SimulatorProcess missingFile({"--table", "/nonexistent/x.tvl"});
    EXPECT_EQ(missingFile.wait(), 1);
}

} // namespace
} // namespace torvalink::receiver
