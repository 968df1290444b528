#pragma once

// Two ways of doing the same work timed in one benchmark: every iteration runs the engine's way and then the
// reference, so both see the same machine load and the same heap (whatever one side leaves behind, the other side
// runs after it as often). Both run once untimed first, so neither pays for warming caches or growing buffers.
// Each side is timed by the CPU time of the calling thread, which a machine shared with other work stretches far
// less than the wall clock. The benchmark's time is the engine's; the counter named by the caller is the ratio of
// the two medians.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench_detail {

// glibc moves its threshold for serving large blocks by mmap as blocks come and go, and gives freed memory at the
// heap's top back to the system: whether a buffer of a few MB costs fresh pages (and their faults) then depends on
// what ran before. Fixed thresholds, set before any benchmark runs, keep the heap the same for every case and both
// sides of every ratio.
inline const bool kSteadyHeap = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
}();

inline double Median(std::vector<double>& samples)
{
    if (samples.empty())
        return 0.0;
    auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

inline double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Work>
double SecondsOf(Work& work)
{
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

} // namespace bench_detail

// Register the benchmark with ->UseManualTime().
template <class Engine, class Reference>
void MeasureSideBySide(benchmark::State& state, const char* ratioName, Engine&& engine, Reference&& reference)
{
    engine();
    reference();
    std::vector<double> engineSeconds;
    std::vector<double> referenceSeconds;
    for (auto _ : state)
    {
        const double seconds = bench_detail::SecondsOf(engine);
        referenceSeconds.push_back(bench_detail::SecondsOf(reference));
        engineSeconds.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    const double referenceMedian = bench_detail::Median(referenceSeconds);
    state.counters[ratioName] = referenceMedian > 0.0 ? bench_detail::Median(engineSeconds) / referenceMedian : 0.0;
    state.counters["reference_ms"] = referenceMedian * 1e3;
}
