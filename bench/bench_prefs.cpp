// The preference store: the cost of one committed write (what a coin change or a level-up pays
// on the main thread) and of a read from the in-memory mirror.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;

class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_dir = pattern;
        m_store.open((m_dir / "prefs.db").string());
        // A store of realistic size: a few dozen skin keys beside the settings.
        for (int i = 0; i < 40; ++i) m_store.setInt("ChildSkin" + std::to_string(i), i % 2);
    }
    ~TempStore() {
        m_store.close();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    engine::PrefStore& store() { return m_store; }

private:
    fs::path m_dir;
    engine::PrefStore m_store;
};

void BM_PrefWrite(benchmark::State& state) {
    TempStore temp;
    if (!temp.store().persistent()) {
        state.SkipWithError("the store did not open");
        return;
    }
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(temp.store().setInt("Coin", ++value));
}
BENCHMARK(BM_PrefWrite)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_PrefRead(benchmark::State& state) {
    TempStore temp;
    temp.store().setInt("Coin", 10);
    for (auto _ : state) benchmark::DoNotOptimize(temp.store().getInt("Coin", 0));
}
BENCHMARK(BM_PrefRead);

}  // namespace

BENCHMARK_MAIN();
