// movegen.h: complete move lists, the staged move sequence of the search and the root move list.
#pragma once

#include <atomic>
#include <vector>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/move.h"
#include "engine/searchcontext.h"

namespace merlon {

struct NodeInfo;  // search side; the generator only passes it through

constexpr int MaxMoves = 256;  // room for every pseudo-legal move of any position

// The move store a split point lends to a generator shared by several threads. The search's
// SplitPoint derives from it; every access goes through the spin lock.
struct SplitMoves {
  std::atomic<bool> lock{false};
  Move moves[MaxMoves];
  int count = 0;
  int next = 0;

  void acquire() {
    while (lock.exchange(true, std::memory_order_acquire)) {
    }
  }
  void release() { lock.store(false, std::memory_order_release); }
};

// Generates moves for one position. The list functions can be used on their own; nextMove and
// nextEvasion hand out the staged, ordered sequence used by the search:
//   1 hash move, 2 good captures, 3 first killers, 4 second killers, 5 quiet moves by history,
//   6 losing captures; the phase is written into byte 7 of each move handed out.
// Moves from nextMove are pseudo-legal (make them and test Board::wasLegal); moves from
// nextEvasion are legal. One thread only, unless published at a split point.
class MoveGenerator {
 public:
  // ply 0 generates all four promotions; deeper plies only queen and knight.
  MoveGenerator(const Board& board, SearchContext* context = nullptr, unsigned ply = 0,
                Move hashMove = NullMove, bool master = false);
  virtual ~MoveGenerator() = default;
  MoveGenerator(const MoveGenerator&) = delete;
  MoveGenerator& operator=(const MoveGenerator&) = delete;

  virtual Move nextMove();
  virtual Move nextEvasion();
  // The same, serialised by the split point's lock; without a split point the plain calls.
  virtual Move nextMove(SplitMoves* sp);
  virtual Move nextEvasion(SplitMoves* sp);
  // Hands every remaining move, in staged order, to the split point, which serves them from
  // then on. Returns their number.
  virtual int generateAllMoves(NodeInfo* node, SplitMoves* sp);

  // All pseudo-legal moves (evasions, which are legal, when in check; otherwise captures then
  // non-captures). With `sort` they are put in the canonical order that opening books address.
  int generateAllMoves(Move* moves, bool sort);
  int generateCaptures(Move* moves, Bitboard targets);
  int generateNonCaptures(Move* moves);
  int generateEvasions(Move* moves);
  // Non-capturing checks: first moves of discoverCandidates (Board::getPinned for the enemy
  // king) that leave the line, then direct checks.
  int generateChecks(Move* moves, Bitboard discoverCandidates);

  // Stable insertion sorts by descending score; captures by victim, then by the least
  // valuable taker.
  static void initialSortCaptures(Move* moves, int n);
  static void sortMoves(Move* moves, int* scores, int n);

  const Board& board() const { return board_; }
  unsigned ply() const { return ply_; }
  bool isMaster() const { return master_; }
  int phase() const { return phase_; }

 protected:
  const Board& board_;
  SearchContext* context_;
  unsigned ply_;
  Move hashMove_;
  bool master_;
  int phase_ = 0;
  int index_ = 0;
  int batchSize_ = 0;
  int losers_ = 0;
  Move killer1_ = NullMove, killer2_ = NullMove, topKiller1_ = NullMove, topKiller2_ = NullMove;
  Bitboard checkers_;
  int numCheckers_ = 0;
  Square source_ = InvalidSquare;  // the single checker's square
  SplitMoves* served_ = nullptr;   // set once the moves live in a split point
  bool inCheck_ = false;
  Move moves_[MaxMoves];
  Move losers_list_[MaxMoves];
  int scores_[MaxMoves];

 private:
  bool takeKiller(Move killer, Move* others, int nOthers);
  int addPawnMoves(Move* moves, int n, Square from, Square to, PieceType captured);
  template <ColorType side>
  int generateCaptures(Move* moves, Bitboard targets);
};

// All legal moves of the position, in generation order. Convenience for callers outside the
// search (puzzle play, the catalogue prover, perft).
int GenerateLegalMoves(const Board& board, Move* moves);

// Checks a move from an untrusted source (hash table, killer slot, the game) against the
// position: right pieces, geometry, empty paths, castling conditions. Does not test whether
// the mover's king is left in check.
bool validMove(const Board& board, Move m);

struct RootMove {
  Move move;
  int score;
};

// The root's legal moves with scores; reordered between iterations.
class RootMoveGenerator : public MoveGenerator {
 public:
  RootMoveGenerator(const Board& board, SearchContext* context = nullptr, Move hashMove = NullMove,
                    bool master = true);

  Move nextMove() override;
  Move nextEvasion() override { return nextMove(); }
  // The root generator serves its own list under the lock.
  Move nextMove(SplitMoves* sp) override;
  Move nextEvasion(SplitMoves* sp) override { return nextMove(sp); }
  // Number of root moves not yet handed out.
  int generateAllMoves(NodeInfo* node, SplitMoves* sp) override;
  using MoveGenerator::generateAllMoves;

  void reorder(Move pvMove, int depth);
  void reorderByScore();
  void exclude(const Move* moves, int n);
  void exclude(Move m);
  void reset() { next_ = 0; }

  int moveCount() const { return int(entries_.size()); }
  std::vector<RootMove>& rootMoves() { return entries_; }
  const std::vector<RootMove>& rootMoves() const { return entries_; }

 private:
  std::vector<RootMove> entries_;
  size_t next_ = 0;
};

}  // namespace merlon
