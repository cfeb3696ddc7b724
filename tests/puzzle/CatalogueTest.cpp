// CatalogueTest.cpp: move tokens, the move word, entry parsing and the variations' stored keys.
#include <gtest/gtest.h>

#include <string>

#include "puzzle/MovePair.h"
#include "puzzle/Puzzle.h"
#include "tests/puzzle/FreshStore.h"

namespace tarnwick {
namespace {

using testing::FreshStore;

// Checks how catalogue text turns into moves and puzzle records, from a single token up to a whole
// entry. An entry is split at each bar into a 64-character board, the key move, and then pairs of
// a Black defence and its White answer. The token tests need no storage, while the entry tests
// build on FreshStore because each pair keeps its progress flags in the settings store. Those
// flags are found by keys made from the day and a field position, so a change to either would lose
// progress already stored.
const char* const kDay1 =
    "tsldkls0bbbbb0000000000t000000bb000B0b00000LB0L0BBB00BBBTS0DK0ST|Dh5|Th5|Lg6";
// The one catalogue board known to be a square short (the Black king's row lost a character).
const char* const kShortBoard =
    "000000D000L000000s0000000L00ST000k00000B0l00B0000TB000000K00000|Dc4|Kb3|Dd3";

struct TokenCase {
  const char* token;
  int type;
  int square;
};

TEST(MoveToken, DecodesPieceAndDestination) {
  // A square is (rank - 1) * 8 + file, counted from a1 = 0, so h5 is 4 * 8 + 7 = 39 and g6 is 5 *
  // 8 + 6 = 46. Piece letters are the German ones and case matters: Q and a lower-case d both give
  // type 0, yet their destination is still decoded.
  const TokenCase cases[] = {
      {"Dh5", 5, 39}, {"Bf2", 1, 13}, {"Ka1", 6, 0},  {"Th8", 4, 63},
      {"Lg6", 3, 46}, {"Sb1", 2, 1},  {"Qd4", 0, 27}, {"dd4", 0, 27},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.token);
    MoveWord move = moveFromToken(c.token);
    EXPECT_EQ(Puzzle::getPieceTypeFromChar(c.token[0]), c.type);
    EXPECT_EQ(Puzzle::getSquareFromPosition(c.token[1], c.token[2]), c.square);
    EXPECT_EQ(moveOrigin(move), kNoSquare);
    EXPECT_EQ(moveDestination(move), c.square);
    EXPECT_EQ(movePieceType(move), c.type);
    EXPECT_EQ(move >> 24, 0u) << "promotion, capture, type, flags must be 0";
  }
}

TEST(MoveToken, WordLayoutAndNullMove) {
  // The origin fills the low byte, the destination the next and the piece type the third. A token
  // names no origin, so that byte holds 127 (0x7F), the value for no square.
  EXPECT_EQ(moveFromToken("Dh5"), 0x7Fu | (39u << 8) | (5u << 16));
  EXPECT_EQ(moveFromToken("Dh5"), merlon::CreateMove(merlon::InvalidSquare, 39, merlon::Queen));
  EXPECT_TRUE(merlon::IsNull(kNullMove));
  EXPECT_EQ(kNullMove, 0x7F7Fu);
  EXPECT_EQ(Puzzle::getSquareFromPosition('a', '1'), 0);
  EXPECT_EQ(Puzzle::getSquareFromPosition('h', '8'), 63);
  EXPECT_EQ(Puzzle::getSquareFromPosition('z', '1'), -1) << "a bad file counts as -1";
  // A token too short to name a square becomes the null move, but an unknown piece letter alone
  // does not, so isWellFormedToken is what rejects Qd4.
  EXPECT_EQ(moveFromToken("Dh"), kNullMove);
  EXPECT_FALSE(isWellFormedToken("Qd4"));
  EXPECT_FALSE(isWellFormedToken("Di9"));
  EXPECT_TRUE(isWellFormedToken("Bf2"));
}

class CatalogueEntry : public FreshStore {};

TEST_F(CatalogueEntry, DayOneDecodesAsDocumented) {
  Puzzle puzzle{clock};
  ASSERT_TRUE(puzzle.initWithDay(1));
  EXPECT_EQ(puzzle.getPawnsSet(), std::string(kDay1).substr(0, 64));
  EXPECT_EQ(puzzle.getFirstGoodMoveStr(), "Dh5");
  EXPECT_EQ(puzzle.getFirstGoodMove(), makeMoveWord(127, 39, 5));
  auto pairs = puzzle.getMovesHistory();
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0]->getBlackString(), "Th5");
  EXPECT_EQ(pairs[0]->getBlack(), makeMoveWord(127, 39, 4));
  EXPECT_EQ(pairs[0]->getWhite(), makeMoveWord(127, 46, 3));
  EXPECT_EQ(pairs[0]->getIndex(), 0u);
  // The number in a key is the defence's position among the entry's fields: board 0, key move 1,
  // first defence 2. It differs from the pair's index, which is 0 here.
  EXPECT_EQ(pairs[0]->getSolvedKey(), "Puzzle_1_History_2");
  EXPECT_EQ(pairs[0]->getUsedKey(), "UsedPuzzle_1_History_2");
  EXPECT_EQ(pairs[0]->getFirstHintKey(), "FirstHintPuzzle_1_History_2");
  EXPECT_EQ(pairs[0]->getSecondHintKey(), "SecondHintPuzzle_1_History_2");
  EXPECT_FALSE(pairs[0]->isSolved());
  EXPECT_FALSE(pairs[0]->isUsed());
  EXPECT_FALSE(pairs[0]->isFirstHintUsed());
  EXPECT_FALSE(pairs[0]->isSecondHintUsed());
  EXPECT_TRUE(store().contains("StateOfPuzzleNr1") == false) << "parsing writes nothing";
}

