// LibraryTableTest.cpp: the compiled Classics: each entry proved again, identities unique, the
// grouping.
#include <gtest/gtest.h>

#include <set>

#include "puzzle/library/LibraryTable.h"
#include "puzzle/library/MateProof.h"
#include "puzzle/library/ProblemLibrary.h"
#include "puzzle/library/SolutionText.h"

namespace tarnwick {
namespace {

// Proves each compiled entry afresh and demands the same tree and the same FEN, character for
// character, so the table cannot drift from the rules of the proof. Two sets catch an id or a
// position that occurs twice. The second test loads the same entries as a library and checks their
// grouping by composer.
TEST(LibraryTable, EveryEntryIsProvedAgainToTheSameTree) {
  ASSERT_FALSE(libraryEntries().empty());
  std::set<std::string> ids, positions;
  for (const LibraryEntry& e : libraryEntries()) {
    // No key is passed, so the proof has to find the table's key by itself.
    const MateProof proof = proveMateInTwo(e.fen);
    ASSERT_EQ(proof.verdict, MateProof::Verdict::Accepted) << e.id << ": " << proof.reason;
    EXPECT_EQ(proof.tree.text(), e.tree) << e.id;
    EXPECT_EQ(proof.fen, e.fen) << e.id;
    EXPECT_TRUE(ids.insert(e.id).second) << e.id;
    EXPECT_TRUE(positions.insert(problemIdentity(e.fen)).second) << e.id;
    EXPECT_NE(std::string(e.composer), "") << e.id;
    SolutionTree tree;
    ASSERT_TRUE(SolutionTree::parse(e.tree, tree)) << e.id;
    // One line for the key, one for each defence and one for each try: 10 defences and 2 tries
    // make 13. Threats add no line.
    EXPECT_EQ(solutionLines(e.fen, tree).size(), 1 + tree.defences.size() + tree.tries.size())
        << e.id;
  }
}

TEST(LibraryTable, GroupsByComposerInNameOrderAndYearsAscending) {
  ProblemLibrary library;
  library.load();
  const std::vector<ComposerGroup> groups = ProblemLibrary::groupByComposer(library.classics());
  ASSERT_GT(groups.size(), 5U);
  std::size_t total = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) {
      // Strictly less, so a composer split over two groups fails too.
      EXPECT_LT(groups[i - 1].composer, groups[i].composer);
    }
    for (std::size_t j = 1; j < groups[i].problems.size(); ++j) {
      // Years compare as text, and an empty one sorts before any other; the check is skipped for
      // undated problems so that they may also follow dated ones.
      if (!groups[i].problems[j]->year.empty()) {
        EXPECT_LE(groups[i].problems[j - 1]->year, groups[i].problems[j]->year);
      }
    }
    for (const LibraryProblem* p : groups[i].problems) EXPECT_EQ(p->composer, groups[i].composer);
    total += groups[i].problems.size();
  }
  EXPECT_EQ(total, library.classics().size());
  const auto loyd = std::find_if(groups.begin(), groups.end(), [](const ComposerGroup& g) {
    return g.composer == "Loyd, Samuel";
  });
  ASSERT_NE(loyd, groups.end());
  EXPECT_GT(loyd->problems.size(), 100U);
  ASSERT_NE(library.find("kubbel-0001"), nullptr);
  EXPECT_EQ(library.find("kubbel-0001")->year, "1928");
  EXPECT_EQ(library.find("no-such-row"), nullptr);
}

}  // namespace
}  // namespace tarnwick
