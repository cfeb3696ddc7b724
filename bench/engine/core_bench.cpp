// core_bench.cpp: Google Benchmark figures for the engine core: SEE, move generation, make/unmake,
// evaluation.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/boardio.h"
#include "engine/movegen.h"
#include "engine/perft.h"
#include "engine/scoring.h"
#include "engine/see.h"

namespace merlon {
namespace {

// Middlegame positions with many captures on defended and undefended squares, x-rays and
// promotions.
constexpr const char* kCapturePositions[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
    "3rk3/3r4/8/3p4/8/8/3R4/3RK3 w - -",
    "2r2rk1/pp1bqppp/2n1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2Q1RK1 b - -",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2NB4/PPPQ2PP/R4R1K w - -",
};

// Holds the positions and captures the benchmarks share, built before any timed loop starts.
// BM_See and BM_SeeSign go through the captures, looking up each one's board by index; the
// generation and make/unmake benchmarks go through the boards, and BM_Evaluate starts its random
// games from them. BM_PerftStart does not use the set. A position that readFEN rejects is left
// out, so an index counts the boards read, not the strings above.
struct CaptureSet {
  std::vector<Board> boards;
  std::vector<std::pair<size_t, Move>> captures;  // board index and capture

  CaptureSet() {
    for (const char* fen : kCapturePositions) {
      Board b;
      if (BoardIO::readFEN(b, fen)) boards.push_back(b);
    }
    for (size_t i = 0; i < boards.size(); ++i) {
      Move moves[MaxMoves];
      MoveGenerator gen(boards[i]);
      const int n = gen.generateCaptures(moves, boards[i].occupiedBy[boards[i].oppositeSide()]);
      for (int k = 0; k < n; ++k) captures.push_back({i, moves[k]});
    }
  }
};

const CaptureSet& captureSet() {
  // Built on the first call and shared from then on; it is const, so a benchmark that makes moves
  // has to work on copies.
  static const CaptureSet set;
  return set;
}

void BM_See(benchmark::State& state) {
  const CaptureSet& set = captureSet();
  for (auto _ : state) {
    int sum = 0;
    for (const auto& [i, m] : set.captures) sum += see(set.boards[i], m);
    // Makes the sum count as used, so that the compiler cannot drop the calls being timed.
    benchmark::DoNotOptimize(sum);
  }
  // An item is one capture, so the rate is see calls per second, not passes over the set.
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(set.captures.size()));
}
BENCHMARK(BM_See);

void BM_SeeSign(benchmark::State& state) {
  // The same captures as in BM_See, so the two rates can be compared directly.
  const CaptureSet& set = captureSet();
  for (auto _ : state) {
    int sum = 0;
    for (const auto& [i, m] : set.captures) sum += seeSign(set.boards[i], m, 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(set.captures.size()));
}
BENCHMARK(BM_SeeSign);

void BM_GenerateAll(benchmark::State& state) {
  const CaptureSet& set = captureSet();
  for (auto _ : state) {
    int sum = 0;
    for (const Board& b : set.boards) {
      Move moves[MaxMoves];
      // Built inside the timed loop, so the cost of setting up a generator is part of the figure.
      MoveGenerator gen(b);
      sum += gen.generateAllMoves(moves, false);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(set.boards.size()));
}
BENCHMARK(BM_GenerateAll);

void BM_StagedSequence(benchmark::State& state) {
  const CaptureSet& set = captureSet();
  for (auto _ : state) {
    int sum = 0;
    for (const Board& b : set.boards) {
      MoveGenerator gen(b, nullptr, 2);
      // A null move marks the end of the sequence. Moves are only counted; the rate below is in
      // positions, as in BM_GenerateAll.
      for (Move m = gen.nextMove(); !IsNull(m); m = gen.nextMove()) ++sum;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(set.boards.size()));
}
BENCHMARK(BM_StagedSequence);

// doMove and undoMove of every pseudo-legal move of the middlegame positions: moves per second.
void BM_MakeUnmake(benchmark::State& state) {
  const CaptureSet& set = captureSet();
  // Copied because doMove changes the board and the shared set is const.
  std::vector<Board> boards = set.boards;
  std::vector<std::vector<Move>> lists;
  for (const Board& b : boards) {
    Move moves[MaxMoves];
    MoveGenerator gen(b);
    // The lists are made once, ahead of the timed loop, so that generation does not enter the
    // figure.
    lists.emplace_back(moves, moves + gen.generateAllMoves(moves, false));
  }
  int64_t made = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < boards.size(); ++i) {
      Board& b = boards[i];
      // Each move is undone before the next is made, so one saved state per board serves its whole
      // list.
      const BoardState saved = b.state;
      for (const Move m : lists[i]) {
        b.doMove(m);
        benchmark::DoNotOptimize(b.state.hashKey);
        b.undoMove(m, saved);
      }
      made += int64_t(lists[i].size());
    }
  }
  state.SetItemsProcessed(made);
}
BENCHMARK(BM_MakeUnmake);

// Perft from the start position, make/unmake with a legality test per move: nodes per second.
void BM_PerftStart(benchmark::State& state) {
  Board b;
  uint64_t nodes = 0;
  // range(0) is the depth given by Arg below. One board serves all iterations, so count has to
  // leave it as it found it.
  for (auto _ : state) nodes += Perft::count(b, int(state.range(0)));
  // kIsRate divides the node total by the elapsed time.
  state.counters["nps"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerftStart)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

// Static evaluations per second over positions of random games from the middlegames above.
// Strength 99 bypasses the whole-position cache (which would answer every repeat), so this
// times the evaluation itself with its pawn, king-cover and endgame caches warm.
void BM_Evaluate(benchmark::State& state) {
  // Static, so the games are played once even when the library calls this function repeatedly to
  // settle the iteration count.
  static const std::vector<Board> positions = [] {
    std::vector<Board> list;
    // The fixed seed makes the same choices in each run, so figures from different runs cover the
    // same positions as long as move generation keeps its order.
    std::mt19937 rng(7);
    for (const Board& start : captureSet().boards) {
      for (int game = 0; game < 8; ++game) {
        Board b = start;
        for (int ply = 0; ply < 40; ++ply) {
          Move moves[MaxMoves];
          const int n = GenerateLegalMoves(b, moves);
          if (n == 0) break;
          // Recorded before the move, so each position kept has a legal move. Seven starts, 8
          // games and 40 plies give at most 2240 positions.
          list.push_back(b);
          b.doMove(moves[rng() % n]);
        }
      }
    }
    return list;
  }();
  Scoring scoring;
  scoring.setStrength(99);
  for (auto _ : state) {
    int sum = 0;
    for (const Board& b : positions) sum += scoring.evalu8(b);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(positions.size()));
}
BENCHMARK(BM_Evaluate);

}  // namespace
}  // namespace merlon

BENCHMARK_MAIN();
