// ResourceManager.cpp: the singleton, the puzzle collection and the queries over it.
#include "state/ResourceManager.h"

#include <algorithm>
#include <cmath>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "puzzle/Puzzle.h"

namespace tarnwick {
namespace {

// Keeps the one ResourceManager and, inside it, the puzzle records in day order, which the queries
// below filter, count and sort. A day whose entry is rejected keeps a null slot, so day d stays at
// index d - 1 and the loops must test for null. The pointers handed out remain owned by the
// manager and dangle once it is destroyed or replaced.
ResourceManager* instance = nullptr;

int storedScore(const Puzzle* puzzle) {
  return puzzle->storedScore(0);
}

}  // namespace

// The manager made here holds no puzzles until one of the load methods runs. Creation takes no
// lock.
ResourceManager* ResourceManager::getInstance() {
  if (instance == nullptr) instance = new ResourceManager(systemClock());
  return instance;
}

ResourceManager* ResourceManager::createInstance(const Clock& clock) {
  destroyInstance();
  instance = new ResourceManager(clock);
  return instance;
}

void ResourceManager::destroyInstance() {
  delete instance;
  instance = nullptr;
}

// The address of the clock is kept, so the clock must outlive the manager.
ResourceManager::ResourceManager(const Clock& clock) : clock(&clock), calendar(clock) {}

ResourceManager::~ResourceManager() = default;

void ResourceManager::loadPuzzles() {
  std::vector<std::string> entries;
  // A null table entry becomes "", since building a std::string from a null pointer is undefined.
  for (const char* entry : Puzzle::dayPuzzle) entries.emplace_back(entry ? entry : "");
  loadPuzzlesFrom(entries);
}

void ResourceManager::loadPuzzlesFrom(const std::vector<std::string>& entries) {
  // One load per manager: a second call is ignored even with other entries. createInstance() gives
  // a manager that can load again.
  if (loaded) return;
  loaded = true;
  puzzles.clear();
  puzzles.reserve(Puzzle::kDays);
  // Two hundred records read their state and a fresh install stores their defaults: as one
  // transaction that is one durable write and one lock instead of one of each per value.
  platform::SettingsTransaction transaction;
  // The loop runs over the days, not the entries: a short list is padded with "" and entries past
  // the last day are ignored.
  for (int day = 1; day <= Puzzle::kDays; ++day) {
    auto puzzle = std::make_unique<Puzzle>(*clock);
    const std::string entry = day <= static_cast<int>(entries.size()) ? entries[day - 1] : "";
    if (puzzle->initWithEntry(day, entry)) {
      puzzle->loadData();
      puzzles.push_back(std::move(puzzle));
    } else {
      // Leaving the slot out would shift later days: without day 3, day 4 would sit at index 2 and
      // be returned for day 3.
      puzzles.push_back(nullptr);
    }
  }
}

// Null means either a day out of range or a rejected entry.
Puzzle* ResourceManager::getPuzzle(int day) const {
  if (day < 1 || day > puzzlesCount()) return nullptr;
  return puzzles[day - 1].get();
}

// Null slots are passed on here, unlike in the filtered lists below, so callers must skip them.
std::vector<Puzzle*> ResourceManager::getPuzzles() const {
  std::vector<Puzzle*> list;
  list.reserve(puzzles.size());
  for (const auto& puzzle : puzzles) list.push_back(puzzle.get());
  return list;
}

std::string ResourceManager::getPuzzleNumber(const Puzzle* puzzle) const {
  return puzzle ? puzzle->getDayStr() : "";
}

// Days 1..5 are normally always present; a missing one is skipped rather than dereferenced.
void ResourceManager::openFirstFive() {
  for (int day = 1; day <= 5; ++day) {
    if (Puzzle* puzzle = getPuzzle(day)) puzzle->setOpened();
  }
}

void ResourceManager::setOpenedFirst5Puzzles() {
  if (!keys::FirstRun.get()) return;
  // Clearing the flag makes later calls do nothing until resetPuzzles() sets it again.
  keys::FirstRun.set(false);
  openFirstFive();
}

void ResourceManager::resetPuzzles() {
  platform::SettingsTransaction reset;  // every record at once, or none
  for (const auto& puzzle : puzzles) {
    if (puzzle && (puzzle->isOpened() || puzzle->isSolved())) puzzle->reset();
  }
  keys::FirstRun.set(true);
  // Called directly because setOpenedFirst5Puzzles() would clear the flag just set.
  openFirstFive();
}

int ResourceManager::getPuzzlesTotalStars() const {
  int total = 0;
  for (const auto& puzzle : puzzles) {
    if (puzzle) total += puzzle->getStars();
  }
  return total;
}

int ResourceManager::getPuzzlesLockedCount() const {
  return static_cast<int>(getPuzzlesLocked().size());
}

int ResourceManager::getPuzzlesSolvedCount() const {
  return static_cast<int>(getPuzzlesSolved().size());
}

int ResourceManager::getPuzzlesOpenedCount() const {
  return static_cast<int>(getPuzzlesOpened().size());
}

std::vector<Puzzle*> ResourceManager::getPuzzlesLocked() const {
  std::vector<Puzzle*> list;
  for (const auto& puzzle : puzzles) {
    if (puzzle && puzzle->isLocked()) list.push_back(puzzle.get());
  }
  return list;
}

std::vector<Puzzle*> ResourceManager::getPuzzlesSolved() const {
  std::vector<Puzzle*> list;
  for (const auto& puzzle : puzzles) {
    if (puzzle && puzzle->isSolved()) list.push_back(puzzle.get());
  }
  return list;
}

// Solved and locked records are left out, so this list never overlaps the other two.
std::vector<Puzzle*> ResourceManager::getPuzzlesOpened() const {
  std::vector<Puzzle*> list;
  for (const auto& puzzle : puzzles) {
    if (puzzle && puzzle->isOpened() && !puzzle->isLocked() && !puzzle->isSolved()) {
      list.push_back(puzzle.get());
    }
  }
  return list;
}

// Solved arcade puzzles with a score of 0 are not counted, though getPuzzlesSortedByScore() lists
// them.
int ResourceManager::getPuzzlesWithScoreCount() const {
  int count = 0;
  for (const auto& puzzle : puzzles) {
    if (puzzle && puzzle->isSolved() && puzzle->isArcade() && storedScore(puzzle.get()) > 0) {
      ++count;
    }
  }
  return count;
}

std::vector<Puzzle*> ResourceManager::getPuzzlesSortedByScore() const {
  std::vector<Puzzle*> list;
  for (const auto& puzzle : puzzles) {
    if (puzzle && puzzle->isSolved() && puzzle->isArcade()) list.push_back(puzzle.get());
  }
  // The comparison dereferences both pointers, so nulls had to be filtered out first. Equal scores
  // may come out in any order.
  std::sort(list.begin(), list.end(), comparePuzzleByScore);
  return list;
}

// Highest score first. The comparison must stay strict: with >= equal scores would each precede
// the other, which std::sort does not allow.
bool ResourceManager::comparePuzzleByScore(const Puzzle* a, const Puzzle* b) {
  return storedScore(a) > storedScore(b);
}

// Compares the screen diagonal in inches with 7: 1200 x 1920 pixels at 320 dpi is 3.75 x 6 inches,
// about 7.08, so true; 1080 x 1920 at 480 dpi is about 4.6, so false. An unusable density counts
// as no tablet and avoids a division by zero.
bool ResourceManager::isTabletFrame(float widthPixels, float heightPixels, float dotsPerInch) {
  if (dotsPerInch <= 0.0f) return false;
  float w = widthPixels / dotsPerInch;
  float h = heightPixels / dotsPerInch;
  return std::sqrt(w * w + h * h) >= 7.0f;
}

}  // namespace tarnwick
