// search.cpp: iterative deepening PVS with aspiration windows, quiescence with checks, pruning,
// reductions and extensions.
#include "engine/search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/boardhash.h"
#include "engine/controller.h"
#include "engine/gaviota.h"
#include "engine/hash.h"
#include "engine/history.h"
#include "engine/notation.h"
#include "engine/see.h"
#include "engine/threadpool.h"

namespace merlon {

namespace {

// Margins by depth in quarter plies 0..12, shared by the static null move and futility.
// Razoring's deepest node (quarter plies): one ply.
constexpr int RAZOR_DEPTH = 4;
// Root moves are searched unreduced up to this root depth (quarter plies): iteration 5.
constexpr int ROOT_UNREDUCED_DEPTH = 20;
constexpr int STATIC_NULL_MARGIN[13] = {100, 100, 100, 100, 200, 200, 200,
                                        200, 300, 300, 400, 400, 500};
int LMR_REDUCTION[2][16][64];
int FUTILITY_MARGIN[13][64];
struct LmpEntry {
  int minIndex, threshold, maxIndex;
};
LmpEntry LMP_TABLE[48];
std::once_flag tablesOnce;

void buildTables() {
  for (int pv = 0; pv < 2; ++pv)
    for (int d = 0; d < 16; ++d)
      for (int k = 0; k < 64; ++k) {
        int a = 0;
        if (k > 0 && d > 2)
          a = std::max(0, int(std::floor(std::log2(k))) + int(std::floor(std::log2(d))) - 2);
        LMR_REDUCTION[pv][d][k] = pv ? a / 2 + 4 : a + 4;
      }
  for (int d = 0; d <= 12; ++d)
    for (int i = 0; i < 64; ++i) {
      const int m = STATIC_NULL_MARGIN[d];
      FUTILITY_MARGIN[d][i] = (d >= 4 && i > 8) ? m - std::min(m / 4, m * (i - 8) / 128) : m;
    }
  for (int d = 0; d < 48; ++d) {
    const int threshold =
        d < 5 ? 22937 : int(0.7 / std::pow(std::log(double(d) * d / 16.0 + 2.0), 1.25) * 32768.0);
    LMP_TABLE[d] = {d / 4 + 1, threshold, d * d / 32 + 3};
  }
}

// A passed pawn push of `side` reaching at least `rank` (the mover's view, 1..8).
bool passedPawnPush(const Board& board, Move m, int rank) {
  if (PieceMoved(m) != Pawn) return false;
  const ColorType side = board.sideToMove;
  const Square to = DestSquare(m);
  if (Ranks[RankOf(to)][side] < rank) return false;
  const int f = FileOf(to);
  for (Square sq = to + (side == White ? 8 : -8); OnBoard(sq); sq += (side == White ? 8 : -8))
    for (int ff = std::max(0, f - 1); ff <= std::min(7, f + 1); ++ff) {
      const Square s = MakeSquare(ff, RankOf(sq));
      if (board.squares[s] == MakePiece(Pawn, OppositeColor(side))) return false;
    }
  return true;
}

bool isSlider(PieceType t) {
  return t == Bishop || t == Rook || t == Queen;
}

// searchMove's answers besides a score.
constexpr int PrunedMove = 20000;
constexpr int IllegalMove = 20001;

}  // namespace

void Search::initTables() {
  std::call_once(tablesOnce, buildTables);
}

Search::Search(SearchController& controller, Hash& hash)
    : controller_(controller), hash_(hash), scoring_(&hash), nodeStack_(new NodeInfo[MaxPly + 1]) {
  initTables();
  setSearchOptions();
}

Search::~Search() {
  delete[] nodeStack_;
}

void Search::clearHashTables() {
  scoring_.clearHashTables();
}

void Search::setSearchOptions() {
  srcOpts_ = options.search;
  scoring_.setStrength(srcOpts_.strength);
}

int Search::drawScore(const Board& board) const {
  return board.sideToMove == computerSide_ ? contempt_ : -contempt_;
}

uint64_t Search::hashKey(int repCount) const {
  return board_.hashCode() ^ BoardHash::rep_codes[std::min(repCount, 2)];
}

bool Search::movesRelated(Move move, Move threat) const {
  if (IsNull(move) || IsNull(threat)) return false;
  const Square mf = StartSquare(move), mt = DestSquare(move), tf = StartSquare(threat),
               tt = DestSquare(threat);
  if (mt == tt || tf == mt) return true;
  if (isSlider(PieceMoved(threat)) && Attacks::betweenSquares[tf][tt].isSet(mt)) return true;
  // The moved piece now attacks the threat's destination (board_ is the position after move).
  const Piece p = board_.squares[mt];
  Bitboard att;
  switch (TypeOfPiece(p)) {
    case Pawn:
      att = Attacks::pawn_attacks[tt][PieceColor(p)];
      return att.isSet(mt);
    case Knight:
      return Attacks::knight_attacks[mt].isSet(tt);
    case Bishop:
      return Attacks::bishopAttacks(mt, board_.occupied).isSet(tt);
    case Rook:
      return Attacks::rookAttacks(mt, board_.occupied).isSet(tt);
    case Queen:
      return Attacks::queenAttacks(mt, board_.occupied).isSet(tt);
    case King:
      return Attacks::king_attacks[mt].isSet(tt);
    default:
      break;
  }
  (void)mf;
  return false;
}

bool Search::checkTime() {
  if (controller_.stopRequested()) stop();
  if (wasStopped()) return true;
  if (controller_.nodeLimit() && nodeCount_ >= controller_.nodeLimit()) {
    stop();
    return true;
  }
  // With helpers, the root thread tunes the split depth by the node rate (quarter plies).
  if (pool_ && pool_->size() > 1 && dynamic_cast<RootSearch*>(this)) {
    const uint64_t now = controller_.elapsed();
    if (now >= 101 && now >= lastSplitCheck_ + 50) {
      // The helpers' counters belong to their threads; the root's rate times the thread count
      // stands in for the total.
      const uint64_t nodes = nodeCount_ * uint64_t(pool_->size());
      if (lastSplitCheck_ > 0 && now > lastSplitCheck_) {
        const uint64_t rate =
            (nodes - lastSplitNodes_) * 1000 / (now - lastSplitCheck_) / 1000;  // per ms
        const uint64_t threads = uint64_t(pool_->size());
        if (rate > threads * 180)
          splitDepth_ = std::min(56, splitDepth_ + 2);
        else if (rate < threads * 60)
          splitDepth_ = std::max(20, splitDepth_ - 2);
      }
      lastSplitCheck_ = now;
      lastSplitNodes_ = nodes;
    }
  }
  // The periodic UCI status line, from the root thread at most every 2 seconds.
  if (controller_.uci() && !activeSplit_ && dynamic_cast<RootSearch*>(this)) {
    const uint64_t now = controller_.elapsed();
    if (now >= lastInfo_ + 2000) {
      lastInfo_ = now;
      std::ostream& out = controller_.out();
      out << "info";
      if (now >= 300) out << " nps " << nodeCount_ * 1000 / now;
      out << " nodes " << nodeCount_ << " hashfull " << hash_.pctFull() << std::endl;
    }
  }
  const int type = controller_.searchType();
  if (type == FixedDepth) return false;
  const uint64_t elapsed = controller_.elapsed();
  const int limit = controller_.timeLimit();
  if (limit >= INFINITE_TIME) return false;
  bool expired = false;
  if (type == FixedTime) {
    expired = elapsed >= uint64_t(limit);
  } else {
    RootSearch* root = dynamic_cast<RootSearch*>(this);
    const int failHighs = root ? root->rootFailHighs() : 0;
    if (controller_.timeAdded() && failHighs == 0) {
      controller_.setTimeAdded(false);
      if (talkLevel_ == 3)
        controller_.out() << "# resetting time_added - fail high is resolved" << std::endl;
    }
    if (!controller_.timeAdded() && controller_.extraTime() > 0 && elapsed > uint64_t(limit) &&
        failHighs > 0) {
      controller_.setTimeAdded(true);
      if (talkLevel_ == 3)
        controller_.out() << "# adding time due to root fail high, new target="
                          << limit + controller_.extraTime() << std::endl;
    }
    expired = elapsed >
              uint64_t(limit) + (controller_.timeAdded() ? uint64_t(controller_.extraTime()) : 0);
  }
  if (expired) {
    if (talkLevel_ == 3) controller_.out() << "# terminating, time up" << std::endl;
    stop();
    controller_.requestStop();  // the helper threads see it at their next time check
  }
  return expired;
}

int Search::evalFor(NodeInfo* node) {
  if (node->staticEval == NoValue) node->staticEval = scoring_.evalu8(board_);
  return node->staticEval;
}

void Search::updatePV(NodeInfo* node, Move m) {
  node->pv[node->ply] = m;
  NodeInfo* child = node + 1;
  int len = node->ply + 1;
  if (node->ply < MaxPly) {
    for (int i = node->ply + 1; i < child->pv_length; ++i) node->pv[i] = child->pv[i];
    len = std::max(len, child->pv_length);
  }
  node->pv_length = len;
}

// A better move for the node; returns true (non-zero) on a cut-off.
int Search::updateMove(NodeInfo* node, Move m, int value) {
  node->best = m;
  node->score = value;
  if (value >= node->beta) {
    if (!CaptureOrPromotion(m)) context_.setKiller(m, unsigned(node->ply));
    ++node->cutoffs;
    node->pv[node->ply] = m;
    node->pv_length = node->ply + 1;
    return 1;
  }
  if (value > node->alpha) node->alpha = value;
  updatePV(node, m);
  return 0;
}

void Search::storeHash(NodeInfo* node, int value, Move best) {
  HashEntry::ValueType type;
  if (value >= node->beta)
    type = HashEntry::LowerBound;
  else if (value > node->alpha)
    type = HashEntry::Valid;  // alpha here is the original alpha
  else
    type = HashEntry::UpperBound;
  int flags = 0;
  if (best & SingleReplyFlag) flags |= HashEntry::SingularReply;
  if (best & TwoRepliesFlag) flags |= HashEntry::TwoReplies;
  int repCount = 0;
  for (int back = 2; back <= board_.state.halfMoves && board_.repTop - 1 - back >= 0; back += 2)
    if (board_.repHistory[board_.repTop - 1 - back] == board_.state.hashKey) ++repCount;
  hash_.storeHash(hashKey(repCount), node->depth, controller_.age(), type,
                  toHashScore(value, node->ply), node->staticEval, flags, best);
}

int Search::calcExtensions(const Board& board, NodeInfo* node, NodeInfo*, int givesCheck,
                           int moveIndex, Move move) {
  node->extensions = 0;
  const bool pv = node->pvNode();
  const bool inCheck = board.state.checkState == InCheck;
  int ext = 0;
  if (inCheck) {
    if (move & SingleReplyFlag) {
      ext += 4;
      node->extensions |= NodeInfo::ForcedReply;
    } else if (move & TwoRepliesFlag) {
      ext += 2;
      node->extensions |= NodeInfo::ForcedReply;
    }
  }
  if (givesCheck == 1 && seeSign(board, move, -100)) {
    ext += pv ? 3 : 2;
    node->extensions |= NodeInfo::Check;
  }
  if (PieceMoved(move) == Pawn && Ranks[RankOf(DestSquare(move))][board.sideToMove] == 7) {
    ext += 4;
    node->extensions |= NodeInfo::Pawn7th;
  }
  const ColorType opp = board.oppositeSide();
  bool captureIntoEnding = false;
  if (ext == 0 && TypeOfMove(move) == Normal && Capture(move) > Pawn && Capture(move) != King &&
      board.material[opp].pieceValue() - KING_VALUE == PieceValues[Capture(move)]) {
    captureIntoEnding = true;
    const Material& mine = board.material[board.sideToMove];
    if (mine.minorCount() + mine.rookCount() + mine.queenCount() <= 1 && pv &&
        (MVV_LVA(move) > 0 || seeSign(board, move, 0))) {
      ext += 2;
      node->extensions |= NodeInfo::CaptureIntoEnding;
    }
  }
  ext = std::min(ext, 4);
  if (ext > 0 || inCheck) return ext;

  // Pruning.
  bool prunable = moveIndex > 0 && !IsCapture(move) && TypeOfMove(move) == Normal &&
                  !passedPawnPush(board, move, 5) && !IsMateScore(node->alpha) &&
                  board.material[White].count + board.material[Black].count > 6;
  if (prunable && !IsNull(node->threat)) {
    const Move t = node->threat;
    if (StartSquare(move) == DestSquare(t))
      prunable = false;
    else if (isSlider(PieceMoved(t)) &&
             Attacks::betweenSquares[StartSquare(t)][DestSquare(t)].isSet(DestSquare(move)) &&
             seeSign(board, move, 0))
      prunable = false;
    else if (PieceValues[Capture(t)] >= PieceValues[PieceMoved(t)] || PieceMoved(t) == King) {
      Bitboard occ = board.occupied;
      occ.clear(StartSquare(move));
      occ.set(DestSquare(move));
      const Square to = DestSquare(move), target = DestSquare(t);
      bool attacks = false;
      switch (PieceMoved(move)) {
        case Pawn:
          attacks = Attacks::pawn_attacks[target][board.sideToMove].isSet(to);
          break;
        case Knight:
          attacks = Attacks::knight_attacks[to].isSet(target);
          break;
        case Bishop:
          attacks = Attacks::bishopAttacks(to, occ).isSet(target);
          break;
        case Rook:
          attacks = Attacks::rookAttacks(to, occ).isSet(target);
          break;
        case Queen:
          attacks = Attacks::queenAttacks(to, occ).isSet(target);
          break;
        case King:
          attacks = Attacks::king_attacks[to].isSet(target);
          break;
        default:
          break;
      }
      if (attacks) prunable = false;
    }
  }
  const int depth = node->depth;
  if (!pv && prunable) {
    if (node->ply > 0 && depth <= 12 && node->eval != NoValue &&
        node->eval < node->beta - FUTILITY_MARGIN[std::max(depth, 0)][std::min(moveIndex, 63)])
      return PruneMove;
    const int phase = GetPhase(move);
    if (depth < 48 && (phase == HistoryPhase || phase == LosingCapturePhase)) {
      const LmpEntry& e = LMP_TABLE[std::max(depth, 0)];
      if (moveIndex >= e.maxIndex) return PruneMove;
      if (moveIndex >= e.minIndex) {
        const int rate = History::successRate(board.squares[StartSquare(move)], DestSquare(move));
        if (rate < e.threshold) return PruneMove;
      }
    }
  }
  if (!pv && depth <= 4 && moveIndex > 0 && GetPhase(move) >= KillerPhase1 &&
      GetPhase(move) <= LosingCapturePhase && !seeSign(board, move, 0))
    return PruneMove;
  // The root's moves are not reduced in the shallow iterations, which cost little: reduced, a
  // quiet move that mates in two showed its mate only some iterations later.
  const bool shallowRoot = node->ply == 0 && depth <= ROOT_UNREDUCED_DEPTH;
  if (depth > 8 && !shallowRoot && !captureIntoEnding && GetPhase(move) == HistoryPhase &&
      !passedPawnPush(board, move, 6) && moveIndex > (pv ? 3 : 1)) {
    node->extensions |= NodeInfo::Lmr;
    return -LMR_REDUCTION[pv ? 1 : 0][std::min(depth / 4, 15)][std::min(moveIndex, 63)];
  }
  return 0;
}

int Search::search(int alpha, int beta, int ply, int depth, int flags) {
  NodeInfo* node = nodeStack_ + ply;
  node->alpha = alpha;
  node->beta = beta;
  node->score = -Illegal;
  node->ply = ply;
  node->depth = depth;
  node->pvWindow = beta > alpha + 1;
  node->flags = flags;
  node->num_try = 0;
  node->pruned = 0;
  node->cutoffs = 0;
  node->best = NullMove;
  node->threat = NullMove;
  node->pv_length = ply;
  node->staticEval = node->eval = NoValue;
  node->extensions = 0;
  // node->last_move was set by the caller (the move made, or the null move); a re-search of the
  // same node (internal deepening, the null move's verification) keeps it.
  return searchNode(node);
}

int Search::searchNode(NodeInfo* node) {
  const int ply = node->ply;
  const int depth = node->depth;
  const int origAlpha = node->alpha;
  const int beta = node->beta;
  const bool pv = node->pvNode();
  // The clock is read only every few hundred nodes; reading it is dearer than a node.
  ++nodeCount_;
  if (--timeCheckCounter_ <= 0) {
    timeCheckCounter_ = nodesPerCheck_;
    if (checkTime()) stop();
  }
  // A stopped search unwinds at once; the root keeps what completed passes found.
  if (wasStopped()) return node->alpha;
  // Draws by rule end the line; the deepest ply has no room for children.
  if (ply >= MaxPly) return scoring_.evalu8(board_);
  int repCount = 0;
  if (Scoring::isDraw(board_, repCount, ply)) return drawScore(board_);
  // The table: outside PV nodes a deep enough bound answers the node.
  HashEntry entry;
  Move hashMove = NullMove;
  const uint64_t key = hashKey(repCount);
  const Hash::ProbeResult probe = hash_.searchHash(key, depth, controller_.age(), entry);
  HashEntry::ValueType hashType = HashEntry::Eval;
  int hashValue = 0;
  if (probe != Hash::NotFound) {
    hashMove = entry.bestMove(board_);
    if (!IsNull(hashMove) && !validMove(board_, hashMove)) hashMove = NullMove;
    node->staticEval = entry.staticValue();
    hashValue = fromHashScore(entry.value(), ply);
    hashType = entry.type();
    if (probe <= Hash::LowerBound && (!pv || entry.tablebase())) {
      if (probe == Hash::UpperBound && hashValue <= origAlpha) return hashValue;
      if (probe == Hash::LowerBound && hashValue >= beta) return hashValue;
      if (probe == Hash::Valid) return hashValue;
    }
  }
  // Tablebases answer exactly; probed only near the root or deep enough to pay for the probe.
  const int men = board_.material[White].count + board_.material[Black].count;
  if (srcOpts_.use_tablebases && EGTBMenCount && men <= EGTBMenCount && repCount == 0 &&
      srcOpts_.tablebase_type == "Gaviota" &&
      (ply <= 2 || depth >= 3 * iteration_ * DEPTH_INCREMENT)) {
    ++tbProbes_;
    int tbScore = 0;
    if (GaviotaTb::probe_tb(board_, tbScore, ply, true)) {
      ++tbHits_;
      hash_.storeHash(key, 244, controller_.age(), HashEntry::Valid, toHashScore(tbScore, ply),
                      NoValue, HashEntry::TbEntry, NullMove);
      return tbScore;
    }
  }
  // Check status and static evaluation tightened by the hash bound. A mate-range bound
  // is not an evaluation: the static null move would hand back "mate minus a margin", a mate
  // distance that exists nowhere, and futility would measure margins against it.
  const bool inCheck = board_.checkStatus() == InCheck;
  if (!inCheck) {
    const int ev = evalFor(node);
    node->eval = ev;
    if ((probe == Hash::NoHit || probe <= Hash::LowerBound) && !IsMateScore(hashValue)) {
      if (hashType == HashEntry::LowerBound && hashValue > ev) node->eval = hashValue;
      if (hashType == HashEntry::UpperBound && hashValue < ev) node->eval = hashValue;
    }
  }
  const ColorType side = board_.sideToMove;
  const bool hasPieces = !board_.material[side].kingAndPawnsOnly();
  const bool lastWasNull = IsNull(node->last_move) && ply > 0;
  // Pruning before moves and the null move.
  if (!inCheck && !pv && !(node->flags & (NodeInfo::IID | NodeInfo::NoNull)) && !lastWasNull &&
      !IsMateScore(origAlpha) && board_.state.halfMoves <= 98 && hasPieces) {
    const int ev = node->eval;
    if (depth <= 12 && ev > beta + STATIC_NULL_MARGIN[std::max(depth, 0)])
      return ev - STATIC_NULL_MARGIN[std::max(depth, 0)];
    // Razoring only a ply from the horizon: two and three plies from it the quiescence search
    // stood in for a side that was lost anyway, and a quiet mate threat against it, which the
    // quiescence search cannot see, stayed hidden (the quiet keys of composed two-movers).
    if (depth <= RAZOR_DEPTH && IsNull(hashMove)) {
      const int threshold = beta - 100;
      if (ev < threshold) {
        const int v = quiesce(threshold - 1, threshold, ply + 1, 0);
        if (wasStopped()) return node->alpha;
        if (v < threshold) return v;
      }
    }
    if (depth > 7) {
      int r = depth - 16;
      if (depth > 24 && ev > beta + 100) r -= std::min(4, 4 * (ev - beta - 50) / 200);
      const bool skip = probe != Hash::NotFound && hashType == HashEntry::UpperBound &&
                        entry.depth() - 2 >= r && hashValue < beta;
      if (!skip) {
        const BoardState saved = board_.state;
        board_.doNull();
        NodeInfo* child = node + 1;
        child->last_move = NullMove;
        int v =
            r < 1 ? -quiesce(-beta, 1 - beta, ply + 1, 0) : -search(-beta, 1 - beta, ply + 1, r);
        board_.undoMove(NullMove, saved);
        if (wasStopped()) return node->alpha;
        if (v < beta) {
          node->threat = child->best;
          if (ply > 0 && ((node - 1)->extensions & NodeInfo::Lmr) &&
              movesRelated(node->last_move, node->threat))
            return node->alpha;
        } else {
          if (depth > 23) {
            v = search(beta - 1, beta, ply, depth - 20, NodeInfo::NoNull);
            // The verification reused this node's slot: restore what the loop below needs.
            node->alpha = origAlpha;
            node->beta = beta;
            node->depth = depth;
            node->flags = 0;
            node->score = -Illegal;
            node->best = NullMove;
            node->num_try = node->pruned = 0;
            node->pv_length = ply;
            node->eval = ev;
            if (wasStopped()) return origAlpha;
          }
          if (v >= beta) return IsMateScore(v) ? beta : v;
        }
      }
    }
  }
  // Internal iterative deepening.
  if (IsNull(hashMove) && depth > 15) {
    const int iidDepth = std::min(depth - 8, depth / 2) + (pv ? 4 : 0) - 4;
    const int saveFlags = node->flags;
    const Move threat = node->threat;
    const int saveEval = node->eval, saveStatic = node->staticEval;
    const int v = search(origAlpha, beta, ply, iidDepth, NodeInfo::IID);
    if (wasStopped()) return origAlpha;
    if (v == Illegal || (node->flags & NodeInfo::NoLegalMoves)) return v;
    hashMove = node->best;
    node->alpha = origAlpha;
    node->beta = beta;
    node->depth = depth;
    node->flags = saveFlags;
    node->threat = threat;
    node->score = -Illegal;
    node->best = NullMove;
    node->num_try = node->pruned = 0;
    node->pv_length = ply;
    node->eval = saveEval;
    node->staticEval = saveStatic;
  }
  // The move loop.
  MoveGenerator gen(board_, &context_, unsigned(ply), hashMove);
  int moveIndex = 0;
  for (;;) {
    Move m = inCheck ? gen.nextEvasion() : gen.nextMove();
    if (IsNull(m)) break;
    if (IsExcluded(m)) continue;
    if (Capture(m) == King) return Illegal;
    const int lo = moveIndex == 0 ? node->alpha : std::max(node->score, node->alpha);
    const int v = searchMove(node, m, moveIndex, lo, beta, moveIndex == 0);
    if (v == PrunedMove) {
      ++node->pruned;
      continue;
    }
    if (wasStopped()) break;
    if (v == IllegalMove || v == -Illegal) continue;
    node->done[std::min(node->num_try++, MaxMoves - 1)] = m;
    ++moveIndex;
    if (v > node->score) {
      if (updateMove(node, m, v)) break;
      if (v >= MateScore - 1 - ply) break;
    }
    // With helper threads, the rest of the moves may be shared out.
    if (pool_ && !inCheck && depth >= splitDepth_ && maybeSplit(node, gen, moveIndex)) break;
  }
  if (wasStopped())
    return node->score > -Illegal && node->num_try > 0 ? std::max(node->score, origAlpha)
                                                       : origAlpha;
  // No move searched and none pruned: mate or stalemate.
  if (node->num_try == 0 && node->pruned == 0) {
    node->flags |= NodeInfo::NoLegalMoves;
    const int v = inCheck ? ply - MateScore : drawScore(board_);
    node->alpha = origAlpha;
    node->score = v;
    storeHash(node, v, NullMove);
    return v;
  }
  if (node->num_try == 0) {
    // Everything was pruned: fail low with the bound.
    return origAlpha;
  }
  // A quiet cut-off move is credited and the moves tried before it are debited.
  if (node->score >= beta && !IsNull(node->best) && !CaptureOrPromotion(node->best) &&
      TypeOfMove(node->best) == Normal)
    History::updateHistory(board_, node->done, node->num_try, node->best, depth, side);
  // The store: an upper bound keeps the hash move, having no better one.
  node->alpha = origAlpha;
  Move best = node->best;
  if (node->score <= origAlpha) best = hashMove;
  storeHash(node, node->score, best);
  return node->score;
}

// One move of an interior node: extensions and pruning, make, PVS with re-search, unmake.
// `lo` is the bound the move must beat; the first move gets the full window (lo, beta).
int Search::searchMove(NodeInfo* node, Move m, int moveIndex, int lo, int beta, bool firstMove) {
  const int ply = node->ply, depth = node->depth;
  const bool inCheck = board_.state.checkState == InCheck;
  NodeInfo* child = node + 1;
  const int givesCheck = board_.wouldCheck(m);
  const int ext = calcExtensions(board_, node, node, givesCheck, moveIndex, m);
  if (ext == PruneMove) return PrunedMove;
  const BoardState saved = board_.state;
  board_.doMove(m);
  hash_.prefetch(hashKey(0));
  if (!inCheck && !board_.wasLegal(m)) {
    board_.undoMove(m, saved);
    return IllegalMove;
  }
  if (givesCheck != 2) board_.state.checkState = givesCheck == 1 ? InCheck : NotInCheck;
  // The node's own PV slot is not scratch space: it keeps the best move found so far while
  // the later moves are tried, and the parent copies it from there.
  child->last_move = m;
  int v;
  const int childDepth = depth + ext - DEPTH_INCREMENT;
  if (firstMove) {
    v = childDepth <= 0 ? -quiesce(-beta, -lo, ply + 1, 0)
                        : -search(-beta, -lo, ply + 1, childDepth);
  } else {
    v = childDepth <= 0 ? -quiesce(-lo - 1, -lo, ply + 1, 0)
                        : -search(-lo - 1, -lo, ply + 1, childDepth);
    // A re-search is never reduced, so the move must no longer say so: a child whose null-move
    // threat is related to a reduced move returns alpha to have it searched again, and seeing
    // the flag in the re-search as well it returned alpha again, which the parent took for a
    // score above its bound (a fail high that no line had shown).
    node->extensions &= ~NodeInfo::Lmr;
    if (v > lo && v < beta && !wasStopped() && !(child->flags & NodeInfo::NoLegalMoves) &&
        v != -Illegal) {
      const int full = depth - DEPTH_INCREMENT + std::max(ext, 0);
      v = full <= 0 ? -quiesce(-beta, -lo, ply + 1, 0) : -search(-beta, -lo, ply + 1, full);
    } else if (v > lo && ext < 0 && !wasStopped() && v != -Illegal) {
      const int full = depth - DEPTH_INCREMENT;
      v = full <= 0 ? -quiesce(-beta, -lo, ply + 1, 0) : -search(-beta, -lo, ply + 1, full);
    }
  }
  board_.undoMove(m, saved);
  return v;
}

bool Search::wasStopped() const {
  if (stopped_.load(std::memory_order_relaxed)) return true;
  for (const SplitPoint* sp = activeSplit_; sp; sp = sp->parent)
    if (sp->cutoff.load(std::memory_order_relaxed)) return true;
  return false;
}

bool Search::maybeSplit(NodeInfo* node, MoveGenerator& gen, int moveIndex) {
  if (wasStopped() || !pool_->anyIdle()) return false;
  if (srcOpts_.use_tablebases && EGTBMenCount &&
      board_.material[White].count + board_.material[Black].count <= EGTBMenCount)
    return false;
  auto sp = std::make_unique<SplitPoint>();
  const int count = gen.generateAllMoves(node, sp.get());
  if (count == 0) return true;  // nothing left: the node is done
  // From here on the generator serves the split point's list, also to this thread alone.
  sp->parent = activeSplit_;
  sp->board = board_;
  sp->node = *node;
  sp->generator = &gen;
  sp->ply = node->ply;
  sp->depth = node->depth;
  sp->beta = node->beta;
  sp->iteration = iteration_;
  sp->pv = node->pvNode();
  sp->alpha.store(std::max(node->alpha, node->score));
  sp->bestScore = node->score;
  sp->bestMove = node->best;
  sp->searched = moveIndex;
  for (int i = node->ply; i < node->pv_length; ++i) sp->pvLine[i] = node->pv[i];
  sp->pvLength = node->pv_length;
  // At most one helper per move beyond the one this thread takes.
  pool_->checkOut(sp.get(), count - 1);
  searchSMP(sp.get(), true);
  while (sp->workers.load(std::memory_order_acquire) > 0) std::this_thread::yield();
  std::lock_guard<std::mutex> guard(sp->mutex);
  // The split point started from this node's best; its best is the node's best now.
  node->num_try = sp->searched;
  node->score = sp->bestScore;
  node->best = sp->bestMove;
  for (int i = node->ply; i < sp->pvLength; ++i) node->pv[i] = sp->pvLine[i];
  node->pv_length = sp->pvLength;
  node->alpha = sp->node.alpha;
  if (node->score >= node->beta) {
    if (!CaptureOrPromotion(node->best)) context_.setKiller(node->best, unsigned(node->ply));
  } else if (node->score > node->alpha) {
    node->alpha = node->score;
  }
  return true;
}

void Search::searchSMP(SplitPoint* sp, bool master) {
  SplitPoint* const outer = activeSplit_;
  const int ply = sp->ply;
  if (!master) {
    board_ = sp->board;
    nodeStack_[ply] = sp->node;
    iteration_ = sp->iteration;
    timeCheckCounter_ = nodesPerCheck_;
  }
  // A cut-off here or at any enclosing split point ends this thread's share.
  activeSplit_ = sp;
  NodeInfo* node = nodeStack_ + ply;
  for (;;) {
    if (wasStopped()) break;
    const Move m = sp->generator->nextMove(sp);
    if (IsNull(m)) break;
    if (IsExcluded(m) || Capture(m) == King) continue;
    int index;
    {
      std::lock_guard<std::mutex> guard(sp->mutex);
      index = sp->searched++;
    }
    const int lo = sp->alpha.load(std::memory_order_relaxed);
    node->alpha = lo;
    node->score = lo;
    node->pv_length = ply;
    const int v = searchMove(node, m, index, lo, sp->beta, false);
    if (wasStopped()) break;
    std::lock_guard<std::mutex> guard(sp->mutex);
    if (v == PrunedMove || v == IllegalMove || v == -Illegal) {
      --sp->searched;
      continue;
    }
    if (v > sp->bestScore) {
      sp->bestScore = v;
      sp->bestMove = m;
      NodeInfo* child = node + 1;
      sp->pvLine[ply] = m;
      int len = ply + 1;
      for (int i = ply + 1; i < child->pv_length && i <= MaxPly; ++i) sp->pvLine[i] = child->pv[i];
      len = std::max(len, std::min(child->pv_length, MaxPly + 1));
      sp->pvLength = len;
      if (v >= sp->beta)
        sp->cutoff.store(true, std::memory_order_relaxed);
      else if (v > sp->alpha.load(std::memory_order_relaxed))
        sp->alpha.store(v, std::memory_order_relaxed);
    }
  }
  activeSplit_ = outer;
}

int Search::quiesce(int alpha, int beta, int ply, int qdepth) {
  NodeInfo* node = nodeStack_ + ply;
  node->alpha = alpha;
  node->beta = beta;
  node->ply = ply;
  node->depth = qdepth;
  node->pvWindow = beta > alpha + 1;
  node->flags = 0;
  node->num_try = 0;
  node->pruned = 0;
  node->best = NullMove;
  node->pv_length = ply;
  node->score = -Illegal;
  node->staticEval = NoValue;
  ++nodeCount_;
  if (--timeCheckCounter_ <= 0) {
    timeCheckCounter_ = nodesPerCheck_;
    if (checkTime()) stop();
  }
  if (wasStopped()) return alpha;
  if (ply >= MaxPly) return scoring_.evalu8(board_);
  int repCount = 0;
  if (Scoring::isDraw(board_, repCount, ply)) return drawScore(board_);
  const bool pv = beta > alpha + 1;
  const bool inCheck = board_.checkStatus() == InCheck;
  const bool checksHere = srcOpts_.checks_in_qsearch && qdepth == 0;
  const int probeDepth = (!inCheck && !checksHere) ? -2 : -1;
  node->depth = probeDepth;
  HashEntry entry;
  const uint64_t key = hashKey(repCount);
  const Hash::ProbeResult probe = hash_.searchHash(key, probeDepth, controller_.age(), entry);
  Move hashMove = NullMove;
  bool evalFromTable = false;
  if (probe != Hash::NotFound) {
    const int hv = fromHashScore(entry.value(), ply);
    if (!pv) {
      if (probe == Hash::UpperBound && hv <= alpha) return hv;
      if (probe == Hash::LowerBound && hv >= beta) return hv;
      if (probe == Hash::Valid) return hv;
    }
    hashMove = entry.bestMove(board_);
    if (!IsNull(hashMove) && (!validMove(board_, hashMove) || !CaptureOrPromotion(hashMove)))
      hashMove = NullMove;
    node->staticEval = entry.staticValue();
    evalFromTable = node->staticEval != NoValue;
  }
  const ColorType side = board_.sideToMove;
  const ColorType opp = board_.oppositeSide();
  MoveGenerator gen(board_, &context_, unsigned(ply));
  Move moves[MaxMoves];
  if (!inCheck) {
    int ev;
    const int bitbase = Scoring::tryBitbase(board_);
    if (bitbase != NoValue) {
      ev = bitbase;
    } else {
      if (node->staticEval == NoValue) node->staticEval = scoring_.evalu8(board_);
      ev = node->staticEval;
    }
    if (ev >= beta) {
      if (!evalFromTable)
        hash_.storeHash(key, probeDepth, controller_.age(), HashEntry::Eval, ev, node->staticEval,
                        0, NullMove);
      return ev;
    }
    node->score = ev;
    if (ev > alpha) node->alpha = ev;
    // Captures, hash move first, then by MVV_LVA.
    int n = gen.generateCaptures(moves, board_.occupiedBy[opp]);
    MoveGenerator::initialSortCaptures(moves, n);
    if (!IsNull(hashMove)) {
      for (int i = 0; i < n; ++i)
        if (MovesEqual(moves[i], hashMove)) {
          const Move h = moves[i];
          for (int j = i; j > 0; --j) moves[j] = moves[j - 1];
          moves[0] = h;
          break;
        }
    }
    const Bitboard pinned =
        board_.getPinned(board_.kingPos[opp], side);  // our pieces that could uncover check
    const Material& om = board_.material[opp];
    const int oPieces = om.minorCount() + om.rookCount() + om.queenCount();  // before the capture
    for (int i = 0; i < n; ++i) {
      const Move m = moves[i];
      if (Capture(m) == King) return Illegal;
      // Only a capture that takes a pawn or leaves the opponent two pieces may be pruned: one
      // that strips him to a single piece changes the ending too much for a material margin.
      if (!pinned.isSet(StartSquare(m)) && (Capture(m) == Pawn || oPieces - 1 >= 2)) {
        int gain = PieceValues[Capture(m)];
        if (IsPromotion(m)) gain += PieceValues[PromoteTo(m)] - PAWN_VALUE;
        if ((Capture(m) == Pawn && Ranks[RankOf(DestSquare(m))][opp] == 7) ||
            (PieceMoved(m) == Pawn && Ranks[RankOf(DestSquare(m))][side] == 7))
          gain += 50;
        if (ev + gain + 75 < node->alpha) continue;
        if (gain <= PieceValues[PieceMoved(m)] &&
            !seeSign(board_, m, std::max(0, node->alpha - ev - 75)))
          continue;
      }
      const QuiesceStep step = quiesceMove(node, m, beta, qdepth, true, CheckUnknown);
      if (step == QuiesceStep::Stopped) return node->alpha;
      if (step == QuiesceStep::Cutoff) return storeQuiesce(node, alpha, beta, key, probeDepth);
    }
    if (checksHere && ev >= node->alpha - 200) {
      const Bitboard disc = board_.getPinned(board_.kingPos[opp], side);
      const int nc = gen.generateChecks(moves, disc);
      for (int i = 0; i < nc; ++i) {
        const Move m = moves[i];
        if (!disc.isSet(StartSquare(m)) && !seeSign(board_, m, 0)) continue;
        const QuiesceStep step = quiesceMove(node, m, beta, qdepth, true, InCheck);
        if (step == QuiesceStep::Stopped) return node->alpha;
        if (step == QuiesceStep::Cutoff) return storeQuiesce(node, alpha, beta, key, probeDepth);
      }
    }
  } else {
    const int n = gen.generateEvasions(moves);
    int quiet = 0;
    for (int i = 0; i < n; ++i) {
      const Move m = moves[i];
      const int givesCheck = board_.wouldCheck(m);
      if (!pv && !CaptureOrPromotion(m) && givesCheck != 1) {
        if (quiet > std::max(qdepth + 1, 0)) continue;
        ++quiet;
      }
      // Evasions are legal; the check state of the child is known unless the move was unclear.
      const CheckStatusType childCheck = givesCheck == 2   ? CheckUnknown
                                         : givesCheck == 1 ? InCheck
                                                           : NotInCheck;
      const QuiesceStep step = quiesceMove(node, m, beta, qdepth, false, childCheck);
      if (step == QuiesceStep::Stopped) return node->alpha;
      if (step == QuiesceStep::Cutoff) break;
    }
    if (n == 0) {
      node->score = ply - MateScore;
    } else if (node->num_try == 0) {
      node->score = alpha;  // only skipped quiet evasions: no claim either way
    }
  }
  return storeQuiesce(node, alpha, beta, key, probeDepth);
}

// One move of the quiescence search: make it, search the reply, take its score into the node.
// `testLegal` asks whether the move left the king attacked (evasions are legal already);
// `childCheck` is the child's check state when known, CheckUnknown to let the board find it.
Search::QuiesceStep Search::quiesceMove(NodeInfo* node, Move m, int beta, int qdepth,
                                        bool testLegal, CheckStatusType childCheck) {
  const int ply = node->ply;
  const BoardState saved = board_.state;
  board_.doMove(m);
  hash_.prefetch(hashKey(0));
  if (testLegal && !board_.wasLegal(m)) {
    board_.undoMove(m, saved);
    return QuiesceStep::Next;
  }
  if (childCheck != CheckUnknown) board_.state.checkState = childCheck;
  (node + 1)->last_move = m;
  const int v = -quiesce(-beta, -node->alpha, ply + 1, qdepth - 1);
  board_.undoMove(m, saved);
  if (wasStopped()) return QuiesceStep::Stopped;
  if (v == -Illegal) return QuiesceStep::Next;
  ++node->num_try;
  if (v > node->score) {
    node->score = v;
    node->best = m;
    if (v >= beta) return QuiesceStep::Cutoff;
    if (v > node->alpha) {
      node->alpha = v;
      updatePV(node, m);
    }
  }
  return QuiesceStep::Next;
}

// The end of the quiescence search: the node's score goes to the table as a bound of the window
// the node was entered with (`alpha`, `beta`).
int Search::storeQuiesce(NodeInfo* node, int alpha, int beta, uint64_t key, int probeDepth) {
  const HashEntry::ValueType type = node->score >= beta   ? HashEntry::LowerBound
                                    : node->score > alpha ? HashEntry::Valid
                                                          : HashEntry::UpperBound;
  hash_.storeHash(key, probeDepth, controller_.age(), type, toHashScore(node->score, node->ply),
                  node->staticEval, 0, node->best);
  return node->score;
}

}  // namespace merlon
