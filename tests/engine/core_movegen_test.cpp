// core_movegen_test.cpp: perft, the staged order, evasions, checks, root moves, SEE and validMove.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "core_support.h"
#include "engine/history.h"
#include "engine/perft.h"
#include "engine/see.h"

namespace merlon::test {
namespace {

// Checks move generation, exchange evaluation and move validation against known node counts, brute
// force and values worked out by hand. A typical test builds a Board from a FEN string, asks a
// generator for moves and compares their coordinate text with what a slower path finds, such as
// making a move on a copy and looking at the king. Where a board is reused instead of copied, its
// state is saved before doMove and handed back to undoMove. Killers belong to a SearchContext made
// by the test, while the history table is static and shared, so its test clears it before and
// after use.
constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
constexpr const char* kKiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
constexpr const char* kEndgame = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
constexpr const char* kPromotions = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -";
constexpr const char* kTricky = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -";
constexpr const char* kMiddlegame =
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -";

// Runs two counters over the same board, so when just one of them misses the number the error lies
// in that counter and not in move generation. Rows of one position rise in depth: the first that
// fails gives the smallest tree to look through.
TEST(Perft, PublishedCountsAtShallowDepths) {
  struct Case {
    const char* fen;
    int depth;
    uint64_t nodes;
  };
  const Case cases[] = {
      {kStartFen, 1, 20},     {kStartFen, 2, 400},    {kStartFen, 3, 8902},
      {kStartFen, 4, 197281}, {kKiwipete, 1, 48},     {kKiwipete, 2, 2039},
      {kKiwipete, 3, 97862},  {kEndgame, 1, 14},      {kEndgame, 2, 191},
      {kEndgame, 3, 2812},    {kEndgame, 4, 43238},   {kEndgame, 5, 674624},
      {kPromotions, 1, 6},    {kPromotions, 2, 264},  {kPromotions, 3, 9467},
      {kTricky, 1, 44},       {kTricky, 2, 1486},     {kTricky, 3, 62379},
      {kMiddlegame, 1, 46},   {kMiddlegame, 2, 2079}, {kMiddlegame, 3, 89890},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " depth " + std::to_string(c.depth));
    Board b = boardFrom(c.fen);
    // Taken first because both counters make and unmake moves on this very board.
    const std::string before = fenOf(b);
    EXPECT_EQ(Perft::count(b, c.depth), c.nodes);
    EXPECT_EQ(Perft::countBulk(b, c.depth), c.nodes);
    EXPECT_EQ(fenOf(b), before);  // everything made was unmade
  }
}

// Perft judges legality before making a move, from the pins of the node; the legal move list
// makes every move and asks wasLegal. Both must agree everywhere, pins and en passant included.
TEST(Perft, AgreesWithMakeAndTestOverRandomGames) {
  // A fixed seed replays the same games on each run, so a position printed on failure can be
  // reached again.
  std::mt19937 rng(2024);
  int positions = 0;
  for (const char* fen : {kStartFen, kKiwipete, kEndgame, kPromotions, kTricky}) {
    for (int game = 0; game < 12; ++game) {
      Board b = boardFrom(fen);
      for (int ply = 0; ply < 60; ++ply) {
        Move moves[MaxMoves];
        const int n = GenerateLegalMoves(b, moves);
        // The count at depth 2 is the sum of the reply counts: 20 first moves with 20 replies each
        // give 400 from the start position.
        uint64_t expected = 0;
        for (int i = 0; i < n; ++i) {
          // undoMove needs the state from before the move, so it is copied while the board is
          // still untouched.
          const BoardState saved = b.state;
          b.doMove(moves[i]);
          Move replies[MaxMoves];
          expected += uint64_t(GenerateLegalMoves(b, replies));
          b.undoMove(moves[i], saved);
        }
        ASSERT_EQ(Perft::count(b, 2), expected) << fenOf(b);
        ASSERT_EQ(Perft::countBulk(b, 2), expected) << fenOf(b);
        ++positions;
        // The break comes after the comparison, so mate and stalemate are compared too, with 0
        // expected. It also keeps rng() % n from dividing by zero.
        if (n == 0) break;
        // This move is not taken back: it carries the game to the next position.
        b.doMove(moves[rng() % n]);
      }
    }
  }
  // Five positions with 12 games of up to 60 plies give at most 3600 positions. The floor catches
  // games that end so early that little was compared.
  EXPECT_GT(positions, 1000);
}

// At depth 2 a root move's node count is its number of replies, and no first move of White changes
// Black's 20, so the parts must add up to 20 * 20 = 400.
TEST(Perft, DivideListsEveryRootMove) {
  Board b = boardFrom(kStartFen);
  const auto division = Perft::divide(b, 2, false);
  ASSERT_EQ(division.size(), 20u);
  uint64_t total = 0;
  for (const auto& d : division) {
    EXPECT_EQ(d.nodes, 20u) << d.move;
    total += d.nodes;
  }
  EXPECT_EQ(total, 400u);
}

// Collects what the staged generator hands out, keeping only legal moves.
std::vector<Move> stagedLegal(Board& b, unsigned ply, SearchContext* ctx = nullptr,
                              Move hash = NullMove) {
  MoveGenerator gen(b, ctx, ply, hash);
  std::vector<Move> out;
  // Read once, before any move is made, because it decides which of the two generator calls serves
  // the whole loop.
  const bool check = b.checkStatus() == InCheck;
  for (Move m = check ? gen.nextEvasion() : gen.nextMove(); !IsNull(m);
       m = check ? gen.nextEvasion() : gen.nextMove()) {
    const BoardState saved = b.state;
    b.doMove(m);
    // wasLegal is asked while the move is still on the board. Evasions skip the question, so an
    // illegal one stays in the result and shows up as a surplus move in the caller's comparison.
    const bool legal = check || b.wasLegal(m);
    b.undoMove(m, saved);
    if (legal) out.push_back(m);
  }
  return out;
}

TEST(StagedGenerator, HandsOutEveryLegalMoveOnceInPhaseOrder) {
  std::mt19937 rng(4242);
  for (int game = 0; game < 30; ++game) {
    Board b;
    for (int ply = 0; ply < 80; ++ply) {
      Move legal[MaxMoves];
      const int n = GenerateLegalMoves(b, legal);
      if (n == 0) break;
      SearchContext ctx;
      // Killers and a hash move from the legal list, so that phases 1, 3 and 4 take part.
      ctx.setKiller(legal[rng() % n], 0);
      ctx.setKiller(legal[rng() % n], 0);
      const Move hash = legal[rng() % n];
      const std::vector<Move> staged = stagedLegal(b, 0, &ctx, hash);
      // Multisets, because a move handed out twice, say once as the hash move and again as a
      // killer, would vanish in a set but makes the contents differ here.
      std::multiset<std::string> a, want;
      for (Move m : staged) a.insert(uci(b, m));
      for (int i = 0; i < n; ++i) want.insert(uci(b, legal[i]));
      ASSERT_EQ(a, want) << fenOf(b);
      // The hash move in front and the rising phases are demanded of nextMove; a position in check
      // was served by nextEvasion instead.
      if (b.checkStatus() != InCheck) {
        EXPECT_TRUE(MovesEqual(staged.front(), hash)) << fenOf(b);
        for (size_t i = 1; i < staged.size(); ++i)
          ASSERT_LE(GetPhase(staged[i - 1]), GetPhase(staged[i])) << fenOf(b);
      }
      b.doMove(legal[rng() % n]);
    }
  }
}

TEST(StagedGenerator, UnderpromotionsToRookAndBishopOnlyAtTheRoot) {
  Board b = boardFrom("8/P6k/8/8/8/8/8/K7 w - -");
  // The staged order sorts them by MVV_LVA; the plain list keeps queen, knight, rook, bishop.
  auto promotions = [&](unsigned ply) {
    std::string s;
    for (Move m : stagedLegal(b, ply))
      if (IsPromotion(m)) s += PieceImage(PromoteTo(m));
    return s;
  };
  // The same pawn moves and nothing is taken, so the promotion piece alone decides the order, and
  // the rook comes ahead of the knight.
  EXPECT_EQ(promotions(0), "QRNB");
  EXPECT_EQ(promotions(3), "QN");
  for (unsigned ply : {0u, 3u}) {
    MoveGenerator gen(b, nullptr, ply);
    Move moves[MaxMoves];
    // The target set holds Black's pieces, yet a8 is empty: the quiet promotion is listed with the
    // captures although its square is not a target.
    const int n = gen.generateCaptures(moves, b.occupiedBy[Black]);
    std::string s;
    for (int i = 0; i < n; ++i) s += PieceImage(PromoteTo(moves[i]));
    EXPECT_EQ(s, ply == 0 ? "QNRB" : "QN");
  }
}

TEST(StagedGenerator, LosingCapturesComeAfterQuietMoves) {
  // Rxd5 loses the rook to the pawn on e6; Bxb7 wins an undefended pawn.
  Board b = boardFrom("6k1/1p6/B3p3/3p4/8/8/8/3R2K1 w - -");
  MoveGenerator gen(b, nullptr, 1);
  std::vector<Move> order;
  for (Move m = gen.nextMove(); !IsNull(m); m = gen.nextMove()) order.push_back(m);
  auto find = [&](const char* text) {
    for (size_t i = 0; i < order.size(); ++i)
      if (uci(b, order[i]) == text) return i;
    // The size stands for "not found", so the ASSERT_LT lines below also prove that both captures
    // were generated.
    return order.size();
  };
  const size_t rook = find("d1d5"), bishop = find("a6b7");
  ASSERT_LT(rook, order.size());
  ASSERT_LT(bishop, order.size());
  EXPECT_EQ(GetPhase(order[bishop]), WinningCapturePhase);
  // Rxd5 exd5 nets 100 - 500 = -400, while Bxb7 nets a clear 100; the sign of the exchange
  // separates the two phases.
  EXPECT_EQ(GetPhase(order[rook]), LosingCapturePhase);
  // These two are the only captures in the position, so the losing one has to be the very last
  // move.
  EXPECT_EQ(rook, order.size() - 1);
  for (size_t i = 0; i < order.size(); ++i)
    if (!IsCapture(order[i])) {
      EXPECT_LT(i, rook);
    }
}

TEST(StagedGenerator, WinningCapturesComeByVictimThenByTheLeastValuableTaker) {
  // The queen takes an undefended rook on a8; the pawn and the knight can take the knight on
  // d5, which the pawn on e6 defends; the bishop takes that pawn, undefended.
  Board b = boardFrom("r5k1/7p/4p3/3n4/4P1B1/2N5/8/Q5K1 w - -");
  MoveGenerator gen(b, nullptr, 1);
  std::vector<std::string> captures;
  for (Move m = gen.nextMove(); !IsNull(m); m = gen.nextMove())
    if (GetPhase(m) == WinningCapturePhase) captures.push_back(uci(b, m));
  // The victim counts before the taker. By victim minus taker alone the queen's capture would
  // score 500 - 975 = -475 and fall behind the pawn's 325 - 100 = 225 and the knight's 325 - 325 =
  // 0.
  const std::vector<std::string> want = {"a1a8", "e4d5", "c3d5"};
  // Stops the test before the slice below could reach past the end of a shorter list.
  ASSERT_GE(captures.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(captures.begin(), captures.begin() + 3), want);
}

TEST(StagedGenerator, KillersComeBeforeQuietMovesAndInvalidOnesAreSkipped) {
  Board b = boardFrom("6k1/8/8/8/8/8/8/R5K1 w - -");
  SearchContext ctx;
  const Move quiet = moveFrom(b, "a1a5");
  const Move missing = CreateMove(SquareValue("c3"), SquareValue("d5"), Knight);  // no knight on c3
  ctx.setKiller(missing, 4);
  // The newer killer takes the first slot and the older one moves to the second.
  ctx.setKiller(quiet, 4);
  Move first, second;
  ctx.getKillers(4, first, second);
  EXPECT_TRUE(MovesEqual(first, quiet));
  EXPECT_TRUE(MovesEqual(second, missing));
  // Killers are stored by ply, not by position, so the generator has to test each against the
  // board before handing it out.
  MoveGenerator gen(b, &ctx, 4);
  const Move m1 = gen.nextMove();
  EXPECT_TRUE(MovesEqual(m1, quiet));
  EXPECT_EQ(GetPhase(m1), KillerPhase1);
  // Starts at 1 for the killer already taken, which the quiet phase must not repeat.
  int count = 1;
  for (Move m = gen.nextMove(); !IsNull(m); m = gen.nextMove()) {
    EXPECT_FALSE(MovesEqual(m, quiet));
    EXPECT_FALSE(MovesEqual(m, missing));
    EXPECT_EQ(GetPhase(m), HistoryPhase);
    ++count;
  }
  EXPECT_EQ(count, 17);  // 12 rook and 5 king moves
  // The same killer twice does not push the old first killer out.
  ctx.setKiller(quiet, 4);
  ctx.getKillers(4, first, second);
  // Had the repeat shifted the slots, both would now hold Ra5.
  EXPECT_TRUE(MovesEqual(second, missing));
}

TEST(StagedGenerator, HistoryOrdersQuietMoves) {
  // The exact counters below hold only if nothing was recorded earlier in the same process.
  History::clearHistory();
  Board b = boardFrom("6k1/8/8/8/8/8/8/R5K1 w - -");
  const Move best = moveFrom(b, "a1a7");
  const Move tried[] = {moveFrom(b, "a1a2"), best};
  History::updateHistory(b, tried, 2, best, 8, White);
  // Entries are found by piece and destination, so the origin a1 plays no part.
  const HistoryEntry& e = History::history[MakePiece(Rook, White)][SquareValue("a7")];
  EXPECT_EQ(e.value, 16);
  EXPECT_EQ(e.hits, 2);
  EXPECT_EQ(e.misses, 2);
  EXPECT_EQ(e.total, 3);
  SearchContext ctx;
  MoveGenerator gen(b, &ctx, 2);
  // There is no hash move and the new context holds no killers, so the history value decides and
  // lifts Ra7 to the front.
  EXPECT_TRUE(MovesEqual(gen.nextMove(), best));
  // Values past 32768 halve the whole table.
  for (int i = 0; i < 600; ++i) History::updateHistory(b, tried + 1, 1, best, 16, White);
  EXPECT_LE(History::history[MakePiece(Rook, White)][SquareValue("a7")].value, 0x8000);
  History::clearHistory();
  EXPECT_EQ(History::history[MakePiece(Rook, White)][SquareValue("a7")].value, 0);
  // A cleared entry reports a rate of 32768 and not 0, so a move without a record does not read
  // like one that never succeeded.
  EXPECT_EQ(History::successRate(MakePiece(Rook, White), SquareValue("a7")), 32768);
}

TEST(Evasions, AreLegalAndComplete) {
  const char* fens[] = {
      "4k3/8/8/8/8/8/3q4/4K3 w - -",      // capture or run
      "4k3/8/8/8/1b6/8/8/4K2R w K -",     // block, no castling in check
      "4k3/8/8/8/8/5n2/8/4K3 w - -",      // a knight cannot be blocked
      "4k3/8/8/8/8/5n2/8/4K2r w - -",     // double check: king moves only
      "8/8/8/2k5/3Pp3/8/8/4K3 b - d3",    // en passant takes the checking pawn
      "8/8/8/2k5/3Pp3/8/5B2/4K3 b - d3",  // ... unless that opens a diagonal
      "4k3/8/8/8/8/8/5PPP/r5K1 w - -",    // back rank: mate
      "7k/8/8/8/8/8/1p6/K1R5 w - -",
      "3k4/8/8/8/8/8/8/r2K4 w - -",
      "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -",  // mated
  };
  for (const char* fen : fens) {
    SCOPED_TRACE(fen);
    Board b = boardFrom(fen);
    // generateEvasions answers a check, so a position without one is passed over.
    if (b.checkStatus() != InCheck) continue;
    Move ev[MaxMoves];
    MoveGenerator gen(b);
    const int n = gen.generateEvasions(ev);
    // Against brute force: every pseudo-legal move that leaves the king safe.
    std::set<std::string> brute;
    Move all[MaxMoves];
    MoveGenerator full(b);
    // Captures and quiet moves share one array: the second call writes where the first stopped,
    // and the sum covers both.
    int m = full.generateCaptures(all, b.occupiedBy[b.oppositeSide()]);
    m += full.generateNonCaptures(all + m);
    for (int i = 0; i < m; ++i) {
      Board c = b;
      c.doMove(all[i]);
      // doMove has passed the turn, so c.sideToMove is the opponent while b.sideToMove still names
      // the mover. The question is whether the opponent now attacks the mover's king.
      if (!c.anyAttacks(c.kingPos[b.sideToMove], c.sideToMove)) brute.insert(uci(b, all[i]));
    }
    std::set<std::string> got;
    for (int i = 0; i < n; ++i) got.insert(uci(b, ev[i]));
    EXPECT_EQ(got, brute);
    // A set drops repeats, so equal sizes prove that no evasion was listed twice.
    EXPECT_EQ(got.size(), size_t(n));
    MoveGenerator staged(b);
    // With no evasion the very first call must give the null move, or a caller's loop would play a
    // move while mated.
    if (n == 0) {
      EXPECT_TRUE(IsNull(staged.nextEvasion()));
    }
  }
}

TEST(Evasions, OnlyReplyAndTwoRepliesAreFlagged) {
  struct Case {
    const char* fen;
    int count;
    // Bit expected on each reply. The mated row has 0, and since m & 0 is false the test would
    // fail if that row's loop ever ran.
    Move flag;
  };
  const Case cases[] = {
      {"7k/8/8/8/8/8/6P1/r6K w - -", 1, SingleReplyFlag},   // Kh2 only
      {"7k/8/8/8/8/8/1N4P1/r6K w - -", 2, TwoRepliesFlag},  // Kh2 or Nd1
      {"7k/8/8/8/8/8/6PP/r6K w - -", 0, 0},                 // mated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Board b = boardFrom(c.fen);
    MoveGenerator gen(b, nullptr, 2);
    int n = 0;
    // n grows as the next reply is fetched, so it stays 0 when the first call already gives the
    // null move.
    for (Move m = gen.nextEvasion(); !IsNull(m); m = gen.nextEvasion(), ++n) {
      EXPECT_TRUE(m & c.flag);
      EXPECT_EQ(GetPhase(m), 0);
    }
    EXPECT_EQ(n, c.count);
  }
}

TEST(Checks, GeneratedMovesGiveCheckAndDoNotCapture) {
  const char* fens[] = {
      kKiwipete,
      kTricky,
      kMiddlegame,
      "4k3/8/8/8/8/8/4B3/4R1K1 w - -",
      "6k1/8/8/8/8/8/3N1PP1/3R2K1 w - -",
      "4k3/8/8/3P4/8/8/8/4K3 w - -",
      "r3k3/8/8/8/8/8/8/4K1NR w - -",
  };
  for (const char* fen : fens) {
    SCOPED_TRACE(fen);
    Board b = boardFrom(fen);
    MoveGenerator gen(b);
    Move checks[MaxMoves];
    // The second argument marks the mover's own pieces that stand between one of its sliders and
    // the enemy king. Moving such a piece off the line gives a discovered check, as the bishop on
    // e2 does with the rook on e1 behind it and the king on e8.
    const int n =
        gen.generateChecks(checks, b.getPinned(b.kingPos[b.oppositeSide()], b.sideToMove));
    std::set<std::string> got;
    for (int i = 0; i < n; ++i) {
      EXPECT_FALSE(IsCapture(checks[i]));
      EXPECT_TRUE(validMove(b, checks[i])) << uci(b, checks[i]);
      Board c = b;
      c.doMove(checks[i]);
      EXPECT_EQ(c.getCheckStatus(), InCheck) << uci(b, checks[i]);
      // insert reports false for text already present. A move that checks both directly and by
      // discovery must still be listed once.
      EXPECT_TRUE(got.insert(uci(b, checks[i])).second) << "duplicate " << uci(b, checks[i]);
    }
    // Every quiet checking move of a knight, bishop, rook or queen is found.
    Move quiet[MaxMoves];
    const int q = gen.generateNonCaptures(quiet);
    for (int i = 0; i < q; ++i) {
      // Pawn and king checks that were generated have passed the loop above, but a missing one is
      // not counted against the generator here.
      if (PieceMoved(quiet[i]) == Pawn || PieceMoved(quiet[i]) == King) continue;
      Board c = b;
      c.doMove(quiet[i]);
      if (c.getCheckStatus() == InCheck) {
        EXPECT_TRUE(got.count(uci(b, quiet[i]))) << uci(b, quiet[i]);
      }
    }
  }
}

TEST(Castling, NotThroughAttackedSquaresNorOutOfCheck) {
  struct Case {
    const char* fen;
    bool kingSide, queenSide;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", true, true},
      {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq -", false, true},   // f1 attacked
      {"r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq -", false, true},   // g1 attacked
      {"r3k2r/8/8/8/8/8/3r4/R3K2R w KQkq -", true, false},   // d1 attacked
      {"r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq -", true, true},    // only b1 attacked: allowed
      {"r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq -", false, false},  // in check
      {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq -", false, false},  // blocked
      {"r3k2r/8/8/8/8/8/8/R3K2R w - -", false, false},       // no rights
      {"r3k2r/8/8/8/8/8/8/4K3 w KQkq -", false, false},      // rights without rooks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const Board b = boardFrom(c.fen);
    const auto legal = legalSet(b);
    EXPECT_EQ(legal.count("e1g1") == 1, c.kingSide);
    // The king passes d1 to reach c1, so those squares must not be attacked. b1 has to be empty
    // for the rook, as the blocked row shows, but may be attacked.
    EXPECT_EQ(legal.count("e1c1") == 1, c.queenSide);
    // Squares 4, 6 and 2 are e1, g1 and c1. validMove must reach the same verdict as the legal
    // list from the move word alone.
    EXPECT_EQ(validMove(b, CreateMove(4, 6, King, Empty, Empty, KCastle)), c.kingSide);
    EXPECT_EQ(validMove(b, CreateMove(4, 2, King, Empty, Empty, QCastle)), c.queenSide);
  }
  // Black, and one side's right alone; the quiet-move list itself, not only the legal list.
  const Case black[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", true, true},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQk -", true, false},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQq -", false, true},
      {"r3k2r/5R2/8/8/8/8/8/4K3 b kq -", false, true},   // f8 attacked
      {"r3k2r/3R4/8/8/8/8/8/4K3 b kq -", true, false},   // d8 attacked
      {"r3k2r/8/8/8/8/8/8/4KR2 b kq -", false, true},    // f8 attacked from f1
      {"rn2k1nr/8/8/8/8/8/8/4K3 b kq -", false, false},  // blocked
      {"r3k2r/8/8/8/8/8/8/4K3 w kq -", false, false},    // not Black's move
  };
  for (const Case& c : black) {
    SCOPED_TRACE(c.fen);
    const Board b = boardFrom(c.fen);
    MoveGenerator gen(b);
    Move moves[MaxMoves];
    // Nothing filters this list afterwards, so the attacked f8 or d8 must already have been
    // refused by the generator.
    const int n = gen.generateNonCaptures(moves);
    bool kingSide = false, queenSide = false;
    for (int i = 0; i < n; ++i) {
      kingSide = kingSide || TypeOfMove(moves[i]) == KCastle;
      queenSide = queenSide || TypeOfMove(moves[i]) == QCastle;
    }
    EXPECT_EQ(kingSide, c.kingSide);
    EXPECT_EQ(queenSide, c.queenSide);
  }
  // In check the quiet-move list has no castling either.
  const Board inCheck = boardFrom("r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq -");
  MoveGenerator gen(inCheck);
  Move moves[MaxMoves];
  const int n = gen.generateNonCaptures(moves);
  // The rook on e2 attacks e1 but neither f1 nor g1. A test of the king's safety after the move
  // would therefore let castling through.
  for (int i = 0; i < n; ++i) EXPECT_FALSE(IsCastling(moves[i])) << uci(inCheck, moves[i]);
}

TEST(CanonicalOrder, DescendingKeysWithUnderpromotionsLast) {
  Board b = boardFrom("8/P6k/8/8/8/8/8/K7 w - -");
  MoveGenerator gen(b);
  Move moves[MaxMoves];
  const int n = gen.generateAllMoves(moves, true);
  std::vector<std::string> order;
  for (int i = 0; i < n; ++i) order.push_back(uci(b, moves[i]));
  // King moves by key (origin + 128 * destination), then a8=Q (key 0x1000), a8=N keeps
  // its plain key (0 + 128*56 + 48 = 0x1C30), and rook and bishop promotions (key 0) last.
  const std::vector<std::string> expected = {"a7a8n", "a7a8q", "a1b2", "a1a2",
                                             "a1b1",  "a7a8r", "a7a8b"};
  // The keys fall from 7216 (a8=N) and 4096 (a8=Q) to the king's 128 * 9 = 1152 for b2, 128 * 8 =
  // 1024 for a2 and 128 for b1, then 0.
  EXPECT_EQ(order, expected);
}

TEST(See, ExchangeValues) {
  struct Case {
    const char* fen;
    const char* move;
    int value;
  };
  const Case cases[] = {
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w - -", "d1d5", 100 - 975},     // queen takes a defended pawn
      {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - -", "e4d5", 325 - 100},    // pawn takes a defended knight
      {"4k3/8/8/3p4/8/8/8/3RK3 w - -", "d1d5", 100},             // undefended
      {"3rk3/8/8/3p4/8/8/3R4/3RK3 w - -", "d2d5", 100},          // x-ray: the second rook backs up
      {"3rk3/3r4/8/3p4/8/8/3R4/3RK3 w - -", "d2d5", 100 - 500},  // two rooks each side
      {"4k3/8/2p5/3p4/8/8/8/3RK3 w - -", "d1d5", 100 - 500},
      {"4k3/8/8/8/8/8/1p6/R3K3 b - -", "b2a1q",
       500 + 975 - 100},  // capturing promotion, undefended
      {"1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7b8q", 500 + 975 - 100},
      {"1rr1k3/P7/8/8/8/8/8/4K3 w - -", "a7b8q", 500 - 100},  // the queen is taken back
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4d5", 975},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.move);
    const Board b = boardFrom(c.fen);
    const Move m = moveFrom(b, c.move);
    // With two rooks each the line is 100 - 500 + 500 - 500 = -400, and stopping after Black's
    // first recapture gives -400 as well. With one black rook it is 100 - 500 + 500 = 100. The
    // promotion on b8 gains 500 + 975 - 100 = 1375, and the recapture of the queen brings it down
    // to 400.
    EXPECT_EQ(see(b, m), c.value);
    // seeSign must hold when the value equals the threshold. The list meets that edge: 100 for an
    // undefended pawn and 225 for the pawn that takes a defended knight.
    for (int threshold : {-1000, -500, -100, 0, 1, 100, 225, 500, 1000, 1500})
      EXPECT_EQ(seeSign(b, m, threshold), c.value >= threshold) << threshold;
  }
  // Victim minus taker, 975 - 100 = 875. The promotion below adds the pawn's gain of 975 - 100 to
  // a victim of 0 and a taker of 100, which makes 775. The squares do not matter.
  EXPECT_EQ(MVV_LVA(CreateMove(10, 17, Pawn, Queen)), 875);
  EXPECT_EQ(MVV_LVA(CreateMove(10, 17, Queen, Pawn)), -875);
  EXPECT_EQ(MVV_LVA(CreateMove(52, 60, Pawn, Empty, Queen, Promotion)), 775);
}

TEST(ValidMove, AcceptsAndRejects) {
  // The knight on c4 attacks d2, and Kd2 is still listed as valid below. A true result means that
  // the move fits the pieces and their paths, not that the king is left safe.
  const Board b = boardFrom("r3k2r/1P2p3/8/3pP3/2n5/8/P7/R3K1NR w KQkq d6");
  struct Case {
    Move move;
    bool valid;
  };
  auto sq = [](const char* s) { return SquareValue(s); };
  const Case cases[] = {
      {CreateMove(sq("a2"), sq("a3"), Pawn), true},
      {CreateMove(sq("a2"), sq("a4"), Pawn), true},
      {CreateMove(sq("a2"), sq("b3"), Pawn, Knight), false},  // nothing on b3
      {CreateMove(sq("e5"), sq("d6"), Pawn, Pawn, Empty, EnPassant), true},
      {CreateMove(sq("e5"), sq("f6"), Pawn, Pawn, Empty, EnPassant), false},
      {CreateMove(sq("b7"), sq("b8"), Pawn, Empty, Queen, Promotion), true},
      {CreateMove(sq("b7"), sq("a8"), Pawn, Rook, Knight, Promotion), true},
      {CreateMove(sq("b7"), sq("b8"), Pawn), false},  // promotion type missing
      {CreateMove(sq("b7"), sq("a8"), Pawn, Queen, Queen, Promotion),
       false},  // wrong captured type
      {CreateMove(sq("g1"), sq("f3"), Knight), true},
      {CreateMove(sq("g1"), sq("e2"), Knight), true},
      {CreateMove(sq("g1"), sq("g3"), Knight), false},
      {CreateMove(sq("a1"), sq("d1"), Rook), true},
      {CreateMove(sq("a1"), sq("a3"), Rook), false},  // own pawn on a2 in the way
      {CreateMove(sq("h1"), sq("g1"), Rook), false},  // own knight there
      {CreateMove(sq("e1"), sq("c1"), King, Empty, Empty, QCastle), true},
      {CreateMove(sq("e1"), sq("g1"), King, Empty, Empty, KCastle), false},  // knight on g1
      {CreateMove(sq("e1"), sq("d2"), King), true},
      {CreateMove(sq("e1"), sq("e3"), King), false},
      {CreateMove(sq("e8"), sq("d8"), King), false},  // not the side to move
      {CreateMove(sq("c4"), sq("d6"), Knight), false},
      {CreateMove(sq("d1"), sq("d2"), Queen), false},  // empty origin
      {NullMove, false},
      {CreateMove(sq("a2"), InvalidSquare, Pawn), false},
  };
  // The row number is the failure message, since a move word alone would be hard to read.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(validMove(b, cases[i].move), cases[i].valid) << i;
}

TEST(RootMoves, LegalMovesBestCapturesFirstAndExclusion) {
  const Board b = boardFrom("4k3/8/2p5/3p1n2/4P3/8/8/3QK3 w - -");
  RootMoveGenerator root(b);
  EXPECT_EQ(root.moveCount(), int(legalSet(b).size()));
  const Move first = root.nextMove();
  EXPECT_EQ(uci(b, first), "e4f5");  // pawn takes an undefended knight: see 325
  root.exclude(first);
  // Starts the walk again from the first move; without it the loop would see only what is left
  // after e4f5.
  root.reset();
  int seen = 0;
  for (Move m = root.nextMove(); !IsNull(m); m = root.nextMove()) {
    EXPECT_FALSE(MovesEqual(m, first));
    ++seen;
  }
  // An excluded move is skipped by nextMove but stays in the list and in moveCount, hence one
  // less.
  EXPECT_EQ(seen, root.moveCount() - 1);
  const Move pv = moveFrom(b, "d1d4");
  // The new order puts the given move in front with the hash phase and lifts the exclusion of
  // e4f5, as the loop below confirms.
  root.reorder(pv, 1);
  EXPECT_TRUE(MovesEqual(root.rootMoves()[0].move, pv));
  EXPECT_EQ(GetPhase(root.rootMoves()[0].move), HashMovePhase);
  for (const RootMove& e : root.rootMoves()) {
    EXPECT_FALSE(IsExcluded(e.move));
    // exd5 cxd5 Qxd5 nets 100 - 100 + 100 = 100, so this capture keeps its winning phase after the
    // reordering.
    if (uci(b, e.move) == "e4d5") {
      EXPECT_EQ(GetPhase(e.move), WinningCapturePhase);
    }
  }
  // In check with a single reply, the move carries the flag.
  const Board check = boardFrom("7k/8/8/8/8/8/6PP/r6K w - -");
  RootMoveGenerator forced(check);
  ASSERT_EQ(forced.moveCount(), 0);  // mated
  const Board one = boardFrom("7k/8/8/8/8/8/6P1/r6K w - -");
  RootMoveGenerator single(one);
  ASSERT_EQ(single.moveCount(), 1);
  EXPECT_TRUE(single.rootMoves()[0].move & SingleReplyFlag);
}

TEST(SplitPoints, GeneratorServesTheRestFromTheSplitStore) {
  Board b = boardFrom(kKiwipete);
  MoveGenerator gen(b, nullptr, 1);
  const Move first = gen.nextMove();
  SplitMoves sp;
  // Moves go to the split store instead of an array, hence the null pointer. One of the 48 moves
  // has been handed out already, and the count covers the remainder.
  const int rest = gen.generateAllMoves(nullptr, &sp);
  EXPECT_GT(rest, 40);
  int served = 0;
  for (Move m = gen.nextMove(&sp); !IsNull(m); m = gen.nextMove(&sp)) {
    EXPECT_FALSE(MovesEqual(m, first));
    ++served;
  }
  // The store must run dry after exactly as many moves as were counted. As none of them equals the
  // first move, a split neither repeats nor loses work.
  EXPECT_EQ(served, rest);
}

}  // namespace
}  // namespace merlon::test
