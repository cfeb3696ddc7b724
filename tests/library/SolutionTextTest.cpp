// SolutionTextTest.cpp: the solution in standard notation, line by line, and the moves that replay
// each line.
#include <gtest/gtest.h>

#include "puzzle/library/MateProof.h"
#include "puzzle/library/SolutionText.h"

namespace tarnwick {
namespace {

// Proves two problems with proveMateInTwo and hands the resulting position and tree to
// solutionLines, whose lines are then compared as text. The verdict is asserted first because the
// later checks need the tree of an accepted proof. The last case pairs trees with positions they
// do not fit and expects an empty list.
constexpr const char* kBaird = "7B/8/1K6/4bPp1/3k1NpQ/4p3/1P1N1P1p/3R4 w - - 0 1";

// Keeps the order of the lines, so a test can look for a text without relying on its index.
std::vector<std::string> texts(const std::vector<SolutionLine>& lines, SolutionLine::Kind kind) {
  std::vector<std::string> out;
  for (const SolutionLine& l : lines)
    if (l.kind == kind) out.push_back(l.text);
  return out;
}

TEST(SolutionText, KeyWithThreatThenEveryDefenceThenTries) {
  const MateProof proof = proveMateInTwo(kBaird);
  ASSERT_EQ(proof.verdict, MateProof::Verdict::Accepted);
  const std::vector<SolutionLine> lines = solutionLines(proof.fen, proof.tree);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].kind, SolutionLine::Kind::Key);
  EXPECT_EQ(lines[0].text, "1.Ra1! (2.Ra4#)");
  EXPECT_EQ(lines[0].moves, std::vector<std::string>{"d1a1"});
  const std::vector<std::string> variations = texts(lines, SolutionLine::Kind::Variation);
  EXPECT_EQ(variations.size(), proof.tree.defences.size());
  for (const char* line : {"1...gxf4 2.Qd8#", "1...Bf6 2.Bxf6#", "1...Bxh8 2.Qxh8#",
                           "1...exf2 2.Qxf2#", "1...h1=Q 2.Ra4#"})
    EXPECT_NE(std::find(variations.begin(), variations.end(), line), variations.end()) << line;
  const std::vector<std::string> tries = texts(lines, SolutionLine::Kind::Try);
  EXPECT_NE(std::find(tries.begin(), tries.end(), "1.Qg3? gxf4!"), tries.end());
  for (const SolutionLine& l : lines) {
    if (l.kind == SolutionLine::Kind::Variation) {
      // The moves run from the starting position: key, defence, mate. For "1...gxf4 2.Qd8#" that
      // is d1a1, g5f4, h4d8.
      EXPECT_EQ(l.moves.size(), 3U) << l.text;
    }
  }
}

TEST(SolutionText, ZugzwangDualsAndTheMateSign) {
  // Loyd 1897: 1.Qh7! waits; several defences allow more than one mate.
  const MateProof proof = proveMateInTwo("3R3B/Q7/5nK1/3n4/3NkNR1/2p2p2/2P2P2/8 w - - 0 1", "a7h7");
  ASSERT_EQ(proof.verdict, MateProof::Verdict::Accepted) << proof.reason;
  const std::vector<SolutionLine> lines = solutionLines(proof.fen, proof.tree);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].text, "1.Qh7! (zugzwang)");
  bool dual = false;
  // Alternative mates to one defence share a line, separated by " / ".
  for (const SolutionLine& l : lines) dual = dual || l.text.find(" / ") != std::string::npos;
  EXPECT_TRUE(dual);
  // A trailing "+" becomes "#", while a text that already ends in "#" stays as it is.
  EXPECT_EQ(withMateSign("d4+"), "d4#");
  EXPECT_EQ(withMateSign("Qxf7#"), "Qxf7#");
  EXPECT_EQ(sanOf(kBaird, "d1a1"), "Ra1");
  EXPECT_EQ(sanOf(kBaird, "d1d9"), "");
}

TEST(SolutionText, NothingForATreeThatDoesNotFitThePosition) {
  SolutionTree tree;
  // The text is well formed, so it parses; but a1 is empty in kBaird, so the key cannot be played
  // there.
  ASSERT_TRUE(SolutionTree::parse("a1a2;;b1b2:c1c2;", tree));
  EXPECT_TRUE(solutionLines(kBaird, tree).empty());
  EXPECT_TRUE(solutionLines("not a fen", tree).empty());
}

}  // namespace
}  // namespace tarnwick
