// match_play_test.cpp: a short real match of the engine against itself writes PGN that replays
// move by move under our own rules, with the results the summary counts; bad arguments and
// bad opening files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/boardio.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "tools/match/Match.h"
#include "tools/match/Openings.h"

namespace merlon::match {
namespace {

// Plays short matches between real processes and checks what they leave behind: the PGN, the
// summary's tally and what a fake engine heard. A match test writes its openings, and where needed
// its shell-script engines, into a temporary folder, has the arguments parsed into MatchOptions
// and passes those to runMatch. Tests that need the merlon binary look for it under
// TARNWICK_BUILD_DIR, or the current folder if that is unset, and are skipped when it is not
// there. The remaining tests cover refused arguments, refused openings and the openings file in
// the source tree.
std::string fromEnv(const char* name, const std::string& tail) {
  const char* dir = std::getenv(name);
  return std::string(dir ? dir : ".") + tail;
}

struct PgnGame {
  std::map<std::string, std::string> tags;
  // Holds whole lines while the file is being read and is rebuilt as single words afterwards. The
  // last word is the game's result.
  std::vector<std::string> tokens;  // movetext without comments
};

// A small PGN reader: tag pairs, then movetext up to the next tag section.
std::vector<PgnGame> readPgn(std::istream& in) {
  std::vector<PgnGame> games;
  std::string line;
  bool inMoves = false;
  while (std::getline(in, line)) {
    if (line.rfind("[", 0) == 0) {
      // Only a tag that follows movetext opens a new game; further tags in the same section belong
      // to the game already open.
      if (inMoves || games.empty()) games.emplace_back();
      inMoves = false;
      const size_t space = line.find(' ');
      const size_t q1 = line.find('"'), q2 = line.rfind('"');
      // For [White "one"] the name is what lies between the bracket and the first space, and the
      // value what lies between the first and the last quote.
      games.back().tags[line.substr(1, space - 1)] = line.substr(q1 + 1, q2 - q1 - 1);
      continue;
    }
    if (line.empty() || games.empty()) continue;
    inMoves = true;
    games.back().tokens.push_back(line);
  }
  for (auto& g : games) {
    std::string text;
    // Joining the lines with spaces keeps words apart at line ends and lets a comment in braces
    // run over several lines.
    for (const auto& l : g.tokens) text += l + " ";
    g.tokens.clear();
    std::string word;
    int depth = 0;
    // Text inside braces is dropped, so "e4 {+0.20/8} e5" gives the two words e4 and e5.
    for (const char c : text) {
      if (c == '{')
        ++depth;
      else if (c == '}')
        --depth;
      else if (depth == 0 && c != ' ')
        word += c;
      else if (depth == 0 && !word.empty())
        g.tokens.push_back(word), word.clear();
    }
    if (!word.empty()) g.tokens.push_back(word);
  }
  return games;
}

TEST(MatchPlay, ShortSelfMatchWritesPgnThatReplays) {
  const std::string engine = fromEnv("TARNWICK_BUILD_DIR", "/bin/merlon");
  if (!std::filesystem::exists(engine)) GTEST_SKIP() << "merlon binary not built: " << engine;
  const auto dir =
      std::filesystem::temp_directory_path() / ("match_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string openings = (dir / "openings.epd").string(),
                    pgnPath = (dir / "games.pgn").string();
  {
    // The two openings differ on purpose in form: the first carries its clocks as operations, the
    // second as plain fields. The second also has Black to move at move 60, so numbering such as
    // "60..." occurs in the PGN.
    std::ofstream epd(openings);
    epd << "# two openings\n"
        << "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - hmvc 2; fmvn 3; id \"Two "
           "knights\";\n"
        << "8/5k2/8/8/8/8/2K1R3/8 b - - 0 60 id \"Rook ending\";\n";
  }
  MatchOptions o;
  std::string error;
  ASSERT_TRUE(parseMatchOptions({"--engine",      "name=one",
                                 "cmd=" + engine, "option.Hash=4",
                                 "--engine",      "name=two",
                                 "cmd=" + engine, "option.Hash=4",
                                 "--each",        "option.OwnBook=false",
                                 "--openings",    openings,
                                 "--tc",          "0.6+0.03",
                                 "--concurrency", "2",
                                 "--pgn",         pgnPath,
                                 "--quiet",       "--resign",
                                 "900",           "3",
                                 "--maxplies",    "160",
                                 "--margin",      "500"},
                                o, error))
      << error;
  std::ostringstream out;
  const MatchSummary summary = runMatch(o, out);
  ASSERT_TRUE(summary.ok) << summary.error;
  // Two openings, each played with both colours, make four games.
  EXPECT_EQ(summary.played, 4);
  EXPECT_EQ(summary.engineFaults, 0) << out.str();
  EXPECT_NE(out.str().find("one vs two: +"), std::string::npos) << out.str();

  std::ifstream in(pgnPath);
  const std::vector<PgnGame> games = readPgn(in);
  ASSERT_EQ(games.size(), 4u);
  // Counts the games for each pair of White player and opening. Four different pairs in four games
  // mean that none was repeated.
  std::map<std::string, int> colours;
  int winsForOne = 0, lossesForOne = 0;
  for (const PgnGame& g : games) {
    SCOPED_TRACE(g.tags.at("Round"));
    for (const char* t :
         {"Event", "Site", "Date", "Round", "White", "Black", "Result", "FEN", "SetUp"})
      EXPECT_TRUE(g.tags.count(t)) << t;
    const std::string result = g.tags.at("Result");
    ASSERT_FALSE(g.tokens.empty());
    // The movetext must end in the same result as the tag. The replay below stops one word earlier
    // for this reason.
    EXPECT_EQ(g.tokens.back(), result);
    ++colours[g.tags.at("White") + " " + g.tags.at("FEN")];
    // Replay every SAN move with our own move generator.
    Board b;
    ASSERT_TRUE(BoardIO::readFEN(b, g.tags.at("FEN")));
    int plies = 0;
    for (size_t i = 0; i + 1 < g.tokens.size(); ++i) {
      const std::string& t = g.tokens[i];
      if (t.find('.') != std::string::npos) continue;  // "12." or "60..."
      // Standard notation has meaning only in the current position, so the moves must be played in
      // order. A null move means that the text fits no legal move here.
      const Move m = Notation::value(b, b.sideToMove, Notation::SAN_IN, t);
      ASSERT_FALSE(IsNull(m)) << "not a legal move: " << t;
      b.doMove(m);
      ++plies;
    }
    EXPECT_EQ(std::to_string(plies), g.tags.at("PlyCount"));
    Move moves[MaxMoves];
    // Only a checkmate can be confirmed from the board alone; a game stopped by resignation or by
    // the ply limit may still have legal moves. The side to move is the one mated, so White to
    // move means "0-1".
    if (g.tags.at("Termination") == "checkmate") {
      EXPECT_EQ(GenerateLegalMoves(b, moves), 0);
      EXPECT_TRUE(b.inCheck());
      EXPECT_EQ(result, b.sideToMove == White ? "0-1" : "1-0");
    }
    // Turns a result by colour into one by engine: "1-0" is a win for "one" when it has White and
    // a loss when it has Black. The summary's tally is kept from the view of the first engine, so
    // the two can be compared.
    const bool oneWhite = g.tags.at("White") == "one";
    if (result == "1-0") (oneWhite ? winsForOne : lossesForOne)++;
    if (result == "0-1") (oneWhite ? lossesForOne : winsForOne)++;
  }
  // Each opening once with each engine as White.
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_EQ(winsForOne, summary.tally.wins);
  EXPECT_EQ(lossesForOne, summary.tally.losses);
  std::filesystem::remove_all(dir);
}

// Engines that misbehave lose their game and the match goes on with a fresh process: one
// exits when asked to move, the other answers a move that is not legal.
TEST(MatchPlay, ACrashOrAnIllegalMoveLosesTheGame) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("match_faults_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Writes a tiny UCI engine as a shell script: it answers the handshake, runs onGo for a line
  // that begins with "go" and ignores lines it does not know.
  auto script = [&](const std::string& name, const std::string& onGo) {
    const std::string path = (dir / name).string();
    std::ofstream f(path);
    f << "#!/bin/sh\nwhile read line; do case \"$line\" in uci) echo uciok;; isready) echo "
         "readyok;; go*) "
      << onGo << ";; quit) exit 0;; esac; done\n";
    // The file must be closed before it is run: the text has to be on disk, and Linux refuses to
    // execute a file that is still open for writing.
    f.close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  };
  // Whichever engine has White fails at its first move, since e2e5 is not legal from the start
  // position either. Black is therefore never asked to move.
  const std::string crasher = script("crasher", "exit 3"),
                    cheat = script("cheat", "echo bestmove e2e5");
  const std::string openings = (dir / "o.epd").string();
  std::ofstream(openings) << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - id \"start\";\n";
  MatchOptions o;
  std::string error;
  ASSERT_TRUE(parseMatchOptions(
      {"--engine", "name=crasher", "cmd=" + crasher, "--engine", "name=cheat", "cmd=" + cheat,
       "--openings", openings, "--games", "4", "--tc", "1+0", "--quiet"},
      o, error))
      << error;
  std::ostringstream out;
  const MatchSummary summary = runMatch(o, out);
  // A faulty engine costs a game but is no failure of the match, so ok stays true.
  ASSERT_TRUE(summary.ok) << summary.error;
  EXPECT_EQ(summary.played, 4);
  EXPECT_EQ(summary.engineFaults, 4);
  // The crasher is White in games 1 and 3 and loses them; the cheat loses games 2 and 4.
  EXPECT_EQ(summary.tally.wins, 2);
  EXPECT_EQ(summary.tally.losses, 2);
  std::filesystem::remove_all(dir);
}

// An xboard engine without setboard gets the position through edit mode (Black to move by a
// first move from the start), its clock in centiseconds before "go", and its resignation
// ends the game.
TEST(MatchPlay, XboardEngineIsSetUpTimedAndMayResign) {
  const std::string engine = fromEnv("TARNWICK_BUILD_DIR", "/bin/merlon");
  if (!std::filesystem::exists(engine)) GTEST_SKIP() << "merlon binary not built: " << engine;
  const auto dir =
      std::filesystem::temp_directory_path() / ("match_xboard_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string log = (dir / "heard").string(), fake = (dir / "fake").string();
  {
    // Appends each line it hears to the log, answers "ping 7" with "pong 7", and on "go" prints a
    // line of thinking and then resigns.
    std::ofstream f(fake);
    f << "#!/bin/sh\necho 'feature setboard=0 ping=1 done=1'\nwhile read line; do echo \"$line\" "
         ">> "
      << log
      << "; case \"$line\" in ping*) echo \"pong ${line#ping }\";; go) echo '3 -250 10 999 Ke8'; "
         "echo resign;; "
         "quit) exit 0;; esac; done\n";
  }
  std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
  const std::string openings = (dir / "o.epd").string();
  // Black is to move, so merlon, playing Black, moves first and the fake is asked only after that.
  std::ofstream(openings) << "4k3/8/8/8/8/8/4P3/4K2R b K - id \"black\";\n";
  MatchOptions o;
  std::string error;
  ASSERT_TRUE(parseMatchOptions({"--engine", "name=fake", "cmd=" + fake, "proto=xboard", "--engine",
                                 "name=merlon", "cmd=" + engine, "option.Hash=4", "--openings",
                                 openings, "--games", "1", "--tc", "3+0.5", "--quiet"},
                                o, error))
      << error;
  std::ostringstream out;
  const MatchSummary summary = runMatch(o, out);
  ASSERT_TRUE(summary.ok) << summary.error;
  EXPECT_EQ(summary.played, 1);
  EXPECT_EQ(summary.tally.losses, 1);  // merlon is Black; the fake, White, resigns at its move
  // Resigning is a regular way to end a game and must not be counted as a fault.
  EXPECT_EQ(summary.engineFaults, 0);
  std::ifstream in(log);
  std::vector<std::string> heard;
  for (std::string line; std::getline(in, line);) heard.push_back(line);
  // Gives the index of the first matching line, or heard.size() if there is none. Comparing the
  // result with the size therefore tests whether the line was heard at all.
  auto at = [&](const std::string& line) {
    return std::find(heard.begin(), heard.end(), line) - heard.begin();
  };
  // Black to move: a2a3 first, then the pieces, White's then Black's.
  EXPECT_LT(at("a2a3"), at("edit"));
  // In edit mode "#" clears the board, "c" switches the colour and "." ends the editing. The level
  // line is the time control 3+0.5: no fixed number of moves, three seconds and half a second per
  // move.
  for (const char* line :
       {"#", "Ke1", "Rh1", "Pe2", "c", "Ke8", ".", "level 0 0:03 0.5", "go", "force"})
    EXPECT_LT(at(line), long(heard.size())) << line;
  // Pieces entered before "c" are White's and those after it Black's, so a wrong order would set
  // up the wrong position.
  EXPECT_LT(at("Pe2"), at("c"));
  EXPECT_LT(at("c"), at("Ke8"));
  // Merlon's reply as Black came before the fake's clock and "go".
  const long go = at("go");
  // Asserted rather than expected, because the checks below count back from this index.
  ASSERT_LT(go, long(heard.size()));
  EXPECT_EQ(heard[size_t(go - 2)].rfind("time ", 0), 0u);
  EXPECT_EQ(heard[size_t(go - 1)].rfind("otim ", 0), 0u);
  EXPECT_EQ(heard[size_t(go - 3)].size(), 4u) << heard[size_t(go - 3)];  // Black's move, e.g. e8d7
  std::filesystem::remove_all(dir);
}

TEST(MatchPlay, BadArgumentsAndOpeningsAreRefused) {
  // Each list has one thing wrong and is otherwise complete, so a refusal can be traced to that
  // one point. In the --sprt entry it is the bounds, which run downwards from 5 to 0.
  const std::vector<std::vector<std::string>> bad = {
      {"--engine", "cmd=a", "--openings", "x.epd"},                                   // one engine
      {"--engine", "cmd=a", "--engine", "cmd=b"},                                     // no openings
      {"--engine", "cmd=a", "--engine", "cmd=b", "--openings", "x", "--tc", "10+x"},  // bad clock
      {"--engine", "cmd=a", "--engine", "cmd=b", "--openings", "x", "--tc", "-1+0"},
      {"--engine", "cmd=a", "--engine", "cmd=b", "--openings", "x", "--games", "0"},
      {"--engine", "cmd=a", "--engine", "cmd=b", "--openings", "x", "--sprt", "5", "0", "0.05",
       "0.05"},
      {"--engine", "name=a", "--engine", "cmd=b", "--openings", "x"},  // no command
      {"--engine", "cmd=a", "--engine", "cmd=b", "--openings", "x", "--bogus"},
  };
  for (const auto& args : bad) {
    MatchOptions o;
    std::string error;
    EXPECT_FALSE(parseMatchOptions(args, o, error)) << args.back();
    // A refusal must come with a message for the user.
    EXPECT_FALSE(error.empty());
  }
  for (const char* text :
       {"8/8/8/8/8/8/8/8 w - -\n", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq\n",
        "not a fen at all\n"}) {
    std::istringstream in(text);
    std::vector<Opening> out;
    std::string error;
    EXPECT_FALSE(readOpenings(in, out, error)) << text;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

TEST(MatchPlay, TheShippedOpeningsAreDistinctPlayablePositions) {
  std::vector<Opening> openings;
  std::string error;
  ASSERT_TRUE(readOpeningsFile(fromEnv("TARNWICK_SOURCE_DIR", "/tools/match/openings.epd"),
                               openings, error))
      << error;
  EXPECT_GE(openings.size(), 32u);
  std::map<std::string, std::string> seen;
  for (const Opening& o : openings) {
    // emplace does not insert a position that is already there, and the message then looks up the
    // name under which it was first seen.
    EXPECT_TRUE(seen.emplace(o.fen, o.name).second) << o.name << " repeats " << seen[o.fen];
    // A name that begins with "line " counts as a missing one, so each opening in the file needs
    // an id of its own.
    EXPECT_EQ(o.name.rfind("line ", 0), std::string::npos) << "unnamed: " << o.fen;
  }
}

}  // namespace
}  // namespace merlon::match
