// CollectionBench.cpp: what loading the 200 puzzle records costs at start-up on the SQLite
// store: a fresh installation (every locked state written) and a relaunch (nothing written).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/SqliteSettingsStore.h"
#include "state/ResourceManager.h"

namespace {

namespace fs = std::filesystem;

// Measures loading the puzzle collection through the ResourceManager singleton, backed by a SQLite
// settings store in a temporary folder named after the process id. Both benchmarks prepare the
// store with openStore and then run loadCollection. The fresh case rebuilds folder and store
// before each timed load, while the relaunch case loads once untimed and then repeats on the
// filled store. Afterwards each destroys the manager, installs a memory store and removes the
// folder.
fs::path benchFolder() {
  return fs::temp_directory_path() / ("tarnwick-state-bench-" + std::to_string(::getpid()));
}

void openStore(const fs::path& folder) {
  // Replaces the previously installed store before the new database is opened.
  platform::installSettings(platform::makeMemorySettingsStore());
  fs::create_directories(folder);
  platform::installSettings(platform::openSqliteSettingsStore(folder / "settings.db").store);
}

// One launch's loading, as the splash does it.
void loadCollection() {
  // Dropping the singleton makes each call a full load instead of a second pass over a filled
  // manager.
  tarnwick::ResourceManager::destroyInstance();
  tarnwick::ResourceManager* manager = tarnwick::ResourceManager::getInstance();
  manager->loadPuzzles();
  manager->setOpenedFirst5Puzzles();
  benchmark::DoNotOptimize(manager->getPuzzlesLockedCount());
}

void BM_LoadCollectionFreshInstall(benchmark::State& state) {
  fs::path folder = benchFolder();
  for (auto _ : state) {
    // Keeps deleting and reopening the database out of the measured time.
    state.PauseTiming();
    fs::remove_all(folder);
    openStore(folder);
    state.ResumeTiming();
    loadCollection();
  }
  tarnwick::ResourceManager::destroyInstance();
  platform::installSettings(platform::makeMemorySettingsStore());
  fs::remove_all(folder);
}
BENCHMARK(BM_LoadCollectionFreshInstall)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadCollectionRelaunch(benchmark::State& state) {
  fs::path folder = benchFolder();
  fs::remove_all(folder);
  openStore(folder);
  loadCollection();
  for (auto _ : state) loadCollection();
  tarnwick::ResourceManager::destroyInstance();
  platform::installSettings(platform::makeMemorySettingsStore());
  fs::remove_all(folder);
}
BENCHMARK(BM_LoadCollectionRelaunch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
