// Puzzle.h: the record of one day's puzzle: catalogue content, lock state, score, stars, attempt.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/Clock.h"
#include "puzzle/MovePair.h"
#include "puzzle/MoveWord.h"

namespace tarnwick {

// One record per day 1..200. The catalogue part (board, key move, variations) is parsed once
// by initWithDay and never changes; the rest is the player's progress, written to the settings
// store under "<Name>OfPuzzleNr<day>" the moment it changes and read back by loadData. Every
// set..., increment... and reset... that has a stored key writes it before returning.
//
// Lock state: after loadData exactly one of locked / opened / solved is true (stored 1 / 0 / 2
// under "StateOfPuzzleNr<day>"). A fresh installation has no stored state, which loads as
// locked and is written back, so after the first load every record is locked.
//
// Score: starts at 1800 and loses a point per second of play (decrementScore, the header's
// timer), 100, 150, 200... per wrong move (wrongMovePenalty) and 100 per hint; never below 0.
// Reopening an unsolved puzzle recomputes it as 1800 minus the seconds since its first opening
// (the start-time key), so leaving a puzzle does not stop its clock.
//
// Owned by the ResourceManager for the whole run; find a record by its day, not by pointer.
// Game thread only (or the progress-reset worker while nothing else runs).
class Puzzle {
 public:
  // The catalogue: entry day - 1 for days 1..200, "" where no entry exists. Format: fields
  // separated by '|': a 64-character board (a8..h8, a7..h7, ..., a1..h1; '0' empty, German
  // piece letters, upper case White), the key move token, then pairs of Black defence ("~" for
  // none) and White answer tokens.
  static constexpr int kDays = 200;
  static constexpr int kMaxStars = 3;  // the key move, the answer and every variation
  static const char* const dayPuzzle[kDays];

  static constexpr int kStartScore = 1800;
  // Coins a locked puzzle costs to open before its day.
  static constexpr int kUnlockPrice = 10;

  // `clock` (not owned) gives "now" to the start time, the score date and the variation seed.
  explicit Puzzle(const Clock& clock = systemClock()) : clock(&clock) {}
  Puzzle(const Puzzle&) = delete;
  Puzzle& operator=(const Puzzle&) = delete;

  // Sets the defaults (init) and parses the day's entry. Returns isReady(): false for a day
  // outside 1..200 or an entry that is empty or malformed (a board that is not 64 squares of
  // known letters, a token that is not piece-file-rank, a defence without its answer). A record
  // that is not ready holds no variations and must not be loaded or shown.
  bool initWithDay(int day);
  // The same for an entry given as text (the catalogue checker and tests use it).
  bool initWithEntry(int day, const std::string& entry);
  // The defaults of a fresh record; writes nothing.
  void init();
  bool isReady() const { return ready; }
  int getDay() const { return day; }
  std::string getDayStr() const { return std::to_string(day); }

  // Static helpers of the token format (see MoveWord.h).
  static int getPieceTypeFromChar(char letter) { return pieceTypeFromLetter(letter); }
  static int getSquareFromPosition(char file, char rank) { return squareFromPosition(file, rank); }

  // The board field; "" when not ready.
  const std::string& getPawnsSet() const { return pawnsSet; }
  // The key move (origin 127); the null move when not ready.
  MoveWord getFirstGoodMove() const { return firstGoodMove; }
  const std::string& getFirstGoodMoveStr() const { return firstGoodMoveStr; }
  // The White token of the current variation; "" when curSecondMove is not a valid index.
  std::string getSecondGoodMoveStr() const;
  // The variations in catalogue order; the record keeps ownership.
  std::vector<MovePair*> getMovesHistory() const;

  // Reads every stored field (see the class comment); recomputes the score of an unsolved
  // puzzle from its start time.
  void loadData();
  // Stores the start time under the bare day key if none is stored yet; then, when `clear`,
  // stores "" there instead. The board layer calls storeData(false) on every opening.
  void storeData(bool clear);

  bool isLocked() const { return locked; }
  bool isOpened() const { return opened; }
  bool isSolved() const { return solved; }
  void setLocked();
  void setOpened();
  // Also records setWasSolved(true).
  void setSolved();

  bool isArcade() const { return arcade; }
  void setArcadeMode();
  void setPuzzleMode();
  bool isInProgress() const { return inProgress; }
  void setInProgress();
  void setNoInProgress();

  // The score of the attempt: the stored one (default 1800), or for a solved record the running
  // score of its replay once one was set.
  int getScore();
  // Sets the score and stores it with today's local date ("%d.%m.%y"). A solved record keeps its
  // best: a replay's lower score runs in memory only and never replaces the stored one.
  void setScore(int value);
  // The stored score ("ScoreOfPuzzleNr<day>"), `fallback` when none is stored: for a solved
  // record its best, which the highscores show.
  int storedScore(int fallback = 0) const;
  const std::string& getScoreDate() const { return scoreDate; }
  void decrementScore();
  void wrongMovePenalty();
  void hintBought();
  int getStars() const { return stars; }
  void setStars(int value);
  // Score kept by the board layer across a replay; not stored.
  int getPrevScore() const { return prevScore; }
  void setPrevScore(int value) { prevScore = value; }

