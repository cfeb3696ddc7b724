// search_gamelog_test.cpp: the game record, the game log file and the opening classifier.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/eco.h"
#include "engine/gamelog.h"
#include "search_support.h"

namespace merlon {
namespace {

// Builds a game record from SAN texts, starting from a default Board. Each text is read against
// the position it is played from, so the order matters: parse, record, then doMove. A text that
// cannot be read is reported, but the loop still goes on with the null move.
MoveArray play(std::initializer_list<const char*> sans) {
  MoveArray moves;
  Board b;
  for (const char* san : sans) {
    const Move m = Notation::value(b, b.sideToMove, Notation::SAN_IN, san);
    EXPECT_FALSE(IsNull(m)) << san;
    moves.add_move(b, m, san, false);
    b.doMove(m);
  }
  return moves;
}

// The second game runs two plies past Bb5 and still expects C60, so unknown positions at the end
// must not wipe out the last match.
TEST(EcoTest, ClassifiesTheLastKnownPosition) {
  const ECO eco;
  EXPECT_GT(eco.size(), 40u);
  const struct {
    MoveArray moves;
    const char* code;
    const char* name;
  } cases[] = {
      {play({"e4", "e5", "Nf3", "Nc6", "Bb5"}), "C60", "Ruy Lopez (Spanish opening)"},
      {play({"e4", "e5", "Nf3", "Nc6", "Bb5", "Nf6", "O-O"}), "C60", "Ruy Lopez (Spanish opening)"},
      {play({"d4", "Nf6", "c4", "e6", "Nc3", "Bb4"}), "E20", "Nimzo-Indian defence"},
      {play({"c4", "e6", "d4", "Nf6"}), "E00", "Queen's pawn game"},  // reached by transposition
  };
  for (const auto& c : cases) {
    std::string code, name;
    ASSERT_TRUE(eco.classify(c.moves, code, name)) << c.code;
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(name, c.name);
  }
  // The preset "none" shows that a failed classification leaves the caller's code untouched.
  std::string code = "none", name;
  EXPECT_FALSE(eco.classify(play({"a3"}), code, name));
  EXPECT_EQ(code, "none");
}

// With room for two moves, adding the third drops "a", so index 0 is then "b".
TEST(GameLogTest, MoveArrayKeepsTheNewestMoves) {
  MoveArray moves(2);
  Board b;
  moves.add_move(b, NullMove, "a", false);
  moves.add_move(b, NullMove, "b", false);
  moves.add_move(b, NullMove, "c", true);
  ASSERT_EQ(moves.num_moves(), 2);
  EXPECT_EQ(moves[0].image, "b");
  EXPECT_TRUE(moves[1].fromBook);
  moves.remove_move();
  moves.remove_move();
  // The third removal meets an empty record and must leave the count at 0, not -1.
  moves.remove_move();
  EXPECT_EQ(moves.num_moves(), 0);
}

TEST(GameLogTest, WritesHeaderMovesAndResult) {
  const auto path = std::filesystem::temp_directory_path() / "merlon_log_test.log";
  Log log;
  ASSERT_TRUE(log.open(path.string(), false));
  log.write_header();
  log.add_move({"e4", true, 0, 0, 0, 0, ""});
  log.add_move({"Nf6", false, 1500, 9, 123456, -12, "e5"});
  log.write();
  log.setResult(Log::WhiteWins, Log::Resigns);
  log.write();
  log.write();  // nothing new
  // The log is still open here, so its text must be flushed before a second stream reads the file.
  log.flush();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  EXPECT_EQ(
      s.rfind("Merlon 1.0 game log\n   move          time     depth\tnodes\tvalue\tpredicted\n", 0),
      0u)
      << s;
  EXPECT_NE(s.find("1. e4 (book)"), std::string::npos) << s;
  EXPECT_NE(s.find("123456\t-12\te5"), std::string::npos) << s;
  // Equal first and last positions mean no second copy, but they are also equal when the text is
  // absent; the next check rules that out.
  EXPECT_EQ(s.find("1-0 resigns"), s.rfind("1-0 resigns"));
  EXPECT_NE(s.find("1-0 resigns\n"), std::string::npos) << s;
  std::filesystem::remove(path);

  Log bad;
  EXPECT_FALSE(
      bad.open((std::filesystem::temp_directory_path() / "no_such_dir" / "x.log").string(), true));
}

}  // namespace
}  // namespace merlon
