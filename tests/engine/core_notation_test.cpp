// core_notation_test.cpp: move words, square names, SAN and coordinate notation in and out.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "core_support.h"

namespace merlon::test {
namespace {

// Checks how a move is packed into one integer and how moves and squares become text and come
// back. CreateMove builds the word from given fields or by looking at a board, Notation::image
// writes it as SAN or coordinates, and Notation::value reads text into a move, or into the null
// move when it cannot. SAN is matched against the position and must name a single legal move,
// while coordinates are turned into a move without that test. Tables fix single cases, and a last
// test sends the legal moves of random games through writer and reader.
TEST(MoveWord, FieldsAndNullMove) {
  const Move m = CreateMove(12, 28, Pawn);
  EXPECT_EQ(StartSquare(m), 12);
  EXPECT_EQ(DestSquare(m), 28);
  EXPECT_EQ(PieceMoved(m), Pawn);
  // The start square fills the lowest byte (12 = 0x0C), the destination the next (28 = 0x1C) and
  // the moved piece the third.
  EXPECT_EQ(m, 0x0001'1C0CULL);
  const Move p = CreateMove(52, 61, Pawn, Rook, Queen, Promotion);
  EXPECT_EQ(p, 0x0000'0404'0501'3D34ULL);
  EXPECT_TRUE(IsPromotion(p));
  EXPECT_TRUE(IsCapture(p));
  EXPECT_EQ(PromoteTo(p), Queen);
  EXPECT_EQ(Capture(p), Rook);
  EXPECT_TRUE(IsNull(NullMove));
  // Both square bytes are 0x7F = 127, outside the board's 0 to 63, so no real move can equal it.
  EXPECT_EQ(NullMove, 0x7F7FULL);
  // Phase and flags never take part in a comparison.
  Move q = p;
  // Changes the copy alone, so p remains the plain word for the comparison.
  SetPhase(q, LosingCapturePhase);
  SetExcluded(q);
  EXPECT_TRUE(MovesEqual(p, q));
  EXPECT_EQ(GetPhase(q), LosingCapturePhase);
  EXPECT_TRUE(IsExcluded(q));
  EXPECT_FALSE(IsNull(q));
}

TEST(MoveWord, CreateFromBoardRecognisesSpecialMoves) {
  const Board b = boardFrom("r3k2r/1P6/8/3pP3/8/8/8/R3K2R w KQkq d6");
  struct Case {
    const char* from;
    const char* to;
    PieceType promo;
    MoveType type;
    PieceType captured;
  };
  const Case cases[] = {
      {"e1", "g1", Empty, KCastle, Empty},  {"e1", "c1", Empty, QCastle, Empty},
      {"e5", "d6", Empty, EnPassant, Pawn}, {"b7", "b8", Knight, Promotion, Empty},
      {"b7", "a8", Queen, Promotion, Rook}, {"e5", "e6", Empty, Normal, Empty},
      {"a1", "a8", Empty, Normal, Rook},    {"e1", "f1", Empty, Normal, Empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + c.to);
    // Only squares and a promotion piece are passed in; type and captured piece have to come from
    // the board. e1 to g1 becomes castling while e1 to f1 stays normal.
    const Move m = CreateMove(b, SquareValue(c.from), SquareValue(c.to), c.promo);
    EXPECT_EQ(TypeOfMove(m), c.type);
    // For e5 to d6 the destination is empty, yet a pawn must be recorded as captured.
    EXPECT_EQ(Capture(m), c.captured);
    EXPECT_EQ(PromoteTo(m), c.type == Promotion ? c.promo : Empty);
  }
  // A bad square gives the null move instead of a word with a broken field.
  EXPECT_TRUE(IsNull(CreateMove(b, InvalidSquare, 10, Empty)));
}

TEST(SquareText, NamesAndLetters) {
  EXPECT_EQ(SquareValue("a1"), 0);
  EXPECT_EQ(SquareValue("h8"), 63);
  // Squares count along the ranks from a1: file e is 4 and rank 4 is 3, so 4 + 8 * 3 = 28.
  EXPECT_EQ(SquareValue("e4"), 28);
  EXPECT_EQ(SquareValue("i1"), InvalidSquare);
  EXPECT_EQ(SquareValue("a9"), InvalidSquare);
  EXPECT_EQ(SquareValue("a"), InvalidSquare);
  EXPECT_STREQ(SquareImage(63), "h8");
  EXPECT_EQ(PieceImage(Knight), 'N');
  EXPECT_EQ(PieceCharValue('Q'), Queen);
  // An unknown letter gives Empty, so a reader must test for it before using the piece.
  EXPECT_EQ(PieceCharValue('x'), Empty);
  std::ostringstream s;
  MoveImage(CreateMove(52, 61, Pawn, Rook, Queen, Promotion), s);
  s << ' ';
  MoveImage(NullMove, s);
  s << ' ';
  MoveImage(CreateMove(6, 21, Knight), s);
  // This form always spells out both squares, marks a capture with x and other moves with a
  // hyphen, and leaves out the letter of the moving piece.
  EXPECT_EQ(s.str(), "e7xf8=Q (null) g1-f3");
}

// One row serves both directions: the writer test expects san, the reader test feeds it in, and
// move names the move meant in either case.
struct SanCase {
  const char* fen;
  const char* move;  // coordinate notation
  const char* san;
};

TEST(Notation, WritesSan) {
  const SanCase cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", "O-O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", "O-O-O"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", "exd5"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "exd6"},
      {"4k3/8/8/8/8/8/8/4K3 w - -", "e1d2", "Kd2"},
      {"5r1k/4P3/8/8/8/8/8/4K3 w - -", "e7f8q", "exf8=Q+"},
      {"5r1k/4P3/8/8/8/8/8/4K3 w - -", "e7e8n", "e8=N"},
      {"4k3/8/8/6N1/8/8/8/4K1N1 w - -", "g1f3", "N1f3"},   // same file: the rank
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "b1d2", "Nbd2"},   // the file
      {"4k3/8/8/3b4/8/5N2/8/1N5K w - -", "b1d2", "Nbd2"},  // a pinned rival still counts
      {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a1a3", "R1a3"},
      {"4k3/8/8/8/8/8/3K4/R6R w - -", "a1e1", "Rae1+"},
      {"1k6/8/8/8/4Q2Q/8/8/K6Q w - -", "h4e1", "Qh4e1"},  // neither file nor rank alone
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1a8", "Ra8#"},
      {"6k1/5pp1/8/8/8/8/8/R5K1 w - -", "a1a8", "Ra8+"},
      {"rnbqkbnr/ppppp2p/5p2/6p1/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", "d1h5", "Qh5#"},
  };
  for (const SanCase& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    const Board b = boardFrom(c.fen);
    // The origin is added only against a rival of the same kind: the file if that is enough, else
    // the rank, else both. The queen on h4 shares its file with h1 and its rank with e4, and all
    // three reach e1, so it is written Qh4e1.
    EXPECT_EQ(Notation::image(b, moveFrom(b, c.move), Notation::SAN_OUT), c.san);
  }
}

TEST(Notation, WritesCoordinates) {
  const Board b = boardFrom("r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq -");
  const Move castle = moveFrom(b, "e1g1");
  const Move promo = moveFrom(b, "b7a8q");
  // Coordinate output for UCI shows castling as the king's own move, while LAN_OUT uses the
  // castling sign.
  EXPECT_EQ(Notation::image(b, castle, Notation::UCI_OUT), "e1g1");
  EXPECT_EQ(Notation::image(b, castle, Notation::LAN_OUT), "O-O");
  EXPECT_EQ(Notation::image(b, promo, Notation::UCI_OUT), "b7a8q");
  EXPECT_EQ(Notation::image(b, promo, Notation::LAN_OUT), "b7a8q");
  // The null move has a different text in each style, so code that looks for it must know which
  // one was asked for.
  EXPECT_EQ(Notation::image(b, NullMove, Notation::UCI_OUT), "NULL");
  EXPECT_EQ(Notation::image(b, NullMove, Notation::SAN_OUT), "(null)");
}

// The reader is more lenient than the writer: it takes leading blanks, a full origin, hyphens, a
// missing "=", a zero in castling and trailing marks. A pinned rival does not make Nd2 ambiguous
// here, although the writer still adds the file.
TEST(Notation, ReadsSan) {
  const SanCase cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "g1f3", "Nf3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "g1f3", "  Ng1f3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "g1f3", "Ng1-f3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e2e4", "e4"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e2e3", "e3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e2e4", "e2-e4"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", "e7e5", "e5"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", "exd5"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", "e4xd5"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "exd6 e.p."},
      {"2k5/4P3/8/8/8/8/8/K7 w - -", "e7e8q", "e8=Q"},
      {"2k5/4P3/8/8/8/8/8/K7 w - -", "e7e8q", "e8Q"},
      {"3k4/4P3/8/8/8/8/8/K7 w - -", "e7e8n", "e8=N+"},
      {"5r1k/4P3/8/8/8/8/8/4K3 w - -", "e7f8r", "exf8=R"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "b1d2", "Nbd2"},
      {"4k3/8/8/3b4/8/5N2/8/1N5K w - -", "b1d2", "Nd2"},  // the other knight is pinned
      {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a1a3", "R1a3"},
      {"1k6/8/8/8/4Q2Q/8/8/K6Q w - -", "h4e1", "Qh4e1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", "O-O-O+"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8g8", "O-0"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1a8", "Rxa8"},  // a wrong capture mark is harmless
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1a8", "Ra8#!?"},
  };
  for (const SanCase& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.san);
    const Board b = boardFrom(c.fen);
    const Move m = Notation::value(b, b.sideToMove, Notation::SAN_IN, c.san);
    // Stops at a failed reading, as comparing a null move below would only hide which step went
    // wrong.
    ASSERT_FALSE(IsNull(m));
    EXPECT_TRUE(MovesEqual(m, moveFrom(b, c.move))) << uci(b, m);
  }
}