TEST_F(CatalogueEntry, DayTwoHasSevenPairsWithFieldIndexKeys) {
  Puzzle puzzle{clock};
  ASSERT_TRUE(puzzle.initWithDay(2));
  EXPECT_EQ(moveDestination(puzzle.getFirstGoodMove()), 17);
  auto pairs = puzzle.getMovesHistory();
  ASSERT_EQ(pairs.size(), 7u);
  const char* black[] = {"Kf5", "Tb3", "Td6", "Te3", "Td5", "Tc3", "Bf2"};
  const char* white[] = {"Dd5", "Ld6", "Ld6", "De3", "Dd5", "Dc3", "De6"};
  for (unsigned p = 0; p < 7; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(pairs[p]->getIndex(), p);
    EXPECT_EQ(pairs[p]->getIndexStr(), std::to_string(p));
    EXPECT_EQ(pairs[p]->getBlackString(), black[p]);
    EXPECT_EQ(pairs[p]->getWhiteString(), white[p]);
    // Each pair takes up two fields, so pair 0 is stored under 2, pair 1 under 4 and pair 6 under
    // 14.
    EXPECT_EQ(pairs[p]->getSolvedKey(), "Puzzle_2_History_" + std::to_string(2 + 2 * p));
  }
  EXPECT_EQ(pairs[6]->getBlack(), makeMoveWord(127, 13, 1)) << "Bf2 is a pawn to f2";
}

TEST_F(CatalogueEntry, TildeDefenceIsTheNullMove) {
  Puzzle puzzle{clock};
  // The tilde still occupies its field, so the second pair's defence stays at position 4 and keeps
  // the key it would have after an ordinary defence.
  ASSERT_TRUE(puzzle.initWithEntry(17, std::string(kDay1, 64) + "|Dh5|~|Lg6|Th5|Lg6"));
  auto pairs = puzzle.getMovesHistory();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_TRUE(pairs[0]->isTilde());
  EXPECT_EQ(pairs[0]->getBlack(), kNullMove);
  EXPECT_EQ(pairs[0]->getWhite(), makeMoveWord(127, 46, 3));
  EXPECT_FALSE(pairs[1]->isTilde());
  EXPECT_EQ(pairs[1]->getSolvedKey(), "Puzzle_17_History_4");
}

TEST_F(CatalogueEntry, MalformedEntriesAreNotReady) {
  std::string board(kDay1, 64);
  const std::string cases[] = {
      "",                                      // no entry yet
      kShortBoard,                             // 63 squares: never read past its end
      board + "0|Dh5|Th5|Lg6",                 // 65 squares
      "Q" + board.substr(1) + "|Dh5|Th5|Lg6",  // unknown board letter
      board + "|Dh5",                          // key move without a variation
      board + "|Dh5|Th5",                      // defence without its answer
      board + "|Dh5|Th5|Lg6|",                 // trailing separator
      board + "|Qh5|Th5|Lg6",                  // English letter in a token
      board + "|Dh5|Th5|Lg66",                 // four-character token
  };
  // An entry is accepted whole or not at all: even when only the last field is wrong, neither the
  // board nor the key move parsed before it may remain in the record.
  for (const std::string& entry : cases) {
    SCOPED_TRACE(entry);
    Puzzle puzzle{clock};
    EXPECT_FALSE(puzzle.initWithEntry(9, entry));
    EXPECT_FALSE(puzzle.isReady());
    EXPECT_EQ(puzzle.getPawnsSet(), "");
    EXPECT_EQ(puzzle.getFirstGoodMove(), kNullMove);
    EXPECT_TRUE(puzzle.getMovesHistory().empty());
  }
  Puzzle outside{clock};
  EXPECT_FALSE(outside.initWithDay(0));
  EXPECT_FALSE(outside.initWithDay(201));
}

TEST_F(CatalogueEntry, PairReadsAndWritesItsFlags) {
  store().setBool("Puzzle_5_History_4", true);
  store().setBool("FirstHintPuzzle_5_History_4", true);
  MovePair pair(5, 4, "Th5", "Lg6");
  EXPECT_TRUE(pair.isSolved());
  EXPECT_TRUE(pair.isFirstHintUsed());
  EXPECT_FALSE(pair.isUsed());
  EXPECT_FALSE(pair.isSecondHintUsed());

  pair.setUnsolved();
  pair.setUsed(true);
  pair.setSecondHintUsed(true);
  // The setters must have written through by now, because the new store and the new pair can learn
  // the flags only from the file. That includes the solved flag, whose stored true has to be
  // replaced and not just cleared in memory.
  reopenStore();
  MovePair again(5, 4, "Th5", "Lg6");
  EXPECT_FALSE(again.isSolved());
  EXPECT_TRUE(again.isUsed());
  EXPECT_TRUE(again.isSecondHintUsed());
  again.setSolved();
  EXPECT_TRUE(store().getBool("Puzzle_5_History_4", false));
  EXPECT_FALSE(store().contains("Puzzle_5_History_0")) << "the pair's index never names a key";
}

}  // namespace
}  // namespace tarnwick
