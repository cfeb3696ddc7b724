// PuzzleRecordTest.cpp: a puzzle's stored state, scoring, stars, resets and Black's choice.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "puzzle/Clock.h"
#include "puzzle/Puzzle.h"
#include "tests/puzzle/FreshStore.h"

namespace tarnwick {
namespace {

using testing::FreshStore;
using testing::kMorning;

// Follows a puzzle record through its life: loading, opening, scoring, earning stars, being reset
// or retried, and choosing Black's defence. Each test builds an entry with entryWithPairs and
// passes it through load, which parses first and then reads the stored fields for that day. Many
// setters write straight to the settings store, so tests either look up the stored keys or reopen
// the store and load a second record. Time comes only from the fixture's manual clock, which
// drives the start time, the recomputed score and the seed of the random choice.
const std::string kBoard = "tsldkls0bbbbb0000000000t000000bb000B0b00000LB0L0BBB00BBBTS0DK0ST";

// An entry with `pairs` variations for any day, so rules can be tried on days 3 and 30.
std::string entryWithPairs(int pairs) {
  std::string entry = kBoard + "|Dh5";
  const char* defences[] = {"Th5", "Tg6", "Bf3", "Sf6", "Le7"};
  // Each round adds a defence and its answer, so two pairs give the board followed by
  // |Dh5|Th5|Lg6|Tg6|Lg6. The count may not exceed five, the length of the defence list.
  for (int p = 0; p < pairs; ++p) entry += std::string("|") + defences[p] + "|Lg6";
  return entry;
}

class PuzzleRecord : public FreshStore {
 protected:
  // A record as the collection builds it: parsed, then loaded.
  void load(Puzzle& puzzle, int day, int pairs = 1) {
    // If parsing fails, the assertion leaves this helper before loadData can run on a record
    // without a board or variations. ASSERT_TRUE returns without a value, so the helper has to be
    // void.
    ASSERT_TRUE(puzzle.initWithEntry(day, entryWithPairs(pairs)));
    puzzle.loadData();
  }
  // The fallback is a number that none of the expected values use, so a missing key cannot pass
  // for a stored 0, 1 or 127.
  int storedInt(const std::string& key, int fallback = -999) {
    return store().getInt(key, fallback);
  }
};

TEST_F(PuzzleRecord, FreshLoadStoresLockedAndFirstOpeningStartsTheClock) {
  Puzzle puzzle{clock};
  load(puzzle, 7);
  EXPECT_TRUE(puzzle.isLocked());
  EXPECT_FALSE(puzzle.isOpened());
  EXPECT_FALSE(puzzle.isSolved());
  EXPECT_EQ(storedInt("StateOfPuzzleNr7"), 1);
  EXPECT_FALSE(store().contains("StartSquareOfPuzzleNr7")) << "defaults are not written back";
  EXPECT_EQ(puzzle.getFirstMove(), kNullMove);
  EXPECT_EQ(puzzle.getScore(), 1800);
  EXPECT_EQ(store().getString("7", "x"), "x") << "loading alone records no start time";

  // The start time is kept under the bare day number and appears once an opened puzzle is stored.
  // Later stores must not move it, because the score of an unsolved puzzle is recomputed from it.
  puzzle.setOpened();
  puzzle.storeData(false);
  EXPECT_EQ(store().getString("7", ""), "2026-03-10 10:00:00");
  clock.advance(50);
  puzzle.storeData(false);
  EXPECT_EQ(store().getString("7", ""), "2026-03-10 10:00:00") << "the first opening stays";
}

TEST_F(PuzzleRecord, ScoreTicksPenaltiesAndHints) {
  Puzzle puzzle{clock};
  load(puzzle, 7);
  puzzle.setOpened();
  EXPECT_EQ(puzzle.getScore(), 1800);
  for (int tick = 0; tick < 10; ++tick) puzzle.decrementScore();
  EXPECT_EQ(puzzle.getScore(), 1790);
  // Penalties grow within an attempt: the first wrong move costs 100 (1790 to 1690), the second
  // 150 (1690 to 1540). The call also stores the new score and its date, with no storeData needed.
  puzzle.wrongMovePenalty();
  EXPECT_EQ(puzzle.getScore(), 1690);
  puzzle.wrongMovePenalty();
  EXPECT_EQ(puzzle.getScore(), 1540);
  EXPECT_EQ(storedInt("ScoreOfPuzzleNr7"), 1540);
  EXPECT_EQ(store().getString("ScoreDateOfPuzzleNr7", ""), formatLocal(kMorning, "%d.%m.%y"));

  puzzle.setScore(60);
  puzzle.hintBought();
  EXPECT_EQ(puzzle.getScore(), 0) << "a hint never takes the score below 0";
  puzzle.decrementScore();
  EXPECT_EQ(puzzle.getScore(), 0);
}

TEST_F(PuzzleRecord, ReopeningRecomputesTheScoreFromTheFirstOpening) {
  struct Case {
    int secondsLater;
    bool solved;
    int expected;
  };
  // A start time in the future (the clock set back) counts as no time played.
  const Case cases[] = {
      {600, false, 1200}, {2000, false, 0}, {600, true, 1650}, {-1000, false, 1800}};
  // Every case uses a day of its own, 10 to 13, so that it cannot pick up the start time or solved
  // state stored by the case before.
  int day = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsLater);
    clock.set(kMorning);
    {
      Puzzle first{clock};
      load(first, day);
      first.setOpened();
      first.storeData(false);
      first.wrongMovePenalty();  // penalties before leaving do not matter
      if (c.solved) {
        // As the finish stores it: the score, then the solved state.
        first.setScore(1650);
        first.setSolved();
      }
    }
    // The clock has to move before the second load, since that is when the elapsed time is worked
    // out.
    clock.set(kMorning + c.secondsLater);
    reopenStore();
    Puzzle again{clock};
    load(again, day);
    EXPECT_EQ(again.getScore(), c.expected);
    ++day;
  }
}