// Some rows are badly formed text, others are well formed but do not fit the position. Both end in
// the same null move, so a caller cannot tell the reasons apart.
TEST(Notation, RejectsSanThatNamesNoSingleLegalMove) {
  struct Case {
    const char* fen;
    const char* san;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "Nd2"},  // ambiguous
      {"2k5/4P3/8/8/8/8/8/K7 w - -", "e8"},      // promotion piece missing
      {"2k5/4P3/8/8/8/8/8/K7 w - -", "e8=K"},
      {"2k5/4P3/8/8/8/8/8/K7 w - -", "e8=X"},
      {"4k3/8/8/8/8/8/4P3/K7 w - -", "e3=Q"},  // not the last rank
      {"4k3/8/8/8/8/8/8/K6N w - -", "N=Qf2"},
      {"4k3/8/8/8/8/8/8/K6N w - -", "Nf2=Q"},  // "=" after a piece move
      {"4k3/8/8/8/8/8/6P1/K6N w - -", "Ng2"},  // own piece on the destination
      {"4k3/8/8/8/8/8/8/K6N w - -", "Ne4"},    // no knight reaches it
      {"4k3/8/8/8/8/8/8/K6N w - -", "Zf2"},
      {"4k3/8/8/8/8/8/8/K6N w - -", ""},
      {"4k3/8/8/8/8/8/8/K6N w - -", "   "},
      {"4k3/8/8/8/8/8/8/K6N w - -", "1. Nf2"},
      {"4k3/8/8/8/8/8/8/K6N w - -", "0-0"},
      {"4k3/8/8/8/8/8/8/K6N w - -", "O-O-O-O"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "O-O"},  // not possible here
      {"r3k2r/8/8/8/8/8/8/R3K2R w - -", "O-O"},                         // no rights
      {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQ -", "O-O"},                      // through check
      {"4k3/8/8/8/8/8/8/K6N w - -", "i4"},
      {"4k3/8/8/8/8/8/4P3/K7 w - -", "e5"},   // too far
      {"4k3/8/8/8/8/8/8/K3r3 w - -", "Kb1"},  // into check
      {"4k3/8/8/8/8/8/3P4/Kq6 w - -", "d3"},  // the king is in check and stays so
      {"4k3/8/8/8/8/8/8/K6N w - -", "N"},
      {"4k3/8/8/8/8/8/8/K6N w - -", "Nf"},
  };
  for (const Case& c : cases) {
    const Board b = boardFrom(c.fen);
    EXPECT_TRUE(IsNull(Notation::value(b, b.sideToMove, Notation::SAN_IN, c.san)))
        << c.fen << " " << c.san;
  }
}