  // The player's first move of the attempt (origin, destination and type are stored).
  void setFirstMove(MoveWord move);
  // Returns the first move and counts it: totalCount becomes 1 (not stored).
  MoveWord getFirstMove();
  bool isFirstMoveCorrect() const { return firstMoveCorrect; }
  // First time in an attempt: +1 star and +500 unless already solved. Idempotent after that.
  void setFirstMoveCorrect();
  void setBoolFirstMoveCorrect(bool value);
  bool isSecondMoveCorrect() const { return secondMoveCorrect; }
  // First time in an attempt: +100 always, +1 star unless already solved.
  void setSecondMoveCorrect();
  // Takes the answer star back (stored by the next operation that stores the stars).
  void setSecondMoveUnCorrect();
  void resetCorrectMoves();
  bool isDoFirstCorrectMove() const { return doFirstCorrectMove; }
  void setDoFirstCorrectMove(bool value);
  int getWhiteCount() const { return whiteCount; }
  void incrementWhiteCount();
  int getBoardWhiteCount() const { return boardWhiteCount; }
  void setBoardWhiteCount(int value);
  int getTotalCount() const { return totalCount; }
  void incrementTotalCount();
  int getCurSecondMove() const { return curSecondMove; }
  void setCurSecondMove(int value) { curSecondMove = value; }
  // Prepares a replay or a start from a list: counts and correct-move flags cleared.
  void setCurrentSecondMove();
  // Chooses the variation Black plays (sets curSecondMove) and returns it; null when the record
  // has no variation. Unsolved: the first, or the first or second at random when there are more
  // than two. Solved: a random unsolved one other than the last unsolved, while others remain.
  MovePair* randomMove();
  // Every variation found: three stars and the fully-solved flag.
  void allMovesSolved();

  bool isFirstStar() const { return firstStar; }
  void setFirstStar(bool value);
  bool isWasSolved() const { return wasSolved; }
  void setWasSolved(bool value);
  bool isWasFullySolved() const { return wasFullySolved; }
  void setWasFullySolved(bool value);
  bool isFirstHintUsed() const { return firstHintUsed; }
  void setFirstHintUsed(bool value);
  bool isSecondHintUsed() const { return secondHintUsed; }
  void setSecondHintUsed(bool value);

  // Back to a fresh attempt. Days above 5 are locked again; days 1..5 keep their lock state.
  // The three history flags are cleared in memory only: their stored keys stay and return at
  // the next load (the sync string and achievements read them). The mode is taken from the
  // global "Mode" setting without being stored, and the start time is cleared.
  void reset();
  // A new attempt at the same puzzle: a solved one keeps its state and stars, an unsolved one is
  // reset and opened.
  void resetForRetry();

  // Marking in a list screen; not stored.
  void select() { selected = true; }
  void deselect() { selected = false; }
  bool isSelected() const { return selected; }

  // The key of a per-puzzle field for this day, e.g. storedKey("StarsOfPuzzleNr").
  std::string storedKey(const char* name) const { return name + std::to_string(day); }

 private:
  bool parseEntry(const std::string& entry);
  void clearCatalogueFields();
  void storeState(int value);
  void storeScore(int value);
  void storeStars();
  void storeWhiteCount();
  void storeBoardWhiteCount();
  void storeTotalCount();
  void storeFirstMoveCorrect();
  void storeSecondMoveCorrect();

  const Clock* clock;
  int day = 0;
  int score = kStartScore;
  // A solved record's replay has set its own running score (getScore returns it).
  bool runningScoreSet = false;
  int stars = 0;
  int whiteCount = 0;
  int boardWhiteCount = 0;
  int totalCount = 0;
  int penaltyStep = 50;
  std::time_t startTime = 0;
  std::vector<std::unique_ptr<MovePair>> moves;
  bool ready = false;
  bool locked = false;
  bool opened = false;
  bool solved = false;
  bool arcade = false;
  bool inProgress = false;
  bool firstStar = false;
  bool wasSolved = false;
  bool wasFullySolved = false;
  bool doFirstCorrectMove = false;
  bool firstMoveCorrect = false;
  bool secondMoveCorrect = false;
  int curSecondMove = 0;
  std::string pawnsSet;
  std::string firstGoodMoveStr;
  MoveWord firstGoodMove = kNullMove;
  bool selected = false;
  std::string scoreDate;
  MoveWord firstMove = kNullMove;
  int prevScore = 0;
  bool firstHintUsed = false;
  bool secondHintUsed = false;
};

}  // namespace tarnwick
