#pragma once
// What a stretch of frames costs, measured the same way in every benchmark that plays: the wall
// time of each frame (mean, median, 99th percentile), the instructions the CPU retired in them
// where the kernel lets a process count its own (perf_event_open), and the heap allocations.
//
// Instruction counts do not move with the machine's load, so they are the figure to compare on
// a shared machine. Under callgrind (which has no hardware counters) the measured stretches are
// marked by two functions that do nothing, sh_bench_measure_begin and sh_bench_measure_end:
//   valgrind --tool=callgrind --zero-before=sh_bench_measure_begin
//            --dump-before=sh_bench_measure_end build/bin/bench-frame ...
// writes one profile per stretch holding only its frames (bench/callgrind.sh does that and
// divides by the frames).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

extern "C" {
/// Marks the start and the end of a measured stretch for callgrind; they do nothing.
void sh_bench_measure_begin();
void sh_bench_measure_end();
}

namespace bench {

/// Heap allocations made by operator new in this process so far (the benchmark programs that
/// link FrameMeter count them).
uint64_t allocationCount();

/// The CPU's retired-instruction counter for this thread, user space only. Not available where
/// the kernel forbids it (perf_event_paranoid) or under valgrind: then read() returns 0.
class InstructionCounter {
public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool available() const { return m_fd >= 0; }
    uint64_t read() const;

private:
    int m_fd = -1;
};

class FrameMeter {
public:
    /// Room for `frames` samples, so that measuring allocates nothing.
    explicit FrameMeter(size_t frames);

    /// A measured stretch begins or ends (a reload between them is not counted).
    void beginStretch();
    void endStretch();
    /// Around each frame of a stretch.
    void beginFrame();
    void endFrame();

    uint64_t frames() const { return m_frames; }
    double meanMicros() const;
    /// The q-quantile (0..1) of the frame times, in microseconds.
    double quantileMicros(double q) const;

    /// frame_mean_us, frame_p50_us, frame_p99_us, frame_max_us, instructions_per_frame (when
    /// counted), allocs_per_frame, frames_with_allocs, frames.
    void report(benchmark::State& state) const;

private:
    InstructionCounter m_counter;
    std::vector<double> m_samples;  ///< microseconds
    uint64_t m_frameStart = 0;      ///< steady clock, ns
    uint64_t m_allocStart = 0;
    uint64_t m_instrStart = 0;
    uint64_t m_instructions = 0;
    uint64_t m_frames = 0;
    uint64_t m_allocs = 0;
    uint64_t m_framesWithAllocs = 0;
};

}  // namespace bench
