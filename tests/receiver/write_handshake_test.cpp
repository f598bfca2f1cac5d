#include "receiver/write_handshake.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace torvalink::receiver {
namespace {

using A = HandshakeAction;
using O = HandshakeOutcome;

// Feeds a script of events ('a' answer, 'h' WriteAgain, 't' time-out, 'x' link
// lost) after start() and records the actions as letters (S send, W wait, F finish).
std::string run(WriteHandshake& h, const std::string& events) {
    std::string actions;
    const auto letter = [](A a) { return a == A::Send ? 'S' : a == A::Wait ? 'W' : 'F'; };
    actions += letter(h.start());
    for (char e : events) {
        const A a = e == 'a'   ? h.answered()
                    : e == 'h' ? h.writeAgain()
                    : e == 't' ? h.timedOut()
                               : h.linkLost();
        actions += letter(a);
    }
    return actions;
}

TEST(WriteHandshake, EventsGiveActionsAndOutcome) {
    struct Case {
        const char* name;
        int maxAttempts;
        std::string events;
        std::string actions;
        O outcome;
        int attempts;
    };
    const std::vector<Case> cases = {
        {"answered at once", 3, "a", "SF", O::Confirmed, 1},
        {"WriteAgain then answer", 3, "ha", "SSF", O::Confirmed, 2},
        {"time-out then answer", 3, "ta", "SSF", O::Confirmed, 2},
        {"repeats run out", 3, "tht", "SSSF", O::NotConfirmed, 3},
        {"single attempt", 1, "t", "SF", O::NotConfirmed, 1},
        {"link lost while waiting", 10, "tx", "SSF", O::LinkLost, 2},
        // Once finished, late answers and time-outs change nothing.
        {"late events after the end", 3, "aatxh", "SFWWWW", O::Confirmed, 1},
        {"late answer after giving up", 2, "tta", "SSFW", O::NotConfirmed, 2},
    };
    for (const Case& c : cases) {
        WriteHandshake h(c.maxAttempts);
        EXPECT_EQ(run(h, c.events), c.actions) << c.name;
        EXPECT_EQ(h.outcome(), c.outcome) << c.name;
        EXPECT_EQ(h.attempts(), c.attempts) << c.name;
        EXPECT_FALSE(h.waiting()) << c.name;
    }
}

TEST(WriteHandshake, EventsBeforeStartAreIgnoredAndStartResets) {
    WriteHandshake h(2);
    EXPECT_EQ(h.answered(), A::Wait);
    EXPECT_EQ(h.timedOut(), A::Wait);
    EXPECT_EQ(h.outcome(), O::Pending);
    EXPECT_EQ(run(h, "tt"), "SSF");
    // A second write with the same machine starts its count afresh.
    EXPECT_EQ(run(h, "ta"), "SSF");
    EXPECT_EQ(h.outcome(), O::Confirmed);
}

// Sends as command numbers, answers as '.', written in the order they happen;
// the result is the command each answer went to (0: none waited).
std::vector<std::uint64_t> attribute(AnswerSequence& seq, const std::string& script) {
    std::vector<std::uint64_t> owners;
    for (char c : script) {
        if (c == '.')
            owners.push_back(seq.answered().value_or(0));
        else if (c == 'f')
            seq.forget();
        else
            seq.sent(static_cast<std::uint64_t>(c - '0'));
    }
    return owners;
}

TEST(AnswerSequence, EachAnswerGoesToTheOldestUnansweredSend) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::uint64_t> owners;
        std::size_t owed;
    };
    const std::vector<Case> cases = {
        {"answered in turn", "1.2.", {1, 2}, 0},
        // Command 1 timed out and went again; its late answer confirms it,
        // and the repeat's answer is not taken for command 2's.
        {"late answer", "11.2..", {1, 1, 2}, 0},
        {"answer while nothing waits", ".1.", {0, 1}, 0},
        // A repeat's answer that never comes is given up on before the next command.
        {"lost answer forgotten", "11.f2.", {1, 2}, 0},
        {"still owed", "112.", {1}, 2},
    };
    for (const Case& c : cases) {
        AnswerSequence seq;
        EXPECT_EQ(attribute(seq, c.script), c.owners) << c.name;
        EXPECT_EQ(seq.owed(), c.owed) << c.name;
    }
}

} // namespace
} // namespace torvalink::receiver