TEST_F(PuzzleRecord, StarsFromKeyMoveAnswerAndAllVariations) {
  Puzzle puzzle{clock};
  load(puzzle, 7, 2);
  puzzle.setOpened();
  // The key move adds 500 to the starting 1800 and the answer adds 100 more, giving 2300 and then
  // 2400, with one star each.
  puzzle.setFirstMoveCorrect();
  puzzle.setFirstMoveCorrect();
  EXPECT_EQ(puzzle.getStars(), 1);
  EXPECT_EQ(puzzle.getScore(), 2300) << "500 and one star only once per attempt";
  puzzle.setSecondMoveCorrect();
  EXPECT_EQ(puzzle.getStars(), 2);
  EXPECT_EQ(puzzle.getScore(), 2400);
  EXPECT_EQ(storedInt("StarsOfPuzzleNr7"), 2);
  EXPECT_TRUE(store().getBool("SecondMoveCorrectOfPuzzleNr7", false));

  puzzle.setSolved();
  EXPECT_TRUE(puzzle.isWasSolved());
  EXPECT_TRUE(store().getBool("WasSolvedOfPuzzleNr7", false));
  // Clearing the marks makes the next calls count as a new attempt. Without this the key move
  // would be ignored as a repeat, and the missing bonus would say nothing about solved puzzles.
  puzzle.resetCorrectMoves();
  puzzle.setFirstMoveCorrect();
  EXPECT_EQ(puzzle.getScore(), 2400) << "no key-move bonus on a solved puzzle";
  puzzle.setSecondMoveCorrect();
  EXPECT_EQ(puzzle.getScore(), 2500) << "the answer still earns 100 on a solved puzzle";
  EXPECT_EQ(puzzle.getStars(), 2) << "but no star";
  puzzle.allMovesSolved();
  EXPECT_EQ(puzzle.getStars(), 3);
  EXPECT_TRUE(store().getBool("WasFullySolvedOfPuzzleNr7", false));
}

