// ResourceManager.h: the game's state between screens: the puzzle collection, its queries,
// screen-to-screen flags, the calendar and the entry points of inventory sync and preloading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "state/Calendar.h"

namespace tarnwick {

class Puzzle;

// The process-wide manager. Created by the first getInstance() (the application object makes
// that call when it is constructed) and destroyed by destroyInstance() at process end, which
// deletes the records and writes nothing.
//
// The collection has Puzzle::kDays slots once loadPuzzles ran; slot day - 1 holds the record of
// that day or null when its catalogue entry is not ready. Every query skips null slots and keeps
// catalogue order. Before loadPuzzles (that is, while the splash is still shown and while the
// main menu scene is being constructed) the collection is empty.
//
// Game thread only. The one exception is resetPuzzles, which the settings screen may run on a
// worker while nothing else touches the records or the store.
class ResourceManager {
 public:
  static ResourceManager* getInstance();
  // Replaces the manager by a fresh one whose calendar and records read `clock` (not owned; it
  // must outlive the manager). getInstance() alone makes one on the system clock.
  static ResourceManager* createInstance(const Clock& clock);
  // Deletes the manager and its records; the next getInstance() starts afresh (tests use this
  // to simulate a new launch).
  static void destroyInstance();

  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Collection --------------------------------------------------------------------------------
  // Builds the records of days 1..200 and loads their stored state. Only the first call does
  // anything: the collection is never refilled or resized.
  void loadPuzzles();
  // The same from other entries (entry day - 1 for each day; missing or empty ones give null
  // slots), for tests and tools that need a catalogue of their own.
  void loadPuzzlesFrom(const std::vector<std::string>& entries);
  int puzzlesCount() const { return static_cast<int>(puzzles.size()); }
  // Null for a day outside 1..200 or a day whose slot is null.
  Puzzle* getPuzzle(int day) const;
  // A copy of the slots (may hold null).
  std::vector<Puzzle*> getPuzzles() const;
  std::string getPuzzleNumber(const Puzzle* puzzle) const;
  // First run only ("firstRun" true): opens days 1..5 and stores "firstRun" false.
  void setOpenedFirst5Puzzles();
  // Resets every opened or solved record, stores "firstRun" true and opens days 1..5 again.
  // Leaves the calendar, the coins and the achievements alone.
  void resetPuzzles();

  // Queries -----------------------------------------------------------------------------------
  int getPuzzlesTotalStars() const;
  int getPuzzlesLockedCount() const;
  int getPuzzlesSolvedCount() const;
  // Opened and neither locked nor solved.
  int getPuzzlesOpenedCount() const;
  std::vector<Puzzle*> getPuzzlesLocked() const;
  std::vector<Puzzle*> getPuzzlesSolved() const;
  std::vector<Puzzle*> getPuzzlesOpened() const;
  // Solved arcade-mode records whose stored score is above 0.
  int getPuzzlesWithScoreCount() const;
  // Solved arcade-mode records, highest stored score first (ties in no particular order).
  std::vector<Puzzle*> getPuzzlesSortedByScore() const;
  static bool comparePuzzleByScore(const Puzzle* a, const Puzzle* b);

  // Screen-to-screen flags --------------------------------------------------------------------
  // "MainMenu", "Game" or "".
  void setSceneBefore(const std::string& name) { sceneBefore = name; }
  const std::string& getSceneBefore() const { return sceneBefore; }
  bool isRateGame() const { return rateGame; }
  void setIsRateGame(bool value) { rateGame = value; }
  bool isGridViewButtonsEnabled() const { return gridViewButtonsEnabled; }
  void setGridViewButtonsEnabled(bool value) { gridViewButtonsEnabled = value; }

  // Calendar (see Calendar.h) -------------------------------------------------------------------
  void setFirstStartTime() { calendar.setFirstStartTime(); }
  std::string getFirstStartTime() const { return calendar.getFirstStartTime(); }
  int getFirstStartTimeDayDiff(bool days) { return calendar.getFirstStartTimeDayDiff(days); }
  int getMinutes() const { return calendar.getMinutes(); }
  int getHoursToPuzzleUnlock() { return calendar.getHoursToPuzzleUnlock(); }
  std::string gethoursToUnlackPuzzle() { return calendar.gethoursToUnlackPuzzle(); }
  int getLastGamePlayedTimeDayDiff() { return calendar.getLastGamePlayedTimeDayDiff(); }
  // Opens one locked record per newly elapsed day; returns how many it opened (the main menu
  // announces new puzzles when this is above 0).
  int unlockPuzzlesForElapsedDays() {
    return calendar.unlockPuzzlesForElapsedDays(getPuzzlesLocked());
  }

  // Device facts ------------------------------------------------------------------------------
  // A diagonal of at least 7 inches, in single precision.
  static bool isTabletFrame(float widthPixels, float heightPixels, float dotsPerInch);

  // True when the drawing surface's diagonal is at least 7 inches (the director's frame size
  // and the platform's dots per inch).
  bool isTablet() const;
  // Visible width / visible height of the director's view.
  float getScreenRatio() const;

  // Preloading (the texture cache skips pictures it cannot find) ---------------------------
  // The splash picture, before the splash scene is built.
  void loadSplashScreen();
  // Background, the pictures of the skin in use, the shared pictures, badges and the sprite
  // sheets, all at once on the game thread (a benchmark's settled state).
  void loadResources();
  // Only what a game scene draws first: background and the skin's pictures.
  void loadPartOfResources();
  // What the way to the main menu loads, once per launch: the collection (loadPuzzles), the
  // first run's days 1..5 (setOpenedFirst5Puzzles) and the sprite sheets; then the pictures of
  // the screens likely next warm up on a worker (warmAfterMainMenu). The splash calls it as it
  // hands over, the launch itself when there is no splash.
  void loadForMainMenu();
  // Decoding on the texture cache's worker while the splash shows: the main menu's pictures.
  // Not "bg.png": no screen draws it (each draws its skin's background), and at 1536x2048 it
  // is 12 MiB of texture.
  void warmMainMenu();
  // The same for the grid's and the board's pictures.
  void warmAfterMainMenu();

  // Design colours of the B skin, 0xRRGGBB.
  static int getcolorDarkSkinB() { return 0x182636; }
  static int getcolorLightSkinB() { return 0xFFFFFF; }

  // Inventory server state (the sync code reads and writes these) -----------------------------
  std::string jsonOutput;
  std::string extraFromDB;
  std::string coinsFromDB;
  std::string userIDFromDB;
  std::string deviceIDFromDB;
  std::string deviceTypeFromDB;
  bool serverError = false;
  bool userInDB = false;

 private:
  explicit ResourceManager(const Clock& clock);
  ~ResourceManager();
  // Opens days 1..5, skipping a day whose record is missing.
  void openFirstFive();

  const Clock* clock;
  std::vector<std::unique_ptr<Puzzle>> puzzles;
  std::string sceneBefore;
  bool rateGame = true;
  bool gridViewButtonsEnabled = false;
  bool loaded = false;
  Calendar calendar;
};

}  // namespace tarnwick
