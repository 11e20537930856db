// PrefStore costs: a read (labels read keys every frame), a write, and the end-of-frame flush
// of a frame's writes to the SQLite file. Targets: read <= 50 ns, write <= 100 us,
// flush <= 1 ms (the max_us counter is the slowest flush seen, checkpoints included; with
// flushes back to back the write-ahead log is restarted now and then, and the flush after
// that waits for one fsync).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace {

// A store in a fresh temp directory holding the keys a played-in game has.
class BenchStore {
  public:
    BenchStore() {
        rl::log::setEcho(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rl-bench-prefs-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        store_ = std::move(rl::PrefStore::open(dir_).store);
        for (int i = 0; i < 12; ++i) {
            for (const char* prefix : {"CAR", "CAR_SELECTED", "BG", "BG_SELECTED", "Car_"}) {
                store_->setInt(rl::indexedKey(prefix, i), 1);
            }
        }
        store_->setInt("coin", 1200);
        store_->setInt("best", 131);
        store_->setFloat("vol", 1.0f);
        store_->flush();
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    rl::PrefStore& operator*() { return *store_; }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<rl::PrefStore> store_;
};

void BM_ReadInt(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("coin"));
}
BENCHMARK(BM_ReadInt);

void BM_ReadFloat(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize((*store).getFloat("vol"));
}
BENCHMARK(BM_ReadFloat);

void BM_ReadAbsent(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("RemoveAds"));
}
BENCHMARK(BM_ReadAbsent);

void BM_Write(benchmark::State& state) {
    BenchStore store;
    int coins = 0;
    for (auto _ : state) (*store).setInt("coin", ++coins);
}
BENCHMARK(BM_Write);

// One frame's writes (a coin pickup and a few settings) followed by the end-of-frame flush.
void BM_FlushFrame(benchmark::State& state) {
    BenchStore store;
    rl::PrefStore& prefs = *store;
    double slowest = 0.0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        prefs.setInt("coin", 1200 + frame);
        prefs.setInt("firstCoin", frame & 1);
        prefs.setInt("Is_Ad_Open", frame & 1);
        prefs.setFloat("vol", (frame & 1) ? 1.0f : 0.0f);
        const auto start = std::chrono::steady_clock::now();
        prefs.flush();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
    }
    state.counters["max_us"] = slowest;
}
BENCHMARK(BM_FlushFrame)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
