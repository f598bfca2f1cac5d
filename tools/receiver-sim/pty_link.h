#pragma once

// Runs a SimulatedReceiver on a pseudo-terminal: the program opens the
// terminal's path as its serial port. The simulator notices the port being
// opened and closed, and sends at the real line rate (10 bits per byte).

#include "common/result.h"
#include "simulated_receiver.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace torvalink::receiver::sim {

class PtyLink {
public:
    static Result<PtyLink> create();
    PtyLink(PtyLink&& other) noexcept;
    PtyLink& operator=(PtyLink&&) = delete;
    PtyLink(const PtyLink&) = delete;
    ~PtyLink();

    const std::string& path() const { return m_path; }
    int masterFd() const { return m_master; }
    // Ends the link for good: the program's port sees a hang-up.
    void hangUp();

private:
    PtyLink(int master, std::string path) : m_master(master), m_path(std::move(path)) {}
    int m_master = -1;
    std::string m_path;
};

struct RunOptions {
    std::uint32_t bitRate = 19200;               // 0: as fast as the terminal takes it
    std::chrono::milliseconds connectDelay{100}; // port opened → ReceiverInfo
    bool hangUpWhenDropped = false; // a dropped link closes the terminal and ends run()
    int controlFd = -1;             // lines of control commands (stdin), or -1
    std::function<void(const std::string& line)> onControlLine;
    // Called with each burst of bytes as it is handed to the terminal.
    std::function<void(std::span<const std::uint8_t>, std::chrono::steady_clock::time_point)>
        onSent;
    // The program's bytes reach the receiver at the line rate too: each one
    // is taken in 10 bit times after the one before it (a terminal alone
    // hands them over at once).
    bool paceInput = false;
};

class SimulatorLoop {
public:
    SimulatorLoop(SimulatedReceiver& receiver, PtyLink& link, RunOptions options);

    // Runs until stop is set (or the link is hung up after a drop).
    void run(const std::atomic<bool>& stop);

    // Runs action on the loop's thread at its next turn (thread-safe).
    void post(std::function<void(SimulatedReceiver&)> action);

    bool connected() const { return m_connected.load(); }

private:
    void runPosted();
    void takeInput(std::chrono::steady_clock::time_point now);
    void receiveDue(std::chrono::steady_clock::time_point now);
    void pump(std::chrono::steady_clock::time_point now);
    bool farSideHasRead(std::chrono::steady_clock::time_point now);

    SimulatedReceiver& m_receiver;
    PtyLink& m_link;
    RunOptions m_options;
    std::mutex m_postedMutex;
    std::vector<std::function<void(SimulatedReceiver&)>> m_posted;
    std::vector<std::uint8_t> m_queue;
    std::size_t m_queueHead = 0;
    std::chrono::steady_clock::time_point m_lineFree{};
    std::vector<std::uint8_t> m_inbound; // paced input not yet on the far end of the line
    std::size_t m_inboundHead = 0;
    std::chrono::steady_clock::time_point m_inboundNext{}; // when m_inbound's head arrives
    std::atomic<bool> m_connected{false};
    std::string m_controlLine;
    std::chrono::steady_clock::time_point m_drainStarted{}; // a hang-up waits for the reader
    int m_farSide = -1;
    std::chrono::steady_clock::time_point m_emptySince{}; // the far side's queue found empty
};

} // namespace torvalink::receiver::sim
