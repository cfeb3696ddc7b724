// SettingsStoreBench.cpp: what the game pays for settings writes on the real SQLite store.
//
// A reset of all progress or the first start writes a few hundred keys in a row, each its own
// durable transaction; these figures say how long the player waits for that.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/SqliteSettingsStore.h"

namespace {

// A fresh store file in the system temp folder, removed with its WAL afterwards.
class TempStore {
 public:
  TempStore() {
    dir_ =
        std::filesystem::temp_directory_path() / ("tarnwick-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    store_ = platform::openSqliteSettingsStore(dir_ / "settings.db").store;
  }
  ~TempStore() {
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  platform::SettingsStore& operator*() { return *store_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<platform::SettingsStore> store_;
};

// 1000 setInt calls on 200 distinct keys (as many as puzzle records), so most are updates.
void BM_ThousandIntWrites(benchmark::State& state) {
  TempStore store;
  std::string keys[200];
  for (int i = 0; i < 200; ++i) keys[i] = "StateOfPuzzleNr" + std::to_string(i + 1);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) (*store).setInt(keys[i % 200], i);
  }
  state.counters["writes/s"] =
      benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandIntWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1000 setString calls of a history-sized text, each on a new key.
void BM_ThousandStringWritesNewKeys(benchmark::State& state) {
  TempStore store;
  int next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      (*store).setString("Puzzle" + std::to_string(next++) + "_History_3", "e2e4,e7e5,g1f3");
    }
  }
  state.counters["writes/s"] =
      benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandStringWritesNewKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads, for comparison: what a screen pays when it builds 1000 labels from stored values.
void BM_ThousandReads(benchmark::State& state) {
  TempStore store;
  for (int i = 0; i < 200; ++i) (*store).setInt("StarsOfPuzzleNr" + std::to_string(i + 1), i % 4);
  std::string keys[200];
  for (int i = 0; i < 200; ++i) keys[i] = "StarsOfPuzzleNr" + std::to_string(i + 1);
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < 1000; ++i) sum += (*store).getInt(keys[i % 200], 0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ThousandReads)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
