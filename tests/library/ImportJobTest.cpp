// ImportJobTest.cpp: an import of a mixed file on a real SQLite store: outcomes, what is stored,
// duplicates, flags.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/SqliteSettingsStore.h"
#include "puzzle/library/ImportJob.h"
#include "puzzle/library/MateProof.h"
#include "puzzle/library/ProblemLibrary.h"

namespace tarnwick {
namespace {

// Baird 1899 mirrored left to right: sound, and no problem of the library.
constexpr const char* kMirrored = "B7/8/6K1/1pPb4/QpN1k3/3p4/p1P1N1P1/4R3 w - - 0 1";

// Feeds problem texts through an import into a real settings database and checks what each
// position is told and what remains stored. The fixture gives each test a database in a folder of
// its own and installs it as the program's settings, which the library then loads from. import()
// loads a fresh library on each call, so a second import sees what the first one committed. The
// last two tests need no database: one covers the stored text form, the other a cancelled job.
class ImportStore : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart, the counter keeps apart the tests within one
    // process.
    folder = std::filesystem::temp_directory_path() /
             ("tarnwick-import-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    platform::installSettings(platform::openSqliteSettingsStore(folder / "settings.db").store);
  }
  void TearDown() override {
    // The memory store goes in before the folder is removed, so the installed settings do not
    // refer to a database whose file is gone.
    platform::installSettings(platform::makeMemorySettingsStore());
    std::filesystem::remove_all(folder);
  }

  // Runs a whole import as the game and the command do, against the stored library.
  std::vector<ImportOutcome> import(const std::string& text) {
    ProblemLibrary library;
    library.load();
    // Maps a position's identity to the id that a duplicate is reported under. emplace() keeps the
    // first entry, so a position in both lists would be named by its Classics id.
    std::unordered_map<std::string, std::string> known;
    for (const auto* list : {&library.classics(), &library.mine()})
      for (const LibraryProblem& p : *list)
        known.emplace(problemIdentity(p.fen), std::string(p.id));
    ImportJob job(readProblemText(text), std::move(known));
    job.start();
    job.wait();
    EXPECT_TRUE(job.finished());
    EXPECT_EQ(job.done(), job.total());
    // Commit comes after wait(), once every position has its outcome.
    job.commit();
    return job.outcomes();
  }

  std::filesystem::path folder;
};

TEST_F(ImportStore, MixedFileStoresOnlyTheSoundNewProblems) {
  const std::string file =
      std::string("[White \"Mirror\"]\n[Date \"2026.12.26\"]\n[Event \"Test\"]\n[FEN \"") +
      kMirrored +
      "\"]\n*\n"
      "[FEN \"8/5p2/3p1Q1K/B7/2B4N/3rk1N1/2b2p2/1R2nr2 w - - 0 1\"]\n*\n"
      "[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n*\n"
      "[FEN \"8/8/8/8/8/K6k w - - 0 1\"]\n*\n"
      "[FEN \"3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w - - 0 1\"]\n*\n"
      "[FEN \"" +
      kMirrored + "\"]\n*\n";
  const std::vector<ImportOutcome> out = import(file);
  ASSERT_EQ(out.size(), 6U);
  EXPECT_EQ(outcomeLine(out[0]), "line 1: accepted");
  // No key is stated here, so the reason names two keys; with a stated key it names only the other
  // one.
  EXPECT_EQ(outcomeLine(out[1]), "line 6: rejected: cook: Rxe1+, also Ne2");
  EXPECT_EQ(outcomeLine(out[2]), "line 8: rejected: no mate in two");
  EXPECT_EQ(outcomeLine(out[3]),
            "line 10: rejected: not a position: the placement needs eight ranks");
  EXPECT_EQ(outcomeLine(out[4]), "line 12: duplicate of baird-0001");
  // The first copy has no id yet while the job runs, so the repeat is reported by line number.
  EXPECT_EQ(outcomeLine(out[5]), "line 14: duplicate of line 1");

  ProblemLibrary library;
  library.load();
  ASSERT_EQ(library.mine().size(), 1U);
  const LibraryProblem& mine = library.mine()[0];
  EXPECT_EQ(mine.id, "my-1");
  EXPECT_EQ(mine.composer, "Mirror");
  // Only the year is kept of the date 2026.12.26.
  EXPECT_EQ(mine.year, "2026");
  EXPECT_EQ(mine.source, "Test");
  EXPECT_EQ(mine.fen, kMirrored);
  EXPECT_EQ(mine.tree, proveMateInTwo(kMirrored).tree.text());
  EXPECT_EQ(library.findByPosition(problemIdentity(kMirrored)), &mine);

  // The same file again: everything sound is now known.
  const std::vector<ImportOutcome> again = import(file);
  EXPECT_EQ(outcomeLine(again[0]), "line 1: duplicate of my-1");
  library.load();
  EXPECT_EQ(library.mine().size(), 1U);
}

TEST_F(ImportStore, BadInputChangesNothingStored) {
  const std::vector<ImportOutcome> out = import("not a position\n8/8/8/8/8/8/8/K6k w - -\n");
  ASSERT_EQ(out.size(), 2U);
  for (const ImportOutcome& o : out) EXPECT_EQ(o.kind, ImportOutcome::Kind::Rejected);
  // With nothing accepted, commit() must not even write an empty list under the key.
  EXPECT_FALSE(platform::settings().contains(myproblems::kKey));
}

TEST_F(ImportStore, SolvedFlagsAreStoredPerProblem) {
  EXPECT_FALSE(ProblemLibrary::isSolved("loyd-0001"));
  ProblemLibrary::setSolved("loyd-0001");
  EXPECT_TRUE(ProblemLibrary::isSolved("loyd-0001"));
  EXPECT_FALSE(ProblemLibrary::isSolved("loyd-0002"));
  // Pins the stored name, prefix plus problem id: with another prefix, flags saved earlier would
  // no longer be found.
  EXPECT_TRUE(platform::settings().getBool("LibrarySolved_loyd-0001", false));
}

TEST(MyProblemsText, DecodesWhatItEncodesAndSkipsDamagedLines) {
  const std::vector<StoredProblem> problems = {{kMirrored, "A\tB", "", "line\nbreak", "d1a1;;;"},
                                               {"x", "", "", "", ""}};
  const std::vector<StoredProblem> back =
      myproblems::decode(myproblems::encode(problems) + "half a line\n\n");
  ASSERT_EQ(back.size(), 2U);
  // Tabs and line breaks inside a field come back as spaces, so they cannot split a record.
  EXPECT_EQ(back[0].composer, "A B");
  EXPECT_EQ(back[0].source, "line break");
  // The tree is carried as plain text and not checked here: this one names no defence, which
  // SolutionTree::parse refuses.
  EXPECT_EQ(back[0].tree, "d1a1;;;");
  EXPECT_EQ(back[1].fen, "x");
}

TEST(ImportJob, CancelledJobStopsAndCanBeDestroyed) {
  std::vector<ImportPosition> many(2000, ImportPosition{1, "", kMirrored, "", "", "", ""});
  ImportJob job(std::move(many), {});
  job.start();
  job.cancel();
  job.wait();
  EXPECT_TRUE(job.finished());
  // How far the job gets before the cancel depends on timing, so only the upper bound can be
  // checked; finished() does not mean that every position was done.
  EXPECT_LE(job.done(), job.total());
}

}  // namespace
}  // namespace tarnwick
