// core_chessio_test.cpp: EPD records, FEN streams, PGN output, headers and movetext tokens.
#include <gtest/gtest.h>

#include <sstream>

#include "core_support.h"
#include "engine/chessio.h"

namespace merlon::test {
namespace {

// Feeds text to the chess readers and checks the records, boards and tokens they return, and does
// the reverse for the writers. Streams in memory stand in for files. Successive calls share one
// stream and each starts where the last stopped, so the order of reads within a test matters.
// Malformed EPD text is reported inside the record, while the FEN calls report failure by
// returning false.
TEST(Epd, ReadsRecordsOperationsAndErrors) {
  std::istringstream in(
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4; id \"start; of game\";\n"
      "\n"
      "this is no position\n"
      "4k3/8/8/8/8/8/8/4K3 b - - acd 12; c0 \"open\n");
  Board b;
  EPDRecord r;
  ASSERT_TRUE(ChessIO::readEPDRecord(in, b, r));
  EXPECT_FALSE(r.hasError());
  EXPECT_EQ(fenOf(b), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  // This must hold before the indexed reads. Two operations mean the semicolon inside the quotes
  // didn't split the second one.
  ASSERT_EQ(r.getSize(), 2u);
  std::string op, val;
  ASSERT_TRUE(r.getData(0, op, val));
  EXPECT_EQ(op, "bm");
  EXPECT_EQ(val, "e4");
  EXPECT_TRUE(r.getVal("id", val));
  EXPECT_EQ(val, "\"start; of game\"");  // quotes kept; the ';' inside them does not end it
  EXPECT_TRUE(r.hasVal("bm"));
  EXPECT_FALSE(r.hasVal("am"));
  EXPECT_FALSE(r.getData(2, op, val));

  // The blank line is passed over, and the bad one still returns true with the error in the
  // record. A reader can thus go on to the next record, and false is left to mean the end of
  // input.
  ASSERT_TRUE(ChessIO::readEPDRecord(in, b, r));
  EXPECT_EQ(r.getError(), "Bad EPD record: FEN board description missing or invalid");

  ASSERT_TRUE(ChessIO::readEPDRecord(in, b, r));
  EXPECT_EQ(r.getError(), "Missing end quote in EPD record");
  // Operations read before the broken one stay available, so an error doesn't imply an empty
  // record.
  EXPECT_TRUE(r.getVal("acd", val));
  EXPECT_EQ(val, "12");
  EXPECT_EQ(b.sideToMove, Black);

  EXPECT_FALSE(ChessIO::readEPDRecord(in, b, r));  // end of input
}

TEST(FenStreams, StoreAndLoadSeveral) {
  std::stringstream s;
  const Board start;
  const Board other = boardFrom("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
  ASSERT_TRUE(ChessIO::store_fen(s, start));
  ASSERT_TRUE(ChessIO::store_fen(s, other));
  EXPECT_EQ(s.str(),
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n4k3/8/8/3pP3/8/8/8/4K3 w - "
            "d6 0 1\n");
  Board a, b;
  ASSERT_TRUE(ChessIO::load_fen(s, a));
  ASSERT_TRUE(ChessIO::load_fen(s, b));
  EXPECT_EQ(a.hashCode(), start.hashCode());
  EXPECT_EQ(b.hashCode(), other.hashCode());
  // The text names d6, the square passed over, while the board keeps d5, where the captured pawn
  // stands.
  EXPECT_EQ(b.enPassantSq(), SquareValue("d5"));
  EXPECT_FALSE(ChessIO::load_fen(s, a));
  std::ostringstream bad;
  // A stream that has already failed accepts no output, and the writer has to pass that on.
  bad.setstate(std::ios::badbit);
  EXPECT_FALSE(ChessIO::store_fen(bad, start));
}

// The moves of a game given in coordinate notation, played from the start position.
std::vector<Move> gameMoves(const char* text) {
  Board b;
  std::vector<Move> moves;
  std::istringstream in(text);
  for (std::string m; in >> m;) {
    // The text is resolved against the position before the move, so the board has to advance after
    // each one.
    moves.push_back(moveFrom(b, m));
    b.doMove(moves.back());
  }
  return moves;
}

TEST(Pgn, StoresTagsAndWrappedMovetext) {
  const std::vector<Move> moves = gameMoves(
      "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 c6a5");
  ChessIO::HeaderList headers;
  ChessIO::add_header(headers, "Event", "Club match");
  ChessIO::add_header(headers, "ECO", "C88");
  ChessIO::add_header(headers, "Event", "Club final");  // replaces
  std::ostringstream out;
  ASSERT_TRUE(
      ChessIO::store_pgn(out, Board(), moves, Black, "1/2-1/2", headers, "Merlon 1.0", "Visitor"));
  std::istringstream lines(out.str());
  std::vector<std::string> l;
  for (std::string line; std::getline(lines, line);) l.push_back(line);
  // Eight tags and a blank line take indexes 0 to 8. At least two movetext lines must follow,
  // which also guards the indexing below.
  ASSERT_GE(l.size(), 11u);
  EXPECT_EQ(l[0], "[Event \"Club final\"]");
  EXPECT_EQ(l[1], "[Site \"?\"]");
  EXPECT_EQ(l[2].substr(0, 7), "[Date \"");
  // No date was supplied, so just its shape is checked: 7 characters of prefix, 10 of date and 2
  // to close the tag.
  EXPECT_EQ(l[2].size(), 7u + 10u + 2u);  // YYYY.MM.DD
  EXPECT_EQ(l[3], "[Round \"?\"]");
  EXPECT_EQ(l[4], "[White \"Visitor\"]");
  EXPECT_EQ(l[5], "[Black \"Merlon 1.0\"]");
  EXPECT_EQ(l[6], "[Result \"1/2-1/2\"]");
  EXPECT_EQ(l[7], "[ECO \"C88\"]");
  EXPECT_EQ(l[8], "");
  std::string text;
  for (size_t i = 9; i < l.size(); ++i) {
    EXPECT_LE(l[i].size(), 69u) << l[i];
    // Joining the lines with single spaces undoes the wrapping, so the comparison doesn't depend
    // on where lines break.
    text += (i > 9 ? " " : "") + l[i];
  }
  EXPECT_EQ(text,
            "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. "
            "h3 Na5 1/2-1/2");
  EXPECT_GT(l.size(), 10u);  // the movetext needed more than one line

  std::ostringstream blackFirst;
  Board b = boardFrom("4k3/8/8/8/8/8/4P3/4K3 b - -");
  ASSERT_TRUE(ChessIO::store_pgn(blackFirst, b, {moveFrom(b, "e8d8")}, White, "", {}, "Merlon"));
  // When Black starts, the number carries three dots. The empty result becomes an asterisk, and
  // the opponent left out becomes a question mark.
  EXPECT_NE(blackFirst.str().find("\n1... Kd8 *\n"), std::string::npos) << blackFirst.str();
  EXPECT_NE(blackFirst.str().find("[White \"Merlon\"]\n[Black \"?\"]"), std::string::npos);
}

TEST(Pgn, ReadsHeadersTokensAndGames) {
  const std::string pgn =
      "[Event \"Casual\"]\n[Site \"Harbour\"]\n[Date \"1999.04.01\"]\n[White \"Ann\"]\n[Black "
      "\"Bo\"]\n"
      "[Result \"1-0\"]\n\n"
      "1. e4 {best by test} e5 2. Nf3 $1 (2. f4 exf4) 2... Nc6 ; a comment\n3. Bb5 1-0\n\n"
      "[Event \"Second\"]\n[White \"Cy\"]\n\n1. d4 d5 *\n";
  std::istringstream in(pgn);
  ChessIO::HeaderList headers;
  // This has to stop after the first game's tags and leave the movetext unread, because the token
  // loop below goes on with the same stream.
  ChessIO::collect_headers(in, headers);
  ASSERT_EQ(headers.size(), 6u);
  std::string v;
  EXPECT_TRUE(ChessIO::get_header(headers, "Site", v));
  EXPECT_EQ(v, "Harbour");
  EXPECT_FALSE(ChessIO::get_header(headers, "Round", v));
  EXPECT_EQ(ChessIO::get_game_description(headers), "Ann-Bo, Harbour, 1999");

  struct Tok {
    ChessIO::TokenType type;
    const char* text;
  };
  // Delimiters are stripped: dots from move numbers, braces from comments, the dollar sign from
  // annotations. A semicolon comment runs to the end of its line and keeps its leading blank. The
  // result 1-0 must not be taken for move number 1.
  const Tok expected[] = {
      {ChessIO::MoveNumber, "1"},
      {ChessIO::GameMove, "e4"},
      {ChessIO::Comment, "best by test"},
      {ChessIO::GameMove, "e5"},
      {ChessIO::MoveNumber, "2"},
      {ChessIO::GameMove, "Nf3"},
      {ChessIO::Nag, "1"},
      {ChessIO::VariationStart, "("},
      {ChessIO::MoveNumber, "2"},
      {ChessIO::GameMove, "f4"},
      {ChessIO::GameMove, "exf4"},
      {ChessIO::VariationEnd, ")"},
      {ChessIO::MoveNumber, "2"},
      {ChessIO::GameMove, "Nc6"},
      {ChessIO::Comment, " a comment"},
      {ChessIO::MoveNumber, "3"},
      {ChessIO::GameMove, "Bb5"},
      {ChessIO::Result, "1-0"},
      {ChessIO::Tag, "[Event \"Second\"]"},
  };
  for (const Tok& t : expected) {
    std::string text;
    EXPECT_EQ(ChessIO::get_next_token(in, text), t.type) << t.text;
    EXPECT_EQ(text, t.text);
  }

  std::istringstream all(pgn);
  std::vector<ChessIO::GameInfo> games;
  ChessIO::scan_pgn(all, games);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].offset, 0);
  EXPECT_EQ(games[0].description, "Ann-Bo, Harbour, 1999");
  // A missing player shows as a question mark, while a missing site or date is left out along with
  // its comma.
  EXPECT_EQ(games[1].description, "Cy-?");
  // The offset indexes the text itself and points at the game's first tag, so a caller can seek
  // straight to it.
  EXPECT_EQ(pgn.substr(size_t(games[1].offset), 7), "[Event ");

  std::istringstream empty("");
  std::string text;
  EXPECT_EQ(ChessIO::get_next_token(empty, text), ChessIO::Eof);
}

}  // namespace
}  // namespace merlon::test
