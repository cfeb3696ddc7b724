// MateProofTest.cpp: each verdict of the mate-in-two proof on a position that earns it, and the
// tree of a sound one.
#include <gtest/gtest.h>

#include "puzzle/library/MateProof.h"

namespace tarnwick {
namespace {

// Sends positions through the mate-in-two proof and checks the verdict, the reason, the position
// it keeps and the solution tree. Each row of the table is one position with its expected verdict,
// run by the first test. The later tests stay with the Baird position and look closer: at the
// moves in its tree, at the FEN fields that are dropped, and at the tree's text form, written and
// parsed back.
struct VerdictCase {
  const char* what;
  const char* fen;
  // From and to squares, such as d1a1; empty when no key is stated.
  const char* statedKey;
  MateProof::Verdict verdict;
  const char* reason;  // the start of the reason
};

// Two rows rest on the game's own rules. Without castling, e1g1 is no move, so the proof's key Re2
// differs from the stated one. In the en passant row White plays d2 to d4 beside a black pawn on
// c4; chess would allow the capture on d3, the game does not, so d4 is mate at once.
const VerdictCase kVerdicts[] = {
    {"Baird 1899, a threat and ten defences", "7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - - 0 1",
     "d1a1", MateProof::Verdict::Accepted, ""},
    {"no stated key: the proof alone decides", "7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - - 0 1",
     "", MateProof::Verdict::Accepted, ""},
    {"Loyd, cooked by a check", "8/5p2/3p1Q1K/B7/2B4N/3rk1N1/2b2p2/1R2nr2 w - - 0 1", "g3e2",
     MateProof::Verdict::Cooked, "cook: also Rxe1+"},
    {"the source's castling key is no move in the game",
     "nb6/Ppp2ppp/brp5/prP5/1p1P4/1P2PPPP/B6R/2k1K2R w - - 0 1", "e1g1",
     MateProof::Verdict::WrongKey, "stated key is not the key: the key is Re2"},
    {"a check the game cannot answer en passant mates at once",
     "8/1pN1p3/4Q3/2k3p1/2p3Rb/1P4p1/1n1PK1B1/1N2B3 w - - 0 1", "e2f1",
     MateProof::Verdict::MateInOne, "mate in one: d4#"},
    {"kings alone", "8/8/8/8/8/8/8/K6k w - - 0 1", "", MateProof::Verdict::NoMate,
     "no mate in two"},
    {"the start position, castling rights dropped",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", MateProof::Verdict::NoMate,
     "no mate in two"},
    {"Black to move", "7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 b - - 0 1", "",
     MateProof::Verdict::IllegalPosition, "illegal position: Black to move"},
    {"Black in check on the e-file", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "",
     MateProof::Verdict::IllegalPosition, "illegal position: Black in check"},
    {"no Black king", "8/8/8/8/8/8/8/K7 w - - 0 1", "", MateProof::Verdict::IllegalPosition,
     "illegal position"},
    {"a pawn on the last rank", "P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "",
     MateProof::Verdict::Unreadable, ""},
    {"not a placement", "hello w - - 0 1", "", MateProof::Verdict::Unreadable, ""},
    {"empty", "", "", MateProof::Verdict::Unreadable, ""},
};

TEST(MateProof, GivesEachVerdictItsReason) {
  for (const VerdictCase& c : kVerdicts) {
    const MateProof proof = proveMateInTwo(c.fen, c.statedKey);
    EXPECT_EQ(proof.verdict, c.verdict) << c.what << ": " << proof.reason;
    // Searching from position 0 only makes this a prefix test. An empty expected reason matches
    // anything, which is why accepted rows are checked again below, while some unreadable rows
    // leave the wording open.
    EXPECT_EQ(proof.reason.rfind(c.reason, 0), 0U) << c.what << ": " << proof.reason;
    if (c.verdict == MateProof::Verdict::Accepted) {
      EXPECT_TRUE(proof.reason.empty());
    } else {
      // A refused position hands out no key, even where the proof found one, as with a cook or a
      // wrong stated key.
      EXPECT_TRUE(proof.tree.key.empty()) << c.what;
    }
  }
}

// Baird 1899 as its source solves it: 1.Ra1! (2.Ra4#) 1...gxf4 2.Qd8# 1...Bf6 2.Bxf6#
// 1...Bxh8 2.Qxh8# 1...exf2 2.Qxf2#, with the try 1.Qg3? refuted by 1...gxf4!
TEST(MateProof, TreeHoldsTheThreatEveryDefenceWithItsMatesAndTheTries) {
  const MateProof proof =
      proveMateInTwo("7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - - 0 1", "d1a1");
  ASSERT_EQ(proof.verdict, MateProof::Verdict::Accepted);
  const SolutionTree& tree = proof.tree;
  EXPECT_EQ(tree.key, "d1a1");
  EXPECT_EQ(tree.threats, std::vector<std::string>{"a1a4"});
  EXPECT_EQ(tree.defences.size(), 10U);
  EXPECT_TRUE(tree.mates("g5f4", "h4d8"));
  EXPECT_TRUE(tree.mates("e5f6", "h8f6"));
  EXPECT_TRUE(tree.mates("e5h8", "h4h8"));
  EXPECT_TRUE(tree.mates("e3f2", "h4f2"));
  // The fifth letter is the promotion piece. This promotion does not stop the threat, so the
  // threat move is itself the mating answer.
  EXPECT_TRUE(tree.mates("h2h1q", "a1a4")) << "Black's pawn promotes to a queen only";
  EXPECT_EQ(tree.defenceFor("h2h1n"), nullptr);
  EXPECT_FALSE(tree.mates("g5f4", "a1a4")) << "the threat is parried by that defence";
  for (const Defence& d : tree.defences) EXPECT_FALSE(d.mates.empty()) << d.black;
  bool qg3 = false;
  // Other tries may be listed as well, in whatever order, so the loop looks for this one among
  // them.
  for (const Try& t : tree.tries) qg3 = qg3 || (t.move == "h4g3" && t.refutation == "g5f4");
  EXPECT_TRUE(qg3) << tree.text();
  EXPECT_EQ(proof.fen, "7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - - 0 1");
}

TEST(MateProof, DropsCastlingAndEnPassantFromThePositionItKeeps) {
  const MateProof proof = proveMateInTwo("7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - g6 0 1");
  ASSERT_EQ(proof.verdict, MateProof::Verdict::Accepted) << proof.reason;
  EXPECT_EQ(proof.fen, "7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - - 0 1");
  // The identity is the placement and the side to move. Castling rights, en passant square and
  // move counters do not count, so copies that differ only there are the same problem.
  EXPECT_EQ(problemIdentity(proof.fen), "7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w");
  EXPECT_EQ(problemIdentity("7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w KQ - 3 9"),
            problemIdentity(proof.fen));
}

TEST(SolutionTreeText, RoundTripsAndRefusesDamagedText) {
  const MateProof proof = proveMateInTwo("7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - - 0 1");
  ASSERT_EQ(proof.verdict, MateProof::Verdict::Accepted);
  SolutionTree back;
  ASSERT_TRUE(SolutionTree::parse(proof.tree.text(), back));
  EXPECT_EQ(back.text(), proof.tree.text());
  // The fields are key, threats, defences with their mates, and tries, parted by semicolons. Here
  // e1e2 is the key, d1d2 is answered by a1a2, and the other two are empty. The tree parsed before
  // had a threat, so parse() must replace old contents, not add to them.
  ASSERT_TRUE(SolutionTree::parse("e1e2;;d1d2:a1a2;", back));
  EXPECT_TRUE(back.threats.empty());
  EXPECT_TRUE(back.tries.empty());
  // Refused in turn: too few fields (twice), no defence, a defence without a mate, a square off
  // the board, a try that is no move, a promotion to k, an empty mate list, and a field too many.
  for (const char* bad :
       {"", "e1e2", "e1e2;;;", "e1e2;;d1d2;", "e1e9;;d1d2:a1a2;", "e1e2;;d1d2:a1a2;x",
        "e7e8k;;a1a2:b1b2;", "e1e2;;d1d2:;", "e1e2;;d1d2:a1a2;;"})
    EXPECT_FALSE(SolutionTree::parse(bad, back)) << bad;
}

}  // namespace
}  // namespace tarnwick
