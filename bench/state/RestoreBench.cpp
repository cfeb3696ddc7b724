// RestoreBench.cpp: what a server restore costs on the game thread on the SQLite store, for an
// answer as the protocol allows it (every day once) and for an "extra" string as long as the
// answer limit lets a hostile server send.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/SqliteSettingsStore.h"
#include "state/InventorySync.h"
#include "state/ResourceManager.h"

namespace {

namespace fs = std::filesystem;

std::string everyDay() {
  std::string text;
  for (int day = 1; day <= 200; ++day) text += std::to_string(day) + "abc,";
  return text;
}

std::string nearTheLimit() {
  std::string text;
  while (text.size() < (1u << 20) - 64) text += "7abc,";
  return text;
}

void restore(benchmark::State& state, const std::string& extra) {
  const fs::path folder =
      fs::temp_directory_path() / ("tarnwick-restore-bench-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  platform::installSettings(platform::openSqliteSettingsStore(folder / "settings.db").store);
  tarnwick::ResourceManager* manager = tarnwick::ResourceManager::getInstance();
  manager->loadPuzzles();
  for (auto _ : state) tarnwick::InventorySync(*manager).unlockedPuzzlesRev(extra);
  state.counters["bytes"] = static_cast<double>(extra.size());
  tarnwick::ResourceManager::destroyInstance();
  platform::installSettings(nullptr);
  fs::remove_all(folder);
}

void BM_RestoreEveryDay(benchmark::State& state) {
  restore(state, everyDay());
}
BENCHMARK(BM_RestoreEveryDay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreNearTheAnswerLimit(benchmark::State& state) {
  restore(state, nearTheLimit());
}
BENCHMARK(BM_RestoreNearTheAnswerLimit)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