TEST_F(PuzzleRecord, UncorrectingTheAnswerTakesItsStarBack) {
  Puzzle puzzle{clock};
  load(puzzle, 7);
  puzzle.setOpened();
  puzzle.setFirstMoveCorrect();
  puzzle.setSecondMoveCorrect();
  puzzle.setSecondMoveUnCorrect();
  EXPECT_EQ(puzzle.getStars(), 1);
  EXPECT_FALSE(store().getBool("SecondMoveCorrectOfPuzzleNr7", true));
  // The star is taken only while the answer is marked correct, so the repeated call cannot also
  // remove the star earned by the key move.
  puzzle.setSecondMoveUnCorrect();
  EXPECT_EQ(puzzle.getStars(), 1) << "a second call changes nothing";
}

TEST_F(PuzzleRecord, LoadReadsBackEveryStoredField) {
  {
    Puzzle puzzle{clock};
    load(puzzle, 12, 2);
    // Solving also sets the was-solved mark, which is why that mark is expected below without a
    // setter of its own. No storeData follows, so each of these calls must store its own value.
    puzzle.setSolved();
    puzzle.setArcadeMode();
    puzzle.setInProgress();
    puzzle.setFirstStar(true);
    puzzle.setWasFullySolved(true);
    puzzle.setFirstHintUsed(true);
    puzzle.setDoFirstCorrectMove(true);
    puzzle.setStars(3);
    puzzle.incrementWhiteCount();
    puzzle.incrementTotalCount();
    puzzle.setBoardWhiteCount(4);
    // A pawn move from e2 (12) to e4 (28). Unlike the catalogue's moves it has a real origin, so
    // origin, destination and piece type must all survive storage.
    puzzle.setFirstMove(makeMoveWord(12, 28, 1));
    // Only the second variation is marked, so the checks after the reload would notice flags that
    // were read under another pair's key.
    puzzle.getMovesHistory()[1]->setSolved();
  }
  reopenStore();
  Puzzle puzzle{clock};
  load(puzzle, 12, 2);
  EXPECT_TRUE(puzzle.isSolved());
  EXPECT_TRUE(puzzle.isArcade());
  EXPECT_TRUE(puzzle.isInProgress());
  EXPECT_TRUE(puzzle.isFirstStar());
  EXPECT_TRUE(puzzle.isWasSolved());
  EXPECT_TRUE(puzzle.isWasFullySolved());
  EXPECT_TRUE(puzzle.isFirstHintUsed());
  EXPECT_FALSE(puzzle.isSecondHintUsed());
  EXPECT_TRUE(puzzle.isDoFirstCorrectMove());
  EXPECT_EQ(puzzle.getStars(), 3);
  EXPECT_EQ(puzzle.getWhiteCount(), 1);
  EXPECT_EQ(puzzle.getTotalCount(), 1);
  EXPECT_EQ(puzzle.getBoardWhiteCount(), 4);
  EXPECT_EQ(puzzle.getFirstMove(), makeMoveWord(12, 28, 1));
  EXPECT_FALSE(puzzle.getMovesHistory()[0]->isSolved());
  EXPECT_TRUE(puzzle.getMovesHistory()[1]->isSolved());
}

TEST_F(PuzzleRecord, LoadingStoresOnlyWhatIsMissing) {
  Puzzle fresh{clock};
  load(fresh, 9);
  EXPECT_EQ(storedInt("StateOfPuzzleNr9"), 1) << "a fresh install stores the locked state";
  EXPECT_TRUE(fresh.isLocked());

  // State 2 means solved. The store is made to contradict itself here, and loading settles it in
  // favour of the state: the was-solved mark becomes true in memory and in the store.
  store().setInt("StateOfPuzzleNr9", 2);
  store().setBool("WasSolvedOfPuzzleNr9", false);
  Puzzle solved{clock};
  load(solved, 9);
  EXPECT_TRUE(solved.isSolved());
  EXPECT_TRUE(solved.isWasSolved());
  EXPECT_TRUE(store().getBool("WasSolvedOfPuzzleNr9", false));
}

