// LibraryScriptTest.cpp: the program itself, headless, driven by --script: a Loyd and a Kubbel
// problem solved through the board, an imported problem solved from My problems, and day 2's
// solution stepped through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/board.h"
#include "engine/boardio.h"
#include "engine/notation.h"
#include "platform/SqliteSettingsStore.h"
#include "puzzle/library/MateProof.h"
#include "puzzle/library/ProblemLibrary.h"
#include "puzzle/library/SolutionText.h"
#include "puzzle/library/SolutionTree.h"
#include "tests/ProgramRun.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

using testing::ProgramRun;

// Runs the program as a separate process and judges it from outside, by its exit code, its output,
// the screenshots it writes and the values it leaves in settings.db. A test puts together script
// text, often with moves taken from a problem's solution tree, and sends it through script() and
// program(). The store is read once the process has ended. One temporary folder per test holds the
// script, the save folder and the files to import, so state carries over between runs of one test
// but not between tests.
class LibraryScript : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter separates the tests of one process and the process id separates processes, so
    // tests running in parallel do not share a save folder.
    static std::atomic<int> counter{0};
    folder = fs::temp_directory_path() / ("tarnwick-library-script-" + std::to_string(::getpid()) +
                                          "-" + std::to_string(counter++));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Uses the same save folder on each call, so what one run stores is there for the next run in
  // the same test.
  ProgramRun program(const std::string& arguments) {
    return testing::runProgram(folder / "save", arguments);
  }
  // Overwrites script.txt on each call. The temporary stream closes at the end of its statement,
  // so the text is complete on disk before the program starts, and the quotes keep a path with
  // spaces in one argument.
  ProgramRun script(const std::string& text) {
    const fs::path file = folder / "script.txt";
    std::ofstream(file) << text;
    return program("--script '" + file.string() + "'");
  }
  // A store that cannot be opened reads as false, just like a key that was never set. Tests that
  // expect true therefore also prove that the store exists.
  bool storedBool(const std::string& key) {
    auto store =
        std::move(platform::openSqliteSettingsStore(folder / "save" / "settings.db").store);
    return store != nullptr && store->getBool(key, false);
  }

  fs::path folder;
};

// Turns a coordinate move into two taps: "e2e4" taps e2, waits, then taps e4. Only the first four
// characters are used, so a promotion letter would be dropped.
std::string squares(const std::string& move) {
  return "tap-square " + move.substr(0, 2) + "\nwait 0.1\ntap-square " + move.substr(2, 2) +
         "\nwait 0.4\n";
}

// The first problem the list shows for a composer, and the script that solves it: the key,
// then the mate after the defence Black plays first (the tree's first).
struct Solving {
  // Empty when the composer has no group or the tree does not parse, so callers check it before
  // building a script.
  std::string id;
  std::string moves;
};
// Walks the composer groups in the library's order and takes the first problem of the matching
// one. The library is local and p points to one of its problems, so the id is copied into a string
// before returning.
Solving firstOf(const std::string& composer) {
  ProblemLibrary library;
  library.load();
  for (const ComposerGroup& g : ProblemLibrary::groupByComposer(library.classics())) {
    if (g.composer != composer) continue;
    const LibraryProblem* p = g.problems.front();
    SolutionTree tree;
    if (!SolutionTree::parse(p->tree, tree)) break;
    return {std::string(p->id), squares(tree.key) + squares(tree.defences.front().mates.front())};
  }
  return {};
}