TEST(Notation, ReadsCoordinates) {
  const Board b = boardFrom("2k5/4P3/8/8/8/8/8/K7 w - -");
  const Move lower = Notation::value(b, White, Notation::UCI_IN, "e7e8q");
  const Move upper = Notation::value(b, White, Notation::UCI_IN, "e7e8Q");
  EXPECT_FALSE(IsNull(lower));
  // Compares the whole words, so the case of the promotion letter may leave no trace in the move.
  EXPECT_EQ(lower, upper);
  EXPECT_EQ(PromoteTo(lower), Queen);
  // Three ways to fail: text too short for two squares, a file beyond h, and an unknown promotion
  // letter.
  EXPECT_TRUE(IsNull(Notation::value(b, White, Notation::UCI_IN, "e7e")));
  EXPECT_TRUE(IsNull(Notation::value(b, White, Notation::UCI_IN, "e7j8")));
  EXPECT_TRUE(IsNull(Notation::value(b, White, Notation::UCI_IN, "e7e8x")));
  // Coordinates are not checked for legality here: validMove is the caller's test.
  const Move odd = Notation::value(b, White, Notation::UCI_IN, "a1h8");
  EXPECT_FALSE(IsNull(odd));
  EXPECT_FALSE(validMove(b, odd));
  const Board start;
  const Move castle = Notation::value(start, White, Notation::UCI_IN, "e1g1");
  // f1 and g1 are still occupied in the opening position. The king's step from e1 to g1 gets the
  // castling type even so, and validMove has to refuse it.
  EXPECT_EQ(TypeOfMove(castle), KCastle);
}

// Tables cannot cover each mix of pins, rivals, checks and promotions, so this walks through
// positions that come up in play.
TEST(Notation, EverySanWeWriteReadsBack) {
  // Over random games: image then value gives the same move.
  std::mt19937 rng(777);
  for (int game = 0; game < 30; ++game) {
    Board b;
    for (int ply = 0; ply < 100; ++ply) {
      Move moves[MaxMoves];
      const int n = GenerateLegalMoves(b, moves);
      if (n == 0) break;
      // Each legal move of the position is tried, not just the one played, so a clash between two
      // similar moves shows up.
      for (int i = 0; i < n; ++i) {
        const std::string san = Notation::image(b, moves[i], Notation::SAN_OUT);
        const Move back = Notation::value(b, b.sideToMove, Notation::SAN_IN, san);
        ASSERT_TRUE(MovesEqual(back, moves[i])) << fenOf(b) << " " << san;
      }
      // Played after the loop, because the texts above belong to the position before it.
      b.doMove(moves[rng() % n]);
    }
  }
}

}  // namespace
}  // namespace merlon::test
