#include "bench/support/FrameMeter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
std::atomic<uint64_t> g_allocs{0};
// SH_BENCH_TRAP_ALLOC=N stops at the N-th allocation made inside measured frames (for gdb).
std::atomic<bool> g_inFrame{false};
std::atomic<uint64_t> g_trapAt{0};

uint64_t nowNanos() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}
}  // namespace

// Counted allocations: every benchmark that links this unit counts its operator new calls.
// (GCC takes the replacement's free for a mismatch with the malloc inside operator new.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Every plain form is replaced, the nothrow and array ones included: a form left to the
// library (or to a sanitizer's runtime) would free with a delete of another kind.
namespace {
void* counted(std::size_t n) noexcept {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (g_inFrame.load(std::memory_order_relaxed) && g_trapAt.load(std::memory_order_relaxed) &&
        g_trapAt.fetch_sub(1) == 1)
        __builtin_trap();
    return std::malloc(n ? n : 1);
}
}  // namespace
void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

extern "C" {
// Out of line and with a side effect the optimiser keeps, so that callgrind sees the calls.
__attribute__((noinline)) void sh_bench_measure_begin() { asm volatile(""); }
__attribute__((noinline)) void sh_bench_measure_end() { asm volatile(""); }
}

namespace bench {

uint64_t allocationCount() { return g_allocs.load(std::memory_order_relaxed); }

InstructionCounter::InstructionCounter() {
#ifdef __linux__
    perf_event_attr attr;
    std::memset(&attr, 0, sizeof attr);
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    long fd = syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0);
    m_fd = fd >= 0 ? static_cast<int>(fd) : -1;
    // Valgrind passes the call through and the count is of its own work: not ours to report.
    if (m_fd >= 0 && std::getenv("VALGRIND_LAUNCHER")) {
        close(m_fd);
        m_fd = -1;
    }
#endif
}

InstructionCounter::~InstructionCounter() {
#ifdef __linux__
    if (m_fd >= 0) close(m_fd);
#endif
}

uint64_t InstructionCounter::read() const {
#ifdef __linux__
    uint64_t v = 0;
    if (m_fd >= 0 && ::read(m_fd, &v, sizeof v) == static_cast<ssize_t>(sizeof v)) return v;
#endif
    return 0;
}

FrameMeter::FrameMeter(size_t frames) {
    m_samples.reserve(frames);
    if (const char* t = std::getenv("SH_BENCH_TRAP_ALLOC")) g_trapAt = std::strtoull(t, nullptr, 10);
}

void FrameMeter::beginStretch() {
    m_instrStart = m_counter.read();
    sh_bench_measure_begin();
}

void FrameMeter::endStretch() {
    sh_bench_measure_end();
    m_instructions += m_counter.read() - m_instrStart;
}

void FrameMeter::beginFrame() {
    m_allocStart = allocationCount();
    g_inFrame = true;
    m_frameStart = nowNanos();
}

void FrameMeter::endFrame() {
    const uint64_t t = nowNanos();
    g_inFrame = false;
    const uint64_t made = allocationCount() - m_allocStart;
    m_allocs += made;
    m_framesWithAllocs += made != 0;
    ++m_frames;
    if (m_samples.size() < m_samples.capacity()) m_samples.push_back(static_cast<double>(t - m_frameStart) / 1000.0);
}

double FrameMeter::meanMicros() const {
    if (m_samples.empty()) return 0;
    double sum = 0;
    for (double s : m_samples) sum += s;
    return sum / static_cast<double>(m_samples.size());
}

double FrameMeter::quantileMicros(double q) const {
    if (m_samples.empty()) return 0;
    std::vector<double> sorted(m_samples);
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(i), sorted.end());
    return sorted[i];
}

void FrameMeter::report(benchmark::State& state) const {
    const double n = static_cast<double>(m_frames);
    state.counters["frames"] = n;
    if (n == 0) return;
    state.counters["frame_mean_us"] = meanMicros();
    state.counters["frame_p50_us"] = quantileMicros(0.5);
    state.counters["frame_p99_us"] = quantileMicros(0.99);
    state.counters["frame_max_us"] = quantileMicros(1.0);
    if (m_counter.available()) state.counters["instructions_per_frame"] = static_cast<double>(m_instructions) / n;
    state.counters["allocs_per_frame"] = static_cast<double>(m_allocs) / n;
    // Frames that allocated at all: the events (a flip, a bite, a rebuild), not the steady frame.
    state.counters["frames_with_allocs"] = static_cast<double>(m_framesWithAllocs);
}

}  // namespace bench