TEST_F(PuzzleRecord, UnknownStoredValuesAreTolerated) {
  store().setInt("StateOfPuzzleNr8", 7);
  store().setInt("PawnTypeSquareOfPuzzleNr8", 9);
  // A star count out of range is dropped to 0, not cut down to the nearest allowed value, and like
  // the other two repairs it is written back during the load.
  store().setInt("StarsOfPuzzleNr8", 99);
  Puzzle puzzle{clock};
  load(puzzle, 8);
  EXPECT_TRUE(puzzle.isLocked()) << "an unknown state is a locked day";
  EXPECT_FALSE(puzzle.isOpened() || puzzle.isSolved());
  EXPECT_EQ(movePieceType(puzzle.getFirstMove()), 0) << "a type outside 0..6 counts as 0";
  EXPECT_EQ(storedInt("PawnTypeSquareOfPuzzleNr8"), 0);
  EXPECT_EQ(storedInt("StateOfPuzzleNr8"), 1) << "and is stored as one";
  EXPECT_EQ(puzzle.getStars(), 0);
  EXPECT_EQ(storedInt("StarsOfPuzzleNr8"), 0);
}

TEST_F(PuzzleRecord, ResetLocksOnlyDaysAboveFive) {
  // Reset takes the mode from this global setting, so the arcade mode given to each puzzle below
  // has to be gone afterwards.
  store().setString("Mode", "Puzzle");
  for (int day : {3, 30}) {
    SCOPED_TRACE(day);
    Puzzle puzzle{clock};
    load(puzzle, day, 2);
    puzzle.setSolved();
    puzzle.storeData(false);
    puzzle.setArcadeMode();
    puzzle.setFirstStar(true);
    puzzle.setStars(2);
    puzzle.setFirstMove(makeMoveWord(3, 39, 5));
    puzzle.getMovesHistory()[0]->setSolved();
    puzzle.getMovesHistory()[0]->setUsed(true);
    puzzle.getMovesHistory()[0]->setFirstHintUsed(true);

    puzzle.reset();
    // Both days were solved before the reset. Day 3 stays solved and playable, while day 30 falls
    // back to locked, though stars, score and first move are cleared for both.
    EXPECT_EQ(puzzle.isSolved(), day == 3);
    EXPECT_EQ(puzzle.isLocked(), day == 30);
    EXPECT_EQ(puzzle.getStars(), 0);
    EXPECT_EQ(puzzle.getScore(), 1800);
    EXPECT_FALSE(puzzle.isFirstStar());
    EXPECT_FALSE(puzzle.isArcade()) << "mode follows the global setting";
    // The fallback is the opposite of the expected value, so the check passes only if reset really
    // stored the mode.
    EXPECT_FALSE(store().getBool(puzzle.storedKey("ModeOfPuzzleNr"), true));
    EXPECT_EQ(storedInt(puzzle.storedKey("StartSquareOfPuzzleNr")), 127);
    EXPECT_EQ(storedInt(puzzle.storedKey("PawnTypeSquareOfPuzzleNr")), 0);
    EXPECT_EQ(store().getString(puzzle.getDayStr(), "x"), "") << "start time cleared";
    EXPECT_TRUE(store().getBool(puzzle.storedKey("FirstStarOfPuzzleNr"), false))
        << "history flags are cleared in memory only";
    EXPECT_FALSE(puzzle.getMovesHistory()[0]->isSolved());
    EXPECT_FALSE(puzzle.getMovesHistory()[0]->isUsed());
    EXPECT_TRUE(puzzle.getMovesHistory()[0]->isFirstHintUsed()) << "hint marks stay";
  }
}