TEST_F(LibraryScript, SolveALoydAndAKubbelThroughTheBoard) {
  // The names are compared exactly with the library's own, the Cyrillic one included. The group
  // buttons in the script have separate short names, so a change to one does not carry over to the
  // other.
  const Solving loyd = firstOf("Loyd, Samuel");
  const Solving kubbel = firstOf("Куббель, Леонид Иванович");
  ASSERT_FALSE(loyd.id.empty());
  ASSERT_FALSE(kubbel.id.empty());
  const fs::path shot = folder / "solved.png";
  // Both problems are solved in one run: a single "back" leaves the first board for the list,
  // where the second group is opened. After the second, the solution is shown and stepped through,
  // which must not undo the solved mark checked below.
  const ProgramRun run = script(
      "wait 1\ntap-button-if STRING_OK_BTN_LABEL\n"
      "tap-button STRING_CLASSICS\nwait 0.6\n"
      "tap-button group-loyd\nwait 0.3\n"
      "tap-button " +
      loyd.id + "\nwait 0.6\n" + loyd.moves + "screenshot " + shot.string() +
      "\n"
      "back\nwait 0.6\n"
      "tap-button group-kubbel\nwait 0.3\n"
      "tap-button " +
      kubbel.id + "\nwait 0.6\n" + kubbel.moves +
      "tap-button STRING_SHOW_SOLUTION\nwait 0.4\n"
      "tap-button line-2\ntap-button STRING_STEP_FORWARD\ntap-button STRING_STEP_FORWARD\n"
      "back\nwait 0.3\nback\nwait 0.6\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_TRUE(storedBool(ProblemLibrary::solvedKey(loyd.id))) << run.output;
  EXPECT_TRUE(storedBool(ProblemLibrary::solvedKey(kubbel.id))) << run.output;
  EXPECT_FALSE(storedBool(ProblemLibrary::solvedKey("loyd-0002"))) << "only what was solved";
}

TEST_F(LibraryScript, AWrongKeyIsRefutedAndNothingIsStored) {
  const Solving loyd = firstOf("Loyd, Samuel");
  ASSERT_FALSE(loyd.id.empty());
  // The tree's first try: Black's refutation leaves no mate, the attempt is lost.
  ProblemLibrary library;
  library.load();
  SolutionTree tree;
  // The id came from the same library through firstOf, so find has a problem to return here.
  ASSERT_TRUE(SolutionTree::parse(library.find(loyd.id)->tree, tree));
  ASSERT_FALSE(tree.tries.empty());
  const ProgramRun run = script(
      "wait 1\ntap-button-if STRING_OK_BTN_LABEL\n"
      "tap-button STRING_CLASSICS\nwait 0.6\ntap-button group-loyd\nwait 0.3\n"
      "tap-button " +
      loyd.id + "\nwait 0.6\n" + squares(tree.tries.front().move) +
      "tap-button STRING_SHOW_SOLUTION\nwait 0.4\nback\nwait 0.3\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The script also opens the solution after the wrong move, so this covers both: neither a lost
  // attempt nor a look at the answer marks the problem as solved.
  EXPECT_FALSE(storedBool(ProblemLibrary::solvedKey(loyd.id)));
}

TEST_F(LibraryScript, ImportedProblemIsSolvedFromMyProblems) {
  // Baird 1899 mirrored: sound and in no collection.
  const std::string mirrored = "B7/8/6K1/1pPb4/QpN1k3/3p4/p1P1N1P1/4R3 w - - 0 1";
  // The proof gives the key and the mate to tap later, since an imported position brings no tree
  // that the test could read.
  const MateProof proof = proveMateInTwo(mirrored);
  ASSERT_EQ(proof.verdict, MateProof::Verdict::Accepted);
  // One sound problem, one position of bare kings without a mate and one line that is no position:
  // hence "1 accepted, 2 rejected" below.
  std::ofstream(folder / "mine.fen") << mirrored << "\n8/8/8/8/8/8/8/K6k w - - 0 1\nbroken\n";
  // Importing and solving are two separate processes, so the problem must survive in the save
  // folder to be found as my-1 in the second.
  const ProgramRun imported = program("--import '" + (folder / "mine.fen").string() + "'");
  ASSERT_EQ(imported.exitCode, 0) << imported.output;
  EXPECT_NE(imported.output.find("1 accepted, 2 rejected"), std::string::npos) << imported.output;
  const ProgramRun run = script(
      "wait 1\ntap-button-if STRING_OK_BTN_LABEL\n"
      "tap-button STRING_CLASSICS\nwait 0.6\n"
      "tap-button STRING_MY_PROBLEMS\nwait 0.3\n"
      "tap-button group-mine\nwait 0.3\n"
      "tap-button my-1\nwait 0.6\n" +
      squares(proof.tree.key) + squares(proof.tree.defences.front().mates.front()) + "quit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(storedBool(ProblemLibrary::solvedKey("my-1"))) << run.output;
}

TEST_F(LibraryScript, InGameImportOfAMixedFileListsEveryOutcome) {
  // The folder and its file are made before the program starts, because the import button in the
  // script is given no path.
  fs::create_directories(folder / "save" / "import");
  std::ofstream(folder / "save" / "import" / "mixed.fen")
      << "B7/8/6K1/1pPb4/QpN1k3/3p4/p1P1N1P1/4R3 w - - 0 1\n"     // sound, new
      << "8/5p2/3p1Q1K/B7/2B4N/3rk1N1/2b2p2/1R2nr2 w - - 0 1\n"   // cooked (Loyd)
      << "8/8/8/8/8/8/8/K6k w - - 0 1\n"                          // no mate
      << "8/8/8 w - - 0 1\n"                                      // broken
      << "3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w - - 0 1\n";  // a Classic
  const ProgramRun run = script(
      "wait 1\ntap-button-if STRING_OK_BTN_LABEL\n"
      "tap-button STRING_CLASSICS\nwait 0.6\n"
      "tap-button STRING_MY_PROBLEMS\nwait 0.3\n"
      "tap-button STRING_IMPORT\nwait 0.1\nwait-idle\nwait 0.2\n"
      "tap-button group-mine\nwait 0.3\n"
      "tap-button my-1\nwait 0.6\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* line :
       {"mixed.fen, line 2: rejected: cook: ", "mixed.fen, line 3: rejected: no mate in two",
        "mixed.fen, line 4: rejected: not a position"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  auto store = std::move(platform::openSqliteSettingsStore(folder / "save" / "settings.db").store);
  ASSERT_NE(store, nullptr);
  const std::string mine = store->getString("MyProblems", "");
  EXPECT_EQ(std::count(mine.begin(), mine.end(), '\n'), 1) << mine;
  // rfind with position 0 tests for a prefix. The tab ends the position field, so the stored FEN
  // must match in full, clocks included.
  EXPECT_EQ(mine.rfind("B7/8/6K1/1pPb4/QpN1k3/3p4/p1P1N1P1/4R3 w - - 0 1\t", 0), 0U) << mine;
}

TEST_F(LibraryScript, DayOneSolvedWithKeysOnly) {
  // Tab and Enter close the rules; the key is typed; the mate is the cursor's: from e2 left and
  // up to the bishop on d3, Enter, then right three and up three to g6, Enter.
  std::ofstream(folder / "keys.txt")
      << "wait 1\nkey tab\nkey enter\nwait 0.5\ntype Qh5\nwait 2.5\n"
         "key left\nkey up\nkey enter\n"
         "key right\nkey right\nkey right\nkey up\nkey up\nkey up\nkey enter\n"
         "wait 3\nquit\n";
  const ProgramRun keys = program("--day 1 --script '" + (folder / "keys.txt").string() + "'");
  ASSERT_EQ(keys.exitCode, 0) << keys.output;
  auto store = std::move(platform::openSqliteSettingsStore(folder / "save" / "settings.db").store);
  ASSERT_NE(store, nullptr);
  // The default of -1 tells a missing entry from a stored state; 2 is the solved state.
  EXPECT_EQ(store->getInt("StateOfPuzzleNr1", -1), 2) << "solved";
  std::ofstream(folder / "bad.txt") << "key nosuch\n";
  // An unknown key name must stop the program with exit code 2, so a misspelt script cannot pass
  // for a good one.
  EXPECT_EQ(program("--script '" + (folder / "bad.txt").string() + "'").exitCode, 2);
}

// The tree stores coordinate moves but the program is to be given typed notation, so both moves
// are converted first. sanOf needs the position in which the move is played: the key is converted
// from the starting position, the mate only after the key and Black's first defence have been
// played on the board.
TEST_F(LibraryScript, LibraryProblemSolvedByTypedMoves) {
  const Solving loyd = firstOf("Loyd, Samuel");
  ProblemLibrary library;
  library.load();
  SolutionTree tree;
  ASSERT_TRUE(SolutionTree::parse(library.find(loyd.id)->tree, tree));
  const LibraryProblem* p = library.find(loyd.id);
  const std::string key = sanOf(p->fen, tree.key);
  merlon::Board board;
  ASSERT_TRUE(merlon::BoardIO::readFEN(board, std::string(p->fen)));
  // The order matters, because each move is read for the side to move and doMove hands the turn to
  // the other side.
  for (const std::string& m : {tree.key, tree.defences.front().black})
    board.doMove(merlon::Notation::value(board, board.sideToMove, merlon::Notation::UCI_IN, m));
  std::ostringstream afterDefence;
  merlon::BoardIO::writeFEN(board, afterDefence, true);
  const std::string mate = sanOf(afterDefence.str(), tree.defences.front().mates.front());
  // Strips the check and mate signs from the end, so "Qxf7#" is typed as "Qxf7". The run thus also
  // shows that moves are accepted without them.
  auto bare = [](std::string s) {
    while (!s.empty() && (s.back() == '+' || s.back() == '#')) s.pop_back();
    return s;
  };
  const ProgramRun run = script(
      "wait 1\ntap-button-if STRING_OK_BTN_LABEL\n"
      "tap-button STRING_CLASSICS\nwait 0.6\ntap-button group-loyd\nwait 0.3\n"
      "tap-button " +
      loyd.id +
      "\nwait 0.6\n"
      "type " +
      bare(key) + "\nwait 0.5\ntype " + bare(mate) + "\nwait 0.5\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(storedBool(ProblemLibrary::solvedKey(loyd.id))) << key << " " << mate << "\n"
                                                              << run.output;
}

// Steps three moves into one line, then opens another, goes two forward and one back, so the
// screenshot is taken in the middle of the second line.
TEST_F(LibraryScript, DayTwoSolutionStepsThroughTwoVariations) {
  const fs::path shot = folder / "day2-solution.png";
  // Puzzle mode (the menu's default): a wrong first move stands, the engine answers, and after
  // White's second move the failure pop-up offers the solution.
  const ProgramRun run = script(
      "wait 1\ntap-button-if STRING_OK_BTN_LABEL\n"
      "tap-button STRING_LEVEL_SELECT\nwait 1\n"
      "tap-button day2\nwait 1.5\n"
      "tap-button-if STRING_OK_BTN_LABEL\nwait 0.3\n"
      "tap-square c2\nwait 0.1\ntap-square d1\nwait 2\n"
      "tap-square b1\nwait 0.1\ntap-square c2\nwait 3\n"
      "tap-button STRING_SHOW_SOLUTION\nwait 0.5\n"
      "tap-button line-2\ntap-button STRING_STEP_FORWARD\ntap-button STRING_STEP_FORWARD\n"
      "tap-button STRING_STEP_FORWARD\n"
      "tap-button line-3\ntap-button STRING_STEP_FORWARD\ntap-button STRING_STEP_FORWARD\n"
      "tap-button STRING_STEP_BACK\n"
      "screenshot " +
      shot.string() +
      "\n"
      "back\nwait 0.5\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Only the file's existence is checked; the picture is not compared with anything.
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
}  // namespace tarnwick
