// MoveRulesTest.cpp: target marks in the board layer's rules, check tests, findStartMove,
// checkLastMove.
#include <gtest/gtest.h>

#include "play/rules/MoveRules.h"
#include "tests/play_rules/RulesFixture.h"

namespace tarnwick {
namespace {

using testing::boardOf;
using testing::sq;

// Checks the move rules on small positions written as piece lists. This helper turns square names
// into a mask with one bit per square, a1 being bit 0, so possibleTargets can be compared as a
// whole and an extra mark fails as surely as a missing one. The other tests cover check detection,
// the search for the origin of a reply, and the comparison of a played move with the expected one.
std::uint64_t squares(std::initializer_list<const char*> names) {
  std::uint64_t bits = 0;
  for (const char* n : names) bits |= std::uint64_t{1} << sq(n);
  return bits;
}

// The two masks overlap differently by piece. Pawns, knights and kings have a capture square in
// both, as b3 for the pawn on a2, while rooks, bishops and queens have it only in beating, as c1
// for the rook on a1.
TEST(MoveRules, TargetMarksFollowTheBoardLayersPieceRules) {
  const struct {
    const char* name;
    const char* pieces;
    const char* from;
    std::uint64_t possible;
    std::uint64_t beating;
  } cases[] = {
      {"pawn a2 captures on b3", "Ke1 ke8 Pa2 nb3", "a2", squares({"a3", "a4", "b3"}),
       squares({"b3"})},
      {"pawn h2 captures on g3", "Ke1 ke8 Ph2 bg3", "h2", squares({"h3", "h4", "g3"}),
       squares({"g3"})},
      {"pawn blocked on rank 2 has no step", "Ke1 ke8 Pd2 nd3", "d2", 0, 0},
      {"pawn with the second square blocked steps once", "Ke1 ke8 Pd2 nd4", "d2", squares({"d3"}),
       0},
      {"pawn does not capture its own piece", "Ke1 ke8 Pd2 Nc3", "d2", squares({"d3", "d4"}), 0},
      {"knight skips its own pieces, captures enemies", "Ke1 ke8 Nb1 Pd2 pc3", "b1",
       squares({"a3", "c3"}), squares({"c3"})},
      {"rook ray stops at the first piece", "Kh1 kh8 Ra1 Ra3 pc1", "a1", squares({"a2", "b1"}),
       squares({"c1"})},
      {"bishop rays in four directions", "Kh1 kh8 Bb2 pc3", "b2", squares({"a1", "a3", "c1"}),
       squares({"c3"})},
      {"queen combines both", "Kh1 kh8 Qa1 Pa2 Pb2 pb1", "a1", 0, squares({"b1"})},
      {"king avoids the black king and guarded squares", "Ke1 ke3 rh2", "e1", squares({"d1", "f1"}),
       0},
      {"king does not capture a defended piece", "Ke1 kh8 nd2 rd8", "e1",
       squares({"d1", "e2", "f2"}), 0},
      {"king captures an undefended piece", "Ke1 kh8 nd2", "e1", squares({"d1", "e2", "f2", "d2"}),
       squares({"d2"})},
      {"the king blocks the line behind itself", "Ke2 kh8 re8", "e2",
       squares({"d1", "e1", "f1", "d2", "f2", "d3", "f3"}), 0},
      {"a black piece gets no marks", "Ke1 ke8 nd4", "d4", 0, 0},
      {"an empty square gets no marks", "Ke1 ke8", "d4", 0, 0},
  };
  for (const auto& c : cases) {
    const TargetMarks marks = possibleTargets(boardOf(c.pieces), sq(c.from));
    EXPECT_EQ(marks.possible, c.possible) << c.name;
    EXPECT_EQ(marks.beating, c.beating) << c.name;
  }
}

TEST(MoveRules, CheckTestsLoadTheSideInQuestion) {
  // Both kings are attacked at once, the black one along rank 8 and the white one along the
  // diagonal a5-e1, so one position shows that each side is tested on its own. That diagonal also
  // passes d2 but not f1.
  const PlainBoard board = boardOf("Ke1 ke8 Rh8 qa5");
  EXPECT_TRUE(sideInCheck(board, merlon::Black));
  EXPECT_TRUE(sideInCheck(board, merlon::White));
  EXPECT_FALSE(sideInCheck(boardOf("Ke1 ke8 Rh7"), merlon::Black));
  EXPECT_TRUE(blackAttacks(board, sq("d2")));
  EXPECT_FALSE(blackAttacks(board, sq("f1")));
}

// A lone piece of the type is returned without testing its move, as the knight on b1 for h1. With
// several, only one that can reach the square counts, and the lowest square wins: b4 is 25 and f4
// is 29, so b4 is chosen.
TEST(MoveRules, FindStartMovePlacesAScriptedReply) {
  const struct {
    const char* name;
    const char* pieces;
    const char* dest;
    int type;
    bool white;
    int expected;
  } cases[] = {
      {"two knights: the lower square wins", "Ka1 kh8 nb4 nf4", "d5", 2, false, sq("b4")},
      {"two knights, only the higher reaches", "Ka1 kh8 nb1 nf4", "d5", 2, false, sq("f4")},
      {"single candidate is returned untested", "Ka1 kh8 nb1", "h1", 2, false, sq("b1")},
      {"no piece of the type", "Ka1 kh8 nb1", "d2", 3, false, kNoSquare},
      {"none of two can reach", "Ka1 kh8 ra7 rb6", "c5", 4, false, kNoSquare},
      {"a capture with two rooks finds the capturing one", "Ka1 kh8 ra8 rh6 Qh5", "h5", 4, false,
       sq("h6")},
      {"a pinned rook is passed over for a free one", "Ka1 ke8 re7 rh4 Re1", "e4", 4, false,
       sq("h4")},
      {"a promotion with two pawns", "Ka8 kh8 pb2 pg2", "g1", 1, false, sq("g2")},
      {"white pieces for a white search", "Ka1 kh8 Nb1 Nf3 nd2", "d2", 2, true, sq("b1")},
      {"destination off the board", "Ka1 kh8 nb1", "d2", 2, false, kNoSquare},
  };
  for (const auto& c : cases) {
    merlon::Board engineBoard;
    // The side to move must be the side whose piece is searched for, so it follows the row's white
    // flag.
    ASSERT_TRUE(
        loadEngineBoard(boardOf(c.pieces), c.white ? merlon::White : merlon::Black, engineBoard))
        << c.name;
    // The row is recognised by its name, so renaming it means changing this line too. 64 is one
    // past h8 (63). The lone knight would otherwise be returned untested, so the result shows that
    // the range check takes precedence.
    const int dest = std::string(c.name) == "destination off the board" ? 64 : sq(c.dest);
    EXPECT_EQ(findStartMove(engineBoard, dest, c.type, c.white), c.expected) << c.name;
  }
}

TEST(MoveRules, CheckLastMoveComparesDestinationAndTypeOnly) {
  const MoveWord expected = moveFromToken("Dh5");
  const struct {
    int dest, type;
    // 39 is h5 (7 + 4 * 8), 38 is g5 and 47 is h6, so the rows miss by type, by file and by rank
    // in turn.
    bool match;
  } cases[] = {{39, 5, true}, {39, 4, false}, {38, 5, false}, {47, 5, false}};
  for (const auto& c : cases)
    EXPECT_EQ(checkLastMove(expected, c.dest, c.type), c.match) << c.dest << " " << c.type;
  EXPECT_TRUE(checkLastMove(makeMoveWord(3, 39, 5), 39, 5)) << "the origin is not compared";
}

}  // namespace
}  // namespace tarnwick
