// LibraryAttemptTest.cpp: free play judged against the tree: key and defence, mate, a wrong mate, a
// try refuted.
#include <gtest/gtest.h>

#include "engine/notation.h"
#include "play/library/LibraryAttempt.h"
#include "puzzle/library/MateProof.h"
#include "puzzle/library/MateSearch.h"

namespace tarnwick {
namespace {

// Baird 1899: 1.Ra1! threatens 2.Ra4#; the try 1.Qg3? fails to 1...gxf4!
constexpr const char* kBaird = "7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - - 0 1";

// Counts a1 as 0 and goes up eight per rank, so d1 is 3 and a4 is 24. Only the first two
// characters are read and nothing checks their range.
int sq(const char* name) {
  return (name[1] - '1') * 8 + (name[0] - 'a');
}

// Gives each test an attempt already started on a proven tree. The tree is a member because the
// proof it is copied from ends with SetUp. If an assertion fails in SetUp, the test body does not
// run.
class Attempt : public ::testing::Test {
 protected:
  void SetUp() override {
    const MateProof proof = proveMateInTwo(kBaird);
    ASSERT_EQ(proof.verdict, MateProof::Verdict::Accepted);
    tree = proof.tree;
    ASSERT_TRUE(attempt.start(proof.fen, tree));
  }
  SolutionTree tree;
  LibraryAttempt attempt;
};

TEST_F(Attempt, KeyThenEachDefenceItsMate) {
  // The third argument of play picks Black's reply by its index in tree.defences, so the loop
  // walks through each defence. Starting again clears the finished attempt of the round before.
  for (unsigned pick = 0; pick < tree.defences.size(); ++pick) {
    ASSERT_TRUE(attempt.start(kBaird, tree));
    const LibraryAttempt::Step key = attempt.play(sq("d1"), sq("a1"), pick);
    ASSERT_EQ(key.result, LibraryAttempt::Result::KeyPlayed);
    EXPECT_EQ(key.black, tree.defences[pick].black);
    const std::string mate = tree.defences[pick].mates.front();
    const LibraryAttempt::Step last =
        attempt.play(sq(mate.substr(0, 2).c_str()), sq(mate.substr(2, 2).c_str()), 0);
    EXPECT_EQ(last.result, LibraryAttempt::Result::Mate) << key.black << " " << mate;
    EXPECT_TRUE(attempt.isSolved());
    // Looks at the final position itself, so the Mate result is not the only evidence.
    merlon::Board end = attempt.board();
    EXPECT_TRUE(isMated(end));
    EXPECT_EQ(attempt.play(sq("a1"), sq("a2"), 0).result, LibraryAttempt::Result::Illegal)
        << "over";
  }
}

TEST_F(Attempt, ASecondMoveThatDoesNotMateLoses) {
  // 1.Ra1 gxf4 (the first defence is whatever the tree lists first; pick the one after gxf4).
  unsigned pick = 0;
  while (tree.defences[pick].black != "g5f4") ++pick;
  ASSERT_EQ(attempt.play(sq("d1"), sq("a1"), pick).result, LibraryAttempt::Result::KeyPlayed);
  const LibraryAttempt::Step threat = attempt.play(sq("a1"), sq("a4"), 0);  // parried by gxf4
  // The move is legal, so it counts: NoMate ends the attempt unsolved, whereas an Illegal move
  // leaves it as it was.
  EXPECT_EQ(threat.result, LibraryAttempt::Result::NoMate);
  EXPECT_TRUE(attempt.isOver());
  EXPECT_FALSE(attempt.isSolved());
}

TEST_F(Attempt, ATryMeetsItsRefutationAndAnyOtherMoveOneThatLeavesNoMate) {
  const LibraryAttempt::Step tried = attempt.play(sq("h4"), sq("g3"), 0);
  EXPECT_EQ(tried.result, LibraryAttempt::Result::WrongFirst);
  EXPECT_EQ(tried.black, "g5f4") << "the try's refutation";
  EXPECT_TRUE(attempt.isOver());

  // The attempt above is over and would take no more moves, so it is started afresh.
  ASSERT_TRUE(attempt.start(kBaird, tree));
  const LibraryAttempt::Step other = attempt.play(sq("b6"), sq("a7"), 0);  // a king move, no try
  ASSERT_EQ(other.result, LibraryAttempt::Result::WrongFirst);
  ASSERT_FALSE(other.black.empty());
  // The tree names no reply to this move, so there is no fixed square to compare. Instead the
  // position after Black's reply is searched, and a count of zero mating moves shows that the
  // reply holds.
  merlon::Board after = attempt.board();
  SearchStats stats;
  merlon::Move mates[merlon::MaxMoves];
  EXPECT_EQ(matingMoves(after, mates, stats), 0) << "Black's reply leaves White no mate";
}

TEST_F(Attempt, IllegalMovesAndTargets) {
  EXPECT_EQ(attempt.play(sq("d1"), sq("e2"), 0).result, LibraryAttempt::Result::Illegal);
  EXPECT_EQ(attempt.play(sq("e5"), sq("f6"), 0).result, LibraryAttempt::Result::Illegal)
      << "a Black piece";
  // Neither refused move was counted, so White is still to make the first move.
  EXPECT_EQ(attempt.whiteMovesPlayed(), 0);
  const std::vector<int> rook = attempt.targets(sq("d1"));
  EXPECT_NE(std::find(rook.begin(), rook.end(), sq("a1")), rook.end());
  EXPECT_EQ(std::find(rook.begin(), rook.end(), sq("d2")), rook.end()) << "own knight there";
  EXPECT_TRUE(attempt.targets(sq("e5")).empty());
  // Uses a temporary attempt, which leaves the fixture's own one untouched.
  EXPECT_FALSE(LibraryAttempt().start("not a position", tree));
}

}  // namespace
}  // namespace tarnwick