TEST_F(PuzzleRecord, RetryKeepsASolvedPuzzleAndReopensAnUnsolvedOne) {
  Puzzle solved{clock};
  load(solved, 40);
  solved.setSolved();
  solved.setStars(2);
  // On a solved puzzle the key move earns no star, so the stored count is still 2 when the retry
  // begins. The retry then restores the score to 1800 and clears the correct-move mark.
  solved.setFirstMoveCorrect();
  solved.resetForRetry();
  EXPECT_TRUE(solved.isSolved());
  EXPECT_EQ(storedInt("StarsOfPuzzleNr40"), 2);
  EXPECT_EQ(solved.getScore(), 1800);
  EXPECT_FALSE(solved.isFirstMoveCorrect());

  Puzzle unsolved{clock};
  load(unsolved, 41);
  unsolved.setOpened();
  unsolved.setFirstMoveCorrect();
  unsolved.resetForRetry();
  EXPECT_TRUE(unsolved.isOpened()) << "reset locks day 41, the retry opens it again";
  EXPECT_EQ(unsolved.getStars(), 0);
  EXPECT_EQ(storedInt("WhiteCountOfPuzzleNr41"), 0);
}

TEST_F(PuzzleRecord, ReplayPreparationCountsASolvedVariation) {
  Puzzle puzzle{clock};
  load(puzzle, 7, 2);
  puzzle.setFirstMoveCorrect();
  // Preparing a replay clears the key-move mark and brings the white count in line with the solved
  // variations: 0 while none is solved, 1 once one of the two is.
  puzzle.setCurrentSecondMove();
  EXPECT_EQ(puzzle.getWhiteCount(), 0);
  EXPECT_FALSE(puzzle.isFirstMoveCorrect());
  puzzle.getMovesHistory()[1]->setSolved();
  puzzle.setCurrentSecondMove();
  EXPECT_EQ(puzzle.getWhiteCount(), 1);
  EXPECT_EQ(storedInt("WhiteCountOfPuzzleNr7"), 1);
}

TEST_F(PuzzleRecord, RandomMoveRules) {
  // Unsolved with two variations: always the first, whatever the time seed.
  Puzzle two{clock};
  load(two, 7, 2);
  for (int second = 0; second < 20; ++second) {
    clock.set(kMorning + second);
    EXPECT_EQ(two.randomMove()->getIndex(), 0u);
  }

  // Unsolved with more than two: only the first or the second.
  Puzzle five{clock};
  load(five, 8, 5);
  std::set<unsigned> chosen;
  for (int second = 0; second < 40; ++second) {
    clock.set(kMorning + second);
    chosen.insert(five.randomMove()->getIndex());
  }
  // Comparing whole sets demands that both indexes turn up within the 40 seeds, not merely that no
  // other does. The clock is set by hand, so the same seeds come up in every run.
  EXPECT_EQ(chosen, (std::set<unsigned>{0, 1}));

  // Solved: never a solved variation, and never the last unsolved one while others remain.
  five.setSolved();
  five.getMovesHistory()[0]->setSolved();
  chosen.clear();
  for (int second = 0; second < 40; ++second) {
    clock.set(kMorning + second);
    chosen.insert(five.randomMove()->getIndex());
  }
  // With variation 0 solved, 1 to 4 are left, and 4 is held back as the last unsolved one. It
  // comes up only when 1 to 3 are solved too, as the next step shows.
  EXPECT_EQ(chosen, (std::set<unsigned>{1, 2, 3}));

  // Exactly one unsolved: that one. None: the choice stays.
  for (int p = 1; p < 4; ++p) five.getMovesHistory()[p]->setSolved();
  EXPECT_EQ(five.randomMove()->getIndex(), 4u);
  five.getMovesHistory()[4]->setSolved();
  // With every variation solved there is nothing left to pick, so randomMove must return the
  // current one, set to 2 here to tell it apart from the 4 chosen just before.
  five.setCurSecondMove(2);
  EXPECT_EQ(five.randomMove()->getIndex(), 2u);
  EXPECT_EQ(five.getSecondGoodMoveStr(), "Lg6");
}

}  // namespace
}  // namespace tarnwick
