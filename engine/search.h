// search.h: the alpha-beta search: interior nodes, quiescence, extensions and pruning, the root.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/board.h"
#include "engine/movegen.h"
#include "engine/options.h"
#include "engine/scores.h"
#include "engine/scoring.h"
#include "engine/searchcontext.h"

namespace merlon {

class SearchController;
class Hash;
class ThreadPool;
struct SplitPoint;

constexpr int DEPTH_INCREMENT = 4;  // quarter plies per ply
// calcExtensions' answer "prune this move", below any extension or reduction.
constexpr int PruneMove = -MateScore;

// One per ply of the search path; a search owns an array of MaxPly + 1.
struct NodeInfo {
  enum NodeFlags { IID = 1, NoNull = 2, NoLegalMoves = 4 };
  enum ExtensionFlags {
    Check = 0x02,
    Pawn7th = 0x04,
    CaptureIntoEnding = 0x08,
    ForcedReply = 0x10,
    Lmr = 0x40
  };

  int score = 0, alpha = 0, beta = 0;
  int cutoffs = 0, num_try = 0, flags = 0;
  Move threat = NullMove, best = NullMove, last_move = NullMove;
  int extensions = 0;
  int staticEval = NoValue, eval = NoValue;
  Move pv[MaxPly + 1] = {};
  int pv_length = 0;
  Move done[MaxMoves] = {};
  int pruned = 0;
  int ply = 0, depth = 0;
  // Whether the node was entered with an open window. Raising alpha inside the node to
  // beta - 1 does not make it a null-window node: it keeps its PV rules.
  bool pvWindow = false;

  bool pvNode() const { return pvWindow; }
};

// One search thread's state. Thread rules: a Search runs on one thread; stop() may be called
// from any thread (the flag is polled at every node).
class Search {
 public:
  Search(SearchController& controller, Hash& hash);
  virtual ~Search();
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  virtual void clearHashTables();

  int search(int alpha, int beta, int ply, int depth, int flags = 0);
  int quiesce(int alpha, int beta, int ply, int qdepth);
  // Extension (> 0), reduction (< 0, flagged) or PruneMove.
  int calcExtensions(const Board& board, NodeInfo* node, NodeInfo* parent, int givesCheck,
                     int moveIndex, Move move);

  int drawScore(const Board& board) const;
  bool checkTime();
  void stop() { stopped_.store(true, std::memory_order_relaxed); }
  void clearStopFlag() { stopped_.store(false, std::memory_order_relaxed); }
  // Stopped by time or request, or a cut-off at a split point this thread works for.
  bool wasStopped() const;
  // Takes moves from the split point until none are left or it is cut off. A helper copies
  // the split point's board first; the master searches on its own board.
  void searchSMP(SplitPoint* sp, bool master);
  // Helper threads and the depth (quarter plies) from which nodes may be split; null pool: no
  // splitting.
  void setPool(ThreadPool* pool, int splitDepth) {
    pool_ = pool;
    splitDepth_ = splitDepth;
  }
  void resetCounters() {
    nodeCount_ = 0;
    tbProbes_ = tbHits_ = 0;
    lastSplitCheck_ = lastSplitNodes_ = 0;
    lastInfo_ = 0;
  }
  uint64_t tbProbes() const { return tbProbes_; }
  uint64_t tbHits() const { return tbHits_; }
  bool movesRelated(Move move, Move threat) const;

  void setSearchOptions();
  void setContempt(int c) { contempt_ = c; }
  void setComputerSide(ColorType c) { computerSide_ = c; }
  void setTalkLevel(int t) { talkLevel_ = t; }
  void setTimeCheckInterval(int n) {
    nodesPerCheck_ = n < 1 ? 1 : n;
    timeCheckCounter_ = nodesPerCheck_;
  }
  int timeCheckInterval() const { return nodesPerCheck_; }
  uint64_t nodes() const { return nodeCount_; }
  Scoring& scoring() { return scoring_; }

  static void initTables();

 protected:
  int searchNode(NodeInfo* node);
  void updatePV(NodeInfo* node, Move m);
  int updateMove(NodeInfo* node, Move m, int value);
  void storeHash(NodeInfo* node, int value, Move best);
  uint64_t hashKey(int repCount) const;
  int evalFor(NodeInfo* node);
  // Shares the rest of the node's moves out; true when the node was finished that way.
  bool maybeSplit(NodeInfo* node, MoveGenerator& gen, int moveIndex);
  int searchMove(NodeInfo* node, Move m, int moveIndex, int lo, int beta, bool firstMove);
  enum class QuiesceStep { Next, Cutoff, Stopped };
  QuiesceStep quiesceMove(NodeInfo* node, Move m, int beta, int qdepth, bool testLegal,
                          CheckStatusType childCheck);
  int storeQuiesce(NodeInfo* node, int alpha, int beta, uint64_t key, int probeDepth);

  SearchController& controller_;
  Hash& hash_;
  Board board_;
  SearchContext context_;
  Scoring scoring_;
  NodeInfo* nodeStack_;
  uint64_t nodeCount_ = 0;
  std::atomic<bool> stopped_{false};
  Options::SearchOptions srcOpts_;
  int talkLevel_ = 0;
  int contempt_ = 0;
  ColorType computerSide_ = White;
  int nodesPerCheck_ = 256;
  int timeCheckCounter_ = 256;
  int iteration_ = 0;
  ThreadPool* pool_ = nullptr;
  int splitDepth_ = 24;
  SplitPoint* activeSplit_ = nullptr;
  uint64_t tbProbes_ = 0, tbHits_ = 0;
  uint64_t lastSplitCheck_ = 0, lastSplitNodes_ = 0;  // ms and nodes at the last split-depth check
  uint64_t lastInfo_ = 0;                             // ms of the last periodic UCI line
};

// The search at ply 0: iterative deepening, aspiration windows, the root move loop.
class RootSearch : public Search {
 public:
  RootSearch(SearchController& controller, Hash& hash);
  ~RootSearch() override;
  void clearHashTables() override;

  void init(const Board& board);
  Move ply0_search(const Move* excludes, int numExcludes);
  int ply0_search(RootMoveGenerator& rootMoves, int alpha, int beta, int iteration, int depth,
                  const Move* excludes, int numExcludes);
  int getIterationDepth() const { return iteration_; }
  int rootFailHighs() const { return rootFailHigh_; }

 private:
  void updateRootMove(NodeInfo* node, Move m, int value, int moveIndex, bool failHigh);
  void showStatus(Move m, int value, bool failHigh, bool failLow);

  int waitTime_ = 0;
  int rootFailHigh_ = 0;
  bool strengthAccepted_ = false;
  Move easyMove_ = NullMove;
};

}  // namespace merlon
