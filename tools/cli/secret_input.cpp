/*
 * Reads one line of secret text from an injected stream when io.in is set, from standard input
 * when that is not a terminal, or from the terminal after a prompt on the error stream with echo
 * switched off by the NoEcho guard. secretsComeFromTerminal makes the choice between the last two.
 */
#include "secret_input.h"

#include <iostream>
#include <istream>
#include <ostream>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace torvalink::cli {

namespace {

// Switches the terminal's echo off for its lifetime.
class NoEcho {
public:
    NoEcho() {
#ifdef _WIN32
        m_console = ::GetStdHandle(STD_INPUT_HANDLE);
        m_active = ::GetConsoleMode(m_console, &m_saved) &&
                   ::SetConsoleMode(m_console, m_saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
#else
        if (::tcgetattr(STDIN_FILENO, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // ECHONL keeps the newline echoed so the cursor still moves on after Enter; on Windows
            // that newline is written by hand after reading. TCSAFLUSH discards input typed before
            // the switch.
            quiet.c_lflag |= ECHONL;
            m_active = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
#endif
    }
    // Restores the saved mode only when switching echo off succeeded.
    ~NoEcho() {
        if (!m_active)
            return;
#ifdef _WIN32
        ::SetConsoleMode(m_console, m_saved);
#else
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
#endif
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    bool m_active = false;
#ifdef _WIN32
    HANDLE m_console = nullptr;
    DWORD m_saved = 0;
#else
    termios m_saved{};
#endif
};

Result<std::string> readLine(std::istream& in) {
    std::string line;
    if (!std::getline(in, line))
        return makeError("standard input ended before the expected line");
    // A trailing carriage return is dropped, so CRLF input yields the same text as LF input.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

bool secretsComeFromTerminal(Streams io) {
    if (io.in)
        return false;
#ifdef _WIN32
    return ::_isatty(::_fileno(stdin)) != 0;
#else
    return ::isatty(STDIN_FILENO) != 0;
#endif
}

Result<std::string> readSecretLine(Streams io, const std::string& prompt) {
    if (io.in)
        return readLine(*io.in);
    if (!secretsComeFromTerminal(io))
        return readLine(std::cin);
    io.err << prompt << std::flush;
    // The guard lives only inside the lambda, so echo is back on as soon as the line has been
    // read.
    Result<std::string> line = [] {
        NoEcho quiet;
        return readLine(std::cin);
    }();
#ifdef _WIN32
    io.err << '\n';
#endif
    return line;
}

} // namespace torvalink::cli
