#pragma once

// Every benchmark holds a figure against its floor, the least the same work
// can cost, measured in the same run (the machine's load then weighs on both
// alike), and states the goal it is held to. The counters figure, floor,
// ratio and goal (with the label saying what the goal is) are what
// bench/run.sh prints as one table.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <time.h>

namespace torvalink::bench {

// CPU time of the calling thread, in milliseconds.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <class Work> double cpuMs(Work&& work) {
    const double start = threadCpuMs();
    work();
    return threadCpuMs() - start;
}

// Figures and floors of the iterations; the least of each is reported, as
// the least disturbed by the rest of the machine.
class AgainstFloor {
public:
    void add(double figure, double floor) {
        m_figure = m_count == 0 ? figure : std::min(m_figure, figure);
        m_floor = m_count == 0 ? floor : std::min(m_floor, floor);
        ++m_count;
    }

    // The goal is a ratio to the floor: figure <= goal x floor.
    void reportRatioGoal(benchmark::State& state, double goal, const std::string& what) const {
        report(state, goal, "goal: <= " + fixed(goal) + "x floor (" + what + ")");
    }
    // The goal is a shape, not a number (linear growth, say): the table shows
    // the ratio at each size for the reader to compare.
    void reportShapeGoal(benchmark::State& state, const std::string& what) const {
        report(state, 0, "goal: " + what);
    }
    // The goal is the figure itself: figure <= goal (in the figure's unit).
    void reportFigureGoal(benchmark::State& state, double goal, const std::string& unit,
                          const std::string& what) const {
        report(state, goal, "goal: <= " + fixed(goal) + " " + unit + " (" + what + ")");
    }

private:
    static std::string fixed(double value) {
        std::string text = std::to_string(value);
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
        return text;
    }
    void report(benchmark::State& state, double goal, const std::string& label) const {
        state.counters["figure"] = m_figure;
        state.counters["floor"] = m_floor;
        state.counters["ratio"] = m_floor > 0 ? m_figure / m_floor : 0;
        state.counters["goal"] = goal;
        state.SetLabel(label);
    }

    double m_figure = 0;
    double m_floor = 0;
    int m_count = 0;
};

} // namespace torvalink::bench
