#pragma once
// Runs a figure and its limit alternately in each iteration, so both see the same machine load,
// and reports each and their ratio: `ours_us`, `limit_us` and `ratio` (ours / limit).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

// Before timing: whether the limit does the work the figure does (its cars drive, its rays hit, its
// calls are made). A limit that does less is no limit, so the run stops there with the reason;
// otherwise the check is printed beside the figures as the run's label.
inline bool sameWork(benchmark::State& state, bool same, const std::string& what) {
    if (!same) {
        state.SkipWithError(("the figure and its limit do not do the same work: " + what).c_str());
        return false;
    }
    state.SetLabel("same work: " + what);
    return true;
}

// The two sides run through calls of their own, so a profile (valgrind --tool=callgrind) shows each
// side's cost apart: bench::runOurs and bench::runLimit.
template <class F>
[[gnu::noinline]] void runOurs(F& f) {
    f();
}
template <class F>
[[gnu::noinline]] void runLimit(F& f) {
    f();
}

template <class Ours, class Limit>
void sideBySide(benchmark::State& state, Ours ours, Limit limit, double per = 1) {
    using Clock = std::chrono::steady_clock;
    double oursTotal = 0, limitTotal = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        runOurs(ours);
        const auto t1 = Clock::now();
        runLimit(limit);
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += a;
        limitTotal += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    const double n = static_cast<double>(state.iterations()) * per;
    state.counters["ours_us"] = oursTotal / n * 1e6;
    state.counters["limit_us"] = limitTotal / n * 1e6;
    state.counters["ratio"] = limitTotal > 0 ? oursTotal / limitTotal : 0;
}

// A figure against a fixed limit in seconds.
inline void againstLimit(benchmark::State& state, double seconds, double limitSeconds) {
    state.counters["ours_us"] = seconds * 1e6;
    state.counters["limit_us"] = limitSeconds * 1e6;
    state.counters["ratio"] = seconds / limitSeconds;
}

}  // namespace bench
