// core_board_test.cpp: Board: FEN round trips, keys, castling rights, draws, checks and pins.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core_support.h"
#include "engine/boardhash.h"
#include "engine/chessio.h"

namespace merlon::test {
namespace {

// Builds boards from FEN text or by playing coordinate moves, then checks them against fixed
// expectations or against values computed afresh. The board carries keys, material and a
// repetition history along as moves are made, so many tests compare these with a full
// recomputation from the squares. Others ask one question in two ways, such as a quick check test
// against the full one, and require the same answer. The state saved before a move has to be
// handed back when that move is undone, and boards edited by hand need setSecondaryVars before
// they are queried.
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

TEST(BoardFen, RoundTripsAndDefaults) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Counters after the en passant field are optional and are left out of the expected text.
  // Leading blanks and an upper-case side letter are accepted, and so is a board with no pieces at
  // all, so code that uses a parsed board can't take a king for granted.
  const Case cases[] = {
      {kStart, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"},
      {"8/8/8/8/8/8/8/8 w - -", "8/8/8/8/8/8/8/8 w - -"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b Kq - 5 40", "r3k2r/8/8/8/8/8/8/R3K2R b Kq -"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qk -", "r3k2r/8/8/8/8/8/8/R3K2R w Qk -"},
      {"  4k3/8/8/8/8/8/8/4K3 B - -", "4k3/8/8/8/8/8/8/4K3 b - -"},
      // En passant kept when a pawn of the side to move stands beside, dropped otherwise.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "4k3/8/8/3pP3/8/8/8/4K3 w - d6"},
      {"4k3/8/8/3p4/8/8/8/4K3 w - d6", "4k3/8/8/3p4/8/8/8/4K3 w - -"},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3"},
      // Ranks given short stay empty.
      {"4k3/8/8/8 w - -", "4k3/8/8/8/8/8/8/8 w - -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Board b;
    ASSERT_TRUE(BoardIO::readFEN(b, c.in));
    EXPECT_EQ(fenOf(b), c.out);
    // The counter starts at 1 even for the case whose text says 5, since readFEN doesn't take it
    // over.
    EXPECT_EQ(b.state.halfMoves, 1);
    // The position just read is itself the first history entry, so repTop is 1 and later
    // repetition counts can find the starting position.
    EXPECT_EQ(b.repTop, 1);
    EXPECT_EQ(b.repHistory[0], b.hashCode());
    EXPECT_EQ(b.hashCode(), BoardHash::hashCode(b));
  }
}

// Passing true makes fenOf append the counters. The input's 37 and 99 come out as 0 and 1, so a
// round trip through text loses them.
TEST(BoardFen, CountersAreAlwaysZeroOne) {
  Board b = boardFrom("4k3/8/8/8/8/8/8/4K3 w - - 37 99");
  EXPECT_EQ(fenOf(b, true), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
}

TEST(BoardFen, RejectsMalformedText) {
  // Short boards pass in the round trip test, but excess is refused: a ninth rank, a digit 9, or
  // nine pieces in one rank. The en passant field is required even when it is just a dash, while
  // the counters after it may be absent.
  const char* bad[] = {
      "",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",  // no en passant field
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KXkq -",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z9",
      "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "8/8/8/8/8/8/8/8/8 w - -",
      "rnbqkbnr/pppp#ppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "P3k3/8/8/8/8/8/8/4K3 w - -",  // pawns cannot stand on the first or last rank
      "4k3/8/8/8/8/8/8/4K2p b - -",
      "4k3/8/8/8/8/8/8/4K2K w - -",  // one king per side
  };
  for (const char* text : bad) {
    // A fresh board for each text keeps whatever a failed parse leaves behind from reaching the
    // next case.
    Board b;
    EXPECT_FALSE(BoardIO::readFEN(b, text)) << text;
  }
}

TEST(BoardFen, StreamOperatorsAndLoadFen) {
  // The blank first line is skipped, the second line gives the position, and the third has to fail
  // without being taken for a board.
  std::istringstream in("\n4k3/8/8/8/8/8/8/4K3 b - - 0 1\nnot a fen\n");
  Board b;
  ASSERT_TRUE(ChessIO::load_fen(in, b));
  EXPECT_EQ(fenOf(b), "4k3/8/8/8/8/8/8/4K3 b - -");
  // load_fen leaves the counter at 0, unlike readFEN, which leaves it at 1 for text without
  // counters.
  EXPECT_EQ(b.state.halfMoves, 0);
  EXPECT_FALSE(ChessIO::load_fen(in, b));
}

TEST(BoardKeys, IncrementalKeysMatchRecomputationOverRandomGames) {
  // The fixed seed makes each run play the same games, so a failure can be reproduced.
  std::mt19937 rng(12345);
  for (int game = 0; game < 40; ++game) {
    Board b;
    std::vector<std::pair<Move, BoardState>> line;
    for (int ply = 0; ply < 120; ++ply) {
      Move moves[MaxMoves];
      const int n = GenerateLegalMoves(b, moves);
      // Mate and stalemate end the game here. Without this exit the modulo below would divide by
      // zero.
      if (n == 0) break;
      const Move m = moves[rng() % n];
      // The state has to be saved before doMove changes it, because undoMove takes both the move
      // and the state that preceded it.
      line.push_back({m, b.state});
      b.doMove(m);
      ASSERT_EQ(b.hashCode(), BoardHash::hashCode(b)) << fenOf(b);
      ASSERT_EQ(b.pawnKey[White], BoardHash::pawnHash(b, White));
      ASSERT_EQ(b.pawnKey[Black], BoardHash::pawnHash(b, Black));
      // repTop is one past the newest entry, so the entry below it must be the key of the position
      // now on the board.
      ASSERT_EQ(b.repHistory[b.repTop - 1], b.hashCode());
      // A board rebuilt from text knows nothing of how the position arose. Its key can agree only
      // if the key ignores what FEN can't express, such as the side on which a king has castled.
      Board rebuilt = boardFrom(fenOf(b));
      ASSERT_EQ(rebuilt.hashCode(), b.hashCode()) << fenOf(b);
      ASSERT_EQ(rebuilt.material[White].info, b.material[White].info);
      ASSERT_EQ(rebuilt.material[Black].value, b.material[Black].value);
      ASSERT_EQ(rebuilt.occupied, b.occupied);
    }
    // Unmaking the whole game restores the start exactly.
    const Board start;
    // Moves come off in reverse order, each with its own saved state. Any other order would put
    // pieces back on a board they didn't leave.
    while (!line.empty()) {
      b.undoMove(line.back().first, line.back().second);
      line.pop_back();
    }
    EXPECT_EQ(fenOf(b), fenOf(start));
    EXPECT_EQ(b.hashCode(), start.hashCode());
    // The history must shrink along with the moves, down to the single entry for the starting
    // position.
    EXPECT_EQ(b.repTop, 1);
    for (int sq = 0; sq < 64; ++sq) EXPECT_EQ(b.squares[sq], start.squares[sq]);
  }
}

TEST(BoardKeys, SideToMoveIsBit63Only) {
  const Board w = boardFrom("4k3/8/8/8/8/8/8/4K2R w K -");
  const Board bl = boardFrom("4k3/8/8/8/8/8/8/4K2R b K -");
  // With placement and castling rights equal, everything else cancels in the exclusive or and just
  // the side bit remains. The next check shows that the bit is set when White is to move.
  EXPECT_EQ(w.hashCode() ^ bl.hashCode(), BoardHash::SideBit);
  EXPECT_TRUE(w.hashCode() & BoardHash::SideBit);
}

TEST(BoardKeys, UncapturableDoubleStepLeavesNoEnPassantSquare) {
  Board b;
  play(b, "e2e4");
  EXPECT_EQ(b.enPassantSq(), InvalidSquare);
  // This text names e3, but no black pawn stands on d4 or f4, so the parser drops the square.
  // Playing the move and reading the text must therefore give one key, or repetitions would be
  // missed.
  const Board same = boardFrom("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
  EXPECT_EQ(b.hashCode(), same.hashCode());
  // With a black pawn beside the target the square is kept, and the key differs.
  Board c = boardFrom("rnbqkbnr/ppp1pppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR w KQkq -");
  play(c, "e2e4");
  // The stored square is that of the pawn that moved, not the one it passed over. Counting from a1
  // as 0, e4 is 3 * 8 + 4 = 28, while FEN would write e3.
  EXPECT_EQ(c.enPassantSq(), 28);
  // The pieces stand alike in both positions. The key differs because one of them allows the en
  // passant capture.
  EXPECT_NE(c.hashCode(),
            boardFrom("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq -").hashCode());
}

TEST(BoardCastling, RightsFollowRookAndKingMoves) {
  struct Case {
    const char* fen;
    const char* moves;  // blank-separated coordinate moves
    CastleType white, black;
  };
  // Rights go when a rook leaves its corner or is captured there. One move can cost both sides: a
  // rook going from h1 to take on h8 ends king side castling for White and for Black.
  const Case cases[] = {
      // The h8 rook is captured: Black keeps queen side; then the a8 rook: no rights.
      {"r3kb1r/6p1/8/8/8/8/8/R3K2R w KQkq -", "h1h8", CanCastleQSide, CanCastleQSide},
      {"r3kb1r/6p1/8/8/8/8/8/R3K2R w KQkq -", "h1h8 g7g6 a1a8", CantCastleEitherSide,
       CantCastleEitherSide},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1b1", CanCastleKSide, CanCastleEitherSide},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1f1", CantCastleEitherSide, CanCastleEitherSide},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", CastledKSide, CanCastleEitherSide},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1 e8g8", CastledQSide, CastledKSide},
      // A king move after castling keeps the castled state.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1 e8c8 g1g2 c8b8", CastledKSide, CastledQSide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " / " + c.moves);
    Board b = boardFrom(c.fen);
    std::istringstream moves(c.moves);
    // Each move is resolved on the board left by the one before, so the list has to be a legal
    // sequence.
    for (std::string m; moves >> m;) play(b, m);
    EXPECT_EQ(b.castleStatus(White), c.white);
    EXPECT_EQ(b.castleStatus(Black), c.black);
    EXPECT_EQ(b.hashCode(), BoardHash::hashCode(b));
  }
}

TEST(BoardCastling, CastledStatesShareOneKey) {
  Board a = boardFrom("4k3/8/8/8/8/8/8/4K3 w - -");
  Board b = a;
  b.state.castling[White] = CastledKSide;
  // The castling state was written directly instead of through doMove, so the derived fields have
  // to be rebuilt before the key is compared.
  b.setSecondaryVars();
  Board c = a;
  c.state.castling[White] = CastledQSide;
  c.setSecondaryVars();
  // Having castled gives the same future moves as having no rights, so the key treats them alike.
  // The state still tells them apart for other uses.
  EXPECT_EQ(a.hashCode(), b.hashCode());
  EXPECT_EQ(a.hashCode(), c.hashCode());
}

TEST(BoardDraws, MaterialDraw) {
  struct Case {
    const char* fen;
    bool draw;
  };
  // Two opposing bishops draw when they share a square colour: c1 and f8 do, c1 and g8 don't.
  // Knight against knight and bishop against knight are not counted, since a mate can still be
  // constructed, and a lone pawn or rook also rules the draw out.
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - -", true},
      {"4k3/8/8/8/8/8/8/3BK3 w - -", true},
      {"4k3/8/8/8/8/8/8/3NK3 w - -", true},
      {"4kb2/8/8/8/8/8/8/2B1K3 w - -", true},    // both bishops on light squares
      {"4k1b1/8/8/8/8/8/8/2B1K3 w - -", false},  // opposite colours
      {"4kn2/8/8/8/8/8/8/3NK3 w - -", false},
      {"4kn2/8/8/8/8/8/8/3BK3 w - -", false},
      {"4k3/8/8/8/8/8/8/2NNK3 w - -", false},  // 3850 is more than king and minor
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", false},
      {"4k3/8/8/8/8/8/8/3RK3 w - -", false},
  };
  for (const Case& c : cases) EXPECT_EQ(boardFrom(c.fen).materialDraw(), c.draw) << c.fen;
}

TEST(BoardDraws, RepetitionCountsOnlySinceTheLastIrreversibleMove) {
  Board b = boardFrom("4k3/8/8/8/8/8/4P3/R3K3 w - -");
  // The count covers earlier occurrences and leaves out the current one, so a new position gives
  // 0.
  EXPECT_EQ(b.repCount(), 0);
  play(b, "a1a2");
  play(b, "e8d8");
  EXPECT_EQ(b.repCount(), 0);
  play(b, "a2a1");
  play(b, "d8e8");
  // Four plies bring both pieces home. The match is the entry stored when the board was set up,
  // which is why setup has to record it.
  EXPECT_EQ(b.repCount(), 1);
  play(b, "a1a2");
  play(b, "e8d8");
  play(b, "a2a1");
  play(b, "d8e8");
  EXPECT_EQ(b.repCount(), 2);
  EXPECT_EQ(b.repCount(1), 1);  // stops once n is reached
  // Never further back than the last irreversible move.
  const int realHalfMoves = b.state.halfMoves;
  // The start position now lies 4 and 8 plies back. A window of 4 reaches just the nearer
  // occurrence, giving 1, and a window of 2 reaches neither, giving 0.
  b.state.halfMoves = 4;
  EXPECT_EQ(b.repCount(), 1);
  b.state.halfMoves = 2;
  EXPECT_EQ(b.repCount(), 0);
  // The true counter has to return before play goes on, since later moves build on it.
  b.state.halfMoves = realHalfMoves;
  // A pawn move resets the window: the earlier occurrences are no longer seen.
  play(b, "e2e3");
  play(b, "e8d8");
  play(b, "a1a2");
  play(b, "d8e8");
  EXPECT_EQ(b.repCount(), 0);
}

TEST(BoardAttacks, QueriesOnAFixedPosition) {
  // White: Kg1, Qd1, Rf1, Bc4, Nf3, pawns e4 g2 h2; Black: Kg8, Qd8, Rf8, Bb4, Nc6, pawns e5 f7 g7.
  const Board b = boardFrom("3q1rk1/5pp1/2n5/4p3/1bB1P3/5N2/6PP/3Q1RK1 w - -");
  // An invalid square is a legal argument and answers false, so callers needn't test for it first.
  EXPECT_FALSE(b.anyAttacks(InvalidSquare, White));
  EXPECT_TRUE(b.anyAttacks(SquareValue("f7"), White));  // bishop c4
  EXPECT_TRUE(b.anyAttacks(SquareValue("e5"), White));  // knight f3
  EXPECT_FALSE(b.anyAttacks(SquareValue("a8"), White));
  EXPECT_EQ(b.calcAttacks(SquareValue("e5"), White), Bitboard::mask[SquareValue("f3")]);
  // The result names the attackers' squares, not the squares attacked: the e5 pawn by capture, the
  // c6 knight, and the queen down the open file from d8.
  EXPECT_EQ(b.calcAttacks(SquareValue("d4"), Black), Bitboard::mask[SquareValue("e5")] |
                                                         Bitboard::mask[SquareValue("c6")] |
                                                         Bitboard::mask[SquareValue("d8")]);
  // Interpositions on d3: the queen, the bishop, no king, no pawn.
  EXPECT_EQ(b.calcBlocks(SquareValue("d3"), White),
            Bitboard::mask[SquareValue("d1")] | Bitboard::mask[SquareValue("c4")]);
  // Blocking uses pawn pushes where attacking uses pawn captures. The h2 pawn reaches h4 in two
  // steps because h3 is empty.
  EXPECT_EQ(b.calcBlocks(SquareValue("h4"), White),
            Bitboard::mask[SquareValue("h2")] |
                Bitboard::mask[SquareValue("f3")]);  // double push, knight
  // The scan moves by the given step until it meets a piece, here 27, 35, 43, 51, 59, which is d4
  // up to d8. It returns that square only if the piece has the requested colour and attacks along
  // the line.
  EXPECT_EQ(b.getDirectionalAttack(SquareValue("d4"), 8, Black), SquareValue("d8"));
  EXPECT_EQ(b.getDirectionalAttack(SquareValue("d4"), -8, Black), InvalidSquare);  // own queen d1
  EXPECT_TRUE(b.clear(SquareValue("d1"), SquareValue("d8")));
  // d1 and e3 share no rank, file or diagonal, so the answer is false even though nothing stands
  // near them.
  EXPECT_FALSE(b.clear(SquareValue("d1"), SquareValue("e3")));
  EXPECT_EQ(b.allPawnAttacks(Black),
            Bitboard::mask[SquareValue("d4")] | Bitboard::mask[SquareValue("f4")] |
                Bitboard::mask[SquareValue("e6")] | Bitboard::mask[SquareValue("g6")] |
                Bitboard::mask[SquareValue("f6")] | Bitboard::mask[SquareValue("h6")]);
  // The first piece met is part of the result even when it is a friend: f3 holds White's own
  // knight, and the squares beyond it are left out.
  EXPECT_EQ(b.fileAttacks(SquareValue("f1")),
            Bitboard::mask[SquareValue("f2")] | Bitboard::mask[SquareValue("f3")]);
}

TEST(BoardAttacks, BatteriesSeeThroughOwnSliders) {
  const Board b = boardFrom("4k3/8/8/8/8/8/R7/RQ2K3 w - -");
  EXPECT_TRUE(b.rookAttacks(SquareValue("a1"), White).isSet(SquareValue("a8")));
  // The plain lookup stops at the rook on a2. The board's version looks through it, so doubled
  // rooks both count as bearing on a8.
  EXPECT_FALSE(Attacks::rookAttacks(SquareValue("a1"), b.occupied).isSet(SquareValue("a8")));
  const Board d = boardFrom("4k3/8/8/8/8/2Q5/1B6/4K3 w - -");
  EXPECT_TRUE(d.bishopAttacks(SquareValue("b2"), White).isSet(SquareValue("f6")));
}

TEST(BoardChecks, CheckStatusFromTheLastMove) {
  struct Case {
    const char* fen;
    const char* move;
    CheckStatusType expected;
  };
  // The cases separate the ways a check can arise: the moved piece itself, a line it opens, a
  // promoted piece, the rook after castling, and an en passant capture. Queen side castling checks
  // a king on d8 because the rook lands on d1, but not a king on e8.
  const Case cases[] = {
      {"4k3/8/8/8/8/4B3/8/4R1K1 w - -", "e3c5", InCheck},  // bishop uncovers the rook's file
      {"4k3/8/8/8/8/4B3/8/4R1K1 w - -", "g1h1", NotInCheck},
      {"4k3/8/8/8/8/4N3/8/4R1K1 w - -", "e3d5", InCheck},  // discovered
      {"4k3/8/8/8/8/4N3/8/4R1K1 w - -", "e3f5", InCheck},  // discovered
      {"4k3/8/8/8/8/8/3N4/6K1 w - -", "d2f3", NotInCheck},
      {"4k3/8/8/8/8/8/3N4/6K1 w - -", "d2c4", NotInCheck},
      {"4k3/8/8/1N6/8/8/8/6K1 w - -", "b5d4", NotInCheck},
      {"4k3/8/8/1N6/8/8/8/6K1 w - -", "b5d6", InCheck},
      {"4k3/8/8/8/8/8/8/R5K1 w - -", "a1a8", InCheck},
      {"4k3/7B/8/8/8/8/R7/6K1 w - -", "a2a3", NotInCheck},
      {"4k3/8/8/8/8/8/8/Q5K1 w - -", "a1a4", InCheck},
      {"4k3/8/8/8/8/8/8/Q5K1 w - -", "a1b2", NotInCheck},
      {"4k3/8/8/3P4/8/8/8/6K1 w - -", "d5d6", NotInCheck},
      {"4k3/8/3P4/8/8/8/8/6K1 w - -", "d6d7", InCheck},
      {"3k4/4P3/8/8/8/8/8/6K1 w - -", "e7e8q", InCheck},
      {"3k4/4P3/8/8/8/8/8/6K1 w - -", "e7e8n", NotInCheck},
      {"3k4/8/8/8/8/8/8/R3K3 w Q -", "e1c1", InCheck},
      {"4k3/8/8/8/8/8/8/R3K3 w Q -", "e1c1", NotInCheck},
      {"8/2k5/8/3pP3/8/8/8/6K1 w - d6", "e5d6", InCheck},
      {"2k5/8/8/3pP3/8/8/8/6K1 w - d6", "e5d6", NotInCheck},
      {"4k3/8/8/8/8/8/8/4K3 w - -", "e1e2", NotInCheck},
      {"8/8/8/8/3k4/8/3K4/8 w - -", "d2c2", NotInCheck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    Board b = boardFrom(c.fen);
    const Move m = moveFrom(b, c.move);
    b.doMove(m);
    // The copy is taken before either query, so the full computation can't lean on anything the
    // quicker one may store in the board.
    Board full = b;
    EXPECT_EQ(b.checkStatus(m), c.expected);
    EXPECT_EQ(full.getCheckStatus(), c.expected);
  }
}

TEST(BoardChecks, WouldCheckBeforeTheMove) {
  struct Case {
    const char* fen;
    const char* move;
    int expected;
  };
  // An answer of 2 means undecided and appears for castling and for en passant unless the
  // capturing pawn itself gives check. Promotions are judged by the new piece: a queen on e8
  // checks d8, while a knight there doesn't.
  const Case cases[] = {
      {"4k3/8/8/8/8/4B3/8/4R1K1 w - -", "e3c5", 1},  // discovered
      {"4k3/8/8/8/8/8/8/R5K1 w - -", "a1a8", 1},    {"4k3/8/8/8/8/8/8/R5K1 w - -", "a1a7", 0},
      {"4k3/8/8/1N6/8/8/8/6K1 w - -", "b5d6", 1},   {"4k3/8/8/1N6/8/8/8/6K1 w - -", "b5a3", 0},
      {"4k3/8/3P4/8/8/8/8/6K1 w - -", "d6d7", 1},   {"3k4/4P3/8/8/8/8/8/6K1 w - -", "e7e8q", 1},
      {"3k4/4P3/8/8/8/8/8/6K1 w - -", "e7e8n", 0},  {"5k2/4P3/8/8/8/8/8/6K1 w - -", "e7e8n", 0},
      {"3k4/8/4P3/8/8/8/8/6K1 w - -", "e6e7", 1},   {"4k3/8/8/8/8/8/8/R3K3 w Q -", "e1c1", 2},
      {"4k3/8/8/3pP3/8/8/8/6K1 w - d6", "e5d6", 2}, {"8/2k5/8/3pP3/8/8/8/6K1 w - d6", "e5d6", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    Board b = boardFrom(c.fen);
    const Move m = moveFrom(b, c.move);
    const int answer = b.wouldCheck(m);
    EXPECT_EQ(answer, c.expected);
    // Undecided answers are skipped because they claim nothing. A definite 0 or 1 is tested by
    // making the move and asking for the real status, so the prediction has to come first.
    if (answer != 2) {
      b.doMove(m);
      EXPECT_EQ(b.getCheckStatus() == InCheck, answer == 1);
    }
  }
}

TEST(BoardPins, PinsAndDiscoveredLines) {
  // White Ke1, Be2 (pinned by the black rook on e8), Nd2 (pinned by the bishop b4), Rf1.
  const Board b = boardFrom("4r1k1/8/8/8/1b6/8/3NB3/4KR2 w - -");
  const Square e1 = SquareValue("e1"), e2 = SquareValue("e2"), d2 = SquareValue("d2");
  // d3 lies off the e-file and f3 lies off the diagonal from b4 to e1, so either move would expose
  // the king.
  EXPECT_TRUE(b.isPinned(White, e2, SquareValue("d3")));
  EXPECT_TRUE(b.isPinned(White, d2, SquareValue("f3")));
  EXPECT_FALSE(b.isPinned(White, SquareValue("f1"), SquareValue("f5")));
  // getPinned finds pieces of the sliders' own colour (discovered-check candidates).
  EXPECT_EQ(b.getPinned(e1, Black), Bitboard());
  EXPECT_EQ(b.getPinned(e1, White), Bitboard());
  const Board c = boardFrom("6k1/8/8/8/8/8/6N1/6RK w - -");
  // The g2 knight stands between its own rook on g1 and the black king, so moving it would give
  // check.
  EXPECT_EQ(c.getPinned(SquareValue("g8"), White), Bitboard::mask[SquareValue("g2")]);
  Board moved = c;
  play(moved, "g2e3");
  // These are asked after the knight has gone. They take the square it left and test whether a
  // slider now bears on the king through it, here along the g-file and on no diagonal.
  EXPECT_TRUE(moved.discAttack(SquareValue("g2"), SquareValue("g8"), White));
  EXPECT_TRUE(moved.discAttackRankFile(SquareValue("g2"), SquareValue("g8"), White));
  EXPECT_FALSE(moved.discAttackDiag(SquareValue("g2"), SquareValue("g8"), White));
  // Pins for the evaluation: a bishop against a rook, a rook against a bishop.
  const Board q = boardFrom("6k1/5r2/8/8/8/1B6/8/6K1 w - -");
  EXPECT_TRUE(q.pinOnDiag(SquareValue("b3"), SquareValue("g8"), Black));
  const Board r = boardFrom("4k3/4b3/8/8/8/8/8/4R1K1 w - -");
  EXPECT_TRUE(r.pinOnRankOrFile(SquareValue("e1"), SquareValue("e8"), Black));
  const Board s = boardFrom("4k3/4r3/8/8/8/8/8/4R1K1 w - -");
  // A rook facing a rook on the file can still move along it or capture, so this isn't counted as
  // a pin.
  EXPECT_FALSE(s.pinOnRankOrFile(SquareValue("e1"), SquareValue("e8"), Black));
}

TEST(BoardPins, PinnedPiecesStandAloneBetweenKingAndSlider) {
  struct Case {
    const char* fen;
    ColorType side;
    std::vector<const char*> pinned;
  };
  const Case cases[] = {
      // Rook on the file and bishop on the diagonal, each pinning one piece.
      {"4r1k1/8/8/8/1b6/8/3NB3/4KR2 w - -", White, {"e2", "d2"}},
      // Two pieces between: neither is pinned.
      {"4r1k1/8/8/8/8/4N3/4B3/4K3 w - -", White, {}},
      // An enemy piece alone between: nothing of ours is pinned.
      {"4r1k1/8/8/8/8/8/4n3/4K3 w - -", White, {}},
      // Our piece behind an enemy piece on the line is not pinned either.
      {"4r1k1/8/8/8/4B3/8/4n3/4K3 w - -", White, {}},
      // A rook pins along the rank, a queen along the diagonal.
      {"6k1/8/8/8/6q1/8/4P3/r1NK4 w - -", White, {"c1", "e2"}},
      // The wrong slider for a line pins nothing: a bishop on the rank, beside a queen that pins.
      {"6k1/8/8/8/8/8/8/q1NK1B1b w - -", White, {"c1"}},
      // Black's pinned pawn and knight.
      {"4k3/3p4/8/1B6/8/8/R7/4K3 b - -", Black, {"d7"}},
      {"4k3/4n3/8/8/8/8/4Q3/4K3 b - -", Black, {"e7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const Board b = boardFrom(c.fen);
    // The set starts empty, so a case with an empty list demands that nothing at all is reported.
    Bitboard expected;
    for (const char* sq : c.pinned) expected.set(SquareValue(sq));
    EXPECT_EQ(b.pinnedPieces(c.side), expected);
  }
  // Without a king nothing is pinned.
  Board kingless;
  kingless.makeEmpty();
  // The e2 bishop faces a rook up an open file, which would suit a pin if a white king stood
  // behind it. The search has to cope with having no king square to start from.
  kingless.squares[SquareValue("e2")] = MakePiece(Bishop, White);
  kingless.squares[SquareValue("e8")] = MakePiece(Rook, Black);
  kingless.squares[SquareValue("a8")] = MakePiece(King, Black);
  kingless.setSecondaryVars();
  EXPECT_EQ(kingless.pinnedPieces(White), Bitboard());
}

TEST(BoardCopy, CopiesOnlyTheUsedHistory) {
  Board b;
  play(b, "g1f3");
  play(b, "g8f6");
  Board c(b);
  EXPECT_EQ(c.repTop, 3);
  // Just the three used entries are compared: the start and one for each ply. What lies beyond
  // repTop in a copy isn't part of the contract.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.repHistory[i], b.repHistory[i]);
  Board d;
  d = c;
  EXPECT_EQ(fenOf(d), fenOf(b));
  d.reset();
  EXPECT_EQ(fenOf(d), fenOf(Board()));
}

TEST(BoardNull, NullMoveFlipsSideAndClearsEnPassant) {
  Board b = boardFrom("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
  // A null move alters the state as a real one does, so the same saved copy is needed to get the
  // en passant square and the key back.
  const BoardState saved = b.state;
  const uint64_t key = b.hashCode();
  b.doNull();
  EXPECT_EQ(b.sideToMove, Black);
  EXPECT_EQ(b.enPassantSq(), InvalidSquare);
  EXPECT_EQ(b.hashCode(), BoardHash::hashCode(b));
  // NullMove tells undoMove that no piece has to go back. The side to move and the history length
  // must still be reversed.
  b.undoMove(NullMove, saved);
  EXPECT_EQ(b.hashCode(), key);
  EXPECT_EQ(b.sideToMove, White);
  EXPECT_EQ(b.repTop, 1);
}

}  // namespace
}  // namespace merlon::test
