// rootsearch.cpp: the root of the search: iterative deepening, aspiration windows, the root move
// loop.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "engine/controller.h"
#include "engine/gaviota.h"
#include "engine/hash.h"
#include "engine/notation.h"
#include "engine/search.h"

namespace merlon {

namespace {

constexpr int ASPIRATION_STEPS[5] = {75, 150, 300, 600, MateScore};
constexpr int STRENGTH_DEPTH[24] = {1, 1, 1, 1, 1, 1, 1, 1, 2,  2,  2,  2,
                                    3, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16};
constexpr int EASY_PLIES = 3;
// How far past a mate's length the iterations go before the mate ends the search.
constexpr int MATE_MARGIN_PLIES = 2;

// Whether the side to move in `b` has a move that mates at once. Only checking moves can.
bool canMateAtOnce(Board& b) {
  Move moves[MaxMoves], replies[MaxMoves];
  const int n = GenerateLegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    if (b.wouldCheck(moves[i]) == 0) continue;
    const BoardState saved = b.state;
    b.doMove(moves[i]);
    const bool mated = b.checkStatus() == InCheck && GenerateLegalMoves(b, replies) == 0;
    b.undoMove(moves[i], saved);
    if (mated) return true;
  }
  return false;
}

// Takes out of the root list every move after which the opponent mates at once, unless every
// move allows that. Such a move's value is exactly "mated in two plies", below any other move's,
// so this prunes nothing a full search would play; it only makes sure that no horizon, bound or
// stop in time plays it (a reply that allows mate in one when a defence exists loses a won game).
// Only moves the caller lets the search play count: when every allowed move (searchmoves)
// allows mate in one, they all stay, even if an excluded move would defend.
void dropMovesAllowingMateInOne(const Board& root, std::vector<RootMove>& moves,
                                const Move* excludes, int numExcludes) {
  if (moves.size() < 2) return;
  auto excluded = [&](Move m) {
    return std::any_of(excludes, excludes + numExcludes, [m](Move x) { return MovesEqual(m, x); });
  };
  Board b(root);
  std::vector<RootMove> kept;
  bool allowedKept = false;
  for (const RootMove& e : moves) {
    const BoardState saved = b.state;
    b.doMove(e.move);
    if (!canMateAtOnce(b)) {
      kept.push_back(e);
      allowedKept = allowedKept || !excluded(e.move);
    }
    b.undoMove(e.move, saved);
  }
  if (allowedKept) moves.swap(kept);
}

void sleepMs(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
  nanosleep(&ts, nullptr);
}

}  // namespace

RootSearch::RootSearch(SearchController& controller, Hash& hash) : Search(controller, hash) {}

RootSearch::~RootSearch() = default;

void RootSearch::clearHashTables() {
  Search::clearHashTables();
}

void RootSearch::init(const Board& board) {
  board_ = board;
  resetCounters();
  iteration_ = 0;
  context_.clearKiller();
  timeCheckCounter_ = nodesPerCheck_;
}

void RootSearch::showStatus(Move m, int value, bool failHigh, bool failLow) {
  Statistics& st = controller_.stats();
  std::ostream& out = controller_.out();
  if (controller_.uci()) {
    out << "info depth " << iteration_ << " score ";
    Scoring::printScoreUCI(value, out);
    if (failHigh)
      out << " lowerbound";
    else if (failLow)
      out << " upperbound";
    out << " time " << controller_.elapsed() << " nodes " << st.num_nodes << " pv "
        << st.best_line_image << std::endl;
  } else if (talkLevel_ == 1) {
    const uint64_t ms = controller_.elapsed();
    out << iteration_ << '\t' << ms / 1000 << '.' << (ms % 1000) / 100 << (ms % 100) / 10 << '\t';
    if (failLow)
      out << " --";
    else
      out << Notation::image(board_, m, Notation::SAN_OUT) << (failHigh ? "!" : "");
    out << '\t';
    Scoring::printScore(value, out);
    out << '\t' << st.num_nodes << std::endl;
  }
}

void RootSearch::updateRootMove(NodeInfo* node, Move m, int value, int, bool failHigh) {
  Statistics& st = controller_.stats();
  node->best = m;
  node->score = value;
  if (failHigh) {
    node->pv[0] = m;
    node->pv_length = 1;
  } else {
    updatePV(node, m);
    if (value > node->alpha) node->alpha = value;
  }
  st.value = value;
  st.display_value = value;
  st.num_nodes = nodeCount_;
  int n = 0;
  for (; n < node->pv_length && n < Statistics::MaxPV; ++n)
    st.best_line[n] = ClearPhaseAndFlags(node->pv[n]);
  st.best_line[n] = NullMove;
  // The line as text, played out on a copy of the root so every move is shown in its position.
  std::ostringstream text;
  Board b(board_);
  for (int i = 0; i < n; ++i) {
    const Move pm = st.best_line[i];
    if (IsNull(pm) || !validMove(b, pm)) break;
    if (i) text << ' ';
    Notation::image(b, pm, controller_.uci() ? Notation::UCI_OUT : Notation::SAN_OUT, text);
    if (text.tellp() > 250) break;
    b.doMove(pm);
    if (Scoring::isLegalDraw(b)) break;
  }
  st.best_line_image = text.str();
  showStatus(m, value, failHigh, false);
}

int RootSearch::ply0_search(RootMoveGenerator& rootMoves, int alpha, int beta, int iteration,
                            int depth, const Move* excludes, int numExcludes) {
  NodeInfo* node = nodeStack_;
  node->alpha = alpha;
  node->beta = beta;
  node->score = -Illegal;
  node->ply = 0;
  node->depth = depth;
  node->pvWindow = beta > alpha + 1;
  node->flags = 0;
  node->num_try = 0;
  node->pruned = 0;
  node->cutoffs = 0;
  node->threat = NullMove;
  node->last_move = NullMove;
  node->staticEval = node->eval = NoValue;
  node->pv_length = 0;
  const Move previousBest = node->best;
  node->best = NullMove;
  rootMoves.reorder(previousBest, iteration);  // scores kept at iterations 1-3 sort the list
  if (numExcludes) rootMoves.exclude(excludes, numExcludes);
  const bool inCheck = board_.checkStatus() == InCheck;
  Statistics& st = controller_.stats();
  const int strength = srcOpts_.strength;
  bool rejectedOnce = false;
  int moveIndex = 0;
  NodeInfo* child = node + 1;
  auto& entries = rootMoves.rootMoves();
  for (size_t idx = 0; idx < entries.size(); ++idx) {
    Move m = entries[idx].move;
    if (IsExcluded(m)) continue;
    st.mvleft = int(entries.size() - idx);
    if (controller_.uci() && controller_.elapsed() >= 300)
      controller_.out() << "info depth " << iteration << " currmove "
                        << Notation::image(board_, m, Notation::UCI_OUT) << " currmovenumber "
                        << idx + 1 << std::endl;
    const int givesCheck = board_.wouldCheck(m);
    const int ext = calcExtensions(board_, node, node, givesCheck, moveIndex, m);
    if (ext == PruneMove) {
      ++node->pruned;
      continue;
    }
    const BoardState saved = board_.state;
    board_.doMove(m);
    hash_.prefetch(hashKey(0));
    if (givesCheck != 2) board_.state.checkState = givesCheck == 1 ? InCheck : NotInCheck;
    child->last_move = m;
    const int childDepth = depth + ext - DEPTH_INCREMENT;
    const int best = node->score;
    int v;
    auto searchChild = [&](int a, int b, int d) {
      return d <= 0 ? -quiesce(-b, -a, 1, 0) : -search(-b, -a, 1, d);
    };
    if (moveIndex == 0) {
      v = searchChild(node->alpha, beta, childDepth);
    } else {
      // Iterations 1-3 keep the pass's own alpha (node->alpha has risen to the best score), so
      // that every move gets a score down to alpha and its reply is searched as a PV node.
      const int lo = iteration <= EASY_PLIES ? alpha : std::max(best, node->alpha);
      const int hi = iteration <= EASY_PLIES ? std::max(best, alpha) + 1 : lo + 1;
      v = searchChild(lo, hi, childDepth);
      if (v > best && v >= hi && !wasStopped()) {
        ++rootFailHigh_;
        node->extensions &= ~NodeInfo::Lmr;  // the re-search is unreduced (see Search::searchMove)
        if (!(child->flags & NodeInfo::NoLegalMoves))
          v = searchChild(std::max(best, node->alpha), beta,
                          depth + std::max(ext, 0) - DEPTH_INCREMENT);
      }
    }
    board_.undoMove(m, saved);
    rootFailHigh_ = 0;
    if (wasStopped() && moveIndex > 0) break;
    if (wasStopped() && IsNull(previousBest) == false) {
      // The first move's search was cut short: keep the previous iteration's best move.
      break;
    }
    if (iteration <= EASY_PLIES) entries[idx].score = v;
    node->done[node->num_try++] = m;
    ++moveIndex;
    if (v > node->score) {
      bool accept = true;
      if (strength < 100 && entries.size() >= 2 && moveIndex > 1 && !rejectedOnce) {
        const int threshold = int(500.0 / std::pow(2.0, strength / 10.0));
        if (lrand48() % 1024 < threshold) accept = false;
        rejectedOnce = true;
      }
      if (accept) {
        const bool failHigh = v >= beta;
        updateRootMove(node, m, v, moveIndex, failHigh);
        if (failHigh) break;
      }
    }
    if (wasStopped()) break;
    if (waitTime_ > 0) sleepMs(waitTime_);
  }
  if (node->num_try == 0 && node->pruned == 0 && !wasStopped()) {
    node->flags |= NodeInfo::NoLegalMoves;
    st.state = inCheck ? Statistics::Checkmate : Statistics::Stalemate;
    node->score = inCheck ? -MateScore : drawScore(board_);
  }
  st.num_nodes = nodeCount_;
  if (node->num_try == 0 && !IsNull(previousBest) && IsNull(node->best)) node->best = previousBest;
  return node->score;
}

Move RootSearch::ply0_search(const Move* excludes, int numExcludes) {
  Statistics& st = controller_.stats();
  NodeInfo* node = nodeStack_;
  node->best = NullMove;
  node->pv_length = 0;
  // A root already drawn by rule is not searched: any move would be a move after the game ended.
  if (Scoring::isLegalDraw(board_)) {
    st.state = Statistics::Draw;
    st.value = st.display_value = drawScore(board_);
    return NullMove;
  }
  // No root move means mate or stalemate; the caller gets the null move and the state.
  RootMoveGenerator rootMoves(board_, &context_);
  if (rootMoves.moveCount() == 0) {
    const bool inCheck = board_.checkStatus() == InCheck;
    st.state = inCheck ? Statistics::Checkmate : Statistics::Stalemate;
    st.value = st.display_value = inCheck ? -MateScore : drawScore(board_);
    st.end_of_game = true;
    return NullMove;
  }
  dropMovesAllowingMateInOne(board_, rootMoves.rootMoves(), excludes, numExcludes);
  const int moveCount = rootMoves.moveCount();
  // The root itself in the tablebases: the search then only picks the move that keeps the score.
  const int men = board_.material[White].count + board_.material[Black].count;
  bool tbHit = false;
  if (srcOpts_.use_tablebases && EGTBMenCount && men <= EGTBMenCount &&
      srcOpts_.tablebase_type == "Gaviota") {
    int tbScore = 0;
    ++tbProbes_;
    if (GaviotaTb::probe_tb(board_, tbScore, 0, true)) {
      ++tbHits_;
      tbHit = true;
    }
  }
  // Reduced strength plays weaker by sleeping between root moves and capping the depth, so that it
  // also spends the time a full-strength search would.
  int iterationLimit = controller_.plyLimit();
  waitTime_ = 0;
  const int s = srcOpts_.strength;
  if (s < 100 && controller_.timeLimit() < INFINITE_TIME &&
      controller_.searchType() != FixedDepth) {
    const double w = 100.0 - double(s) * s / 100.0;
    waitTime_ = int(((0.3 * controller_.timeLimit()) / moveCount) * w / 100.0);
    setTimeCheckInterval(std::max(1, nodesPerCheck_ / int(8 * w + 1)));
    if (s <= 90) {
      int cap = STRENGTH_DEPTH[std::min(23, s / 4)];
      if (board_.material[White].count + board_.material[Black].count <= 5 && s > 10) ++cap;
      iterationLimit = std::min(iterationLimit, cap);
    }
  }
  easyMove_ = NullMove;
  Move bestAtIteration3 = NullMove;
  int value = 0;
  const uint64_t start = controller_.startTime();
  for (int i = 1; i <= iterationLimit && !wasStopped(); ++i) {
    iteration_ = i;
    int alpha = -MateScore, beta = MateScore;
    if (i > 1) {
      const int a = i > 3 ? 18 : 200;
      alpha = std::max(-MateScore, value - a);
      beta = std::min(MateScore, value + 18);
    }
    bool failLow = false;
    // Whether the pass that ended the iteration scored inside its window. The widened window
    // opens up to the whole scale, so that a mate score is exact before anything relies on it:
    // a bound at the mate range says only "a mate at least this short", or "this long at most".
    bool exact = false;
    int score = value;
    for (int k = 0;; ++k) {
      score = ply0_search(rootMoves, alpha, beta, i, i * DEPTH_INCREMENT, excludes, numExcludes);
      if (wasStopped() || st.state == Statistics::Checkmate || st.state == Statistics::Stalemate)
        break;
      const int step = k < 5 ? ASPIRATION_STEPS[k] + (i <= 3 && k < 4 ? 200 : 0) : MateScore;
      if (k >= 5 && talkLevel_ == 3)
        controller_.out() << "# warning, too many aspiration window steps" << std::endl;
      if (score >= beta && beta < MateScore) {
        st.failHigh = true;
        beta = k >= 4 ? MateScore : std::min(MateScore, alpha + step);
      } else if (score <= alpha && alpha > -MateScore) {
        st.failLow = failLow = true;
        showStatus(NullMove, score, false, true);
        alpha = k >= 4 ? -MateScore : std::max(-MateScore, beta - step);
      } else {
        exact = score > alpha && score < beta;
        break;
      }
    }
    if (wasStopped() && IsNull(nodeStack_->best)) break;
    value = nodeStack_->score > -Illegal ? nodeStack_->score : value;
    if (!wasStopped()) st.depth = i;
    st.value = value;
    st.num_nodes = nodeCount_;
    st.elapsed_time = getCurrentTime() - start;
    // The callback sees this iteration as completed, with its depth and score.
    if (controller_.passCallback() && controller_.passCallback()(st)) {
      if (talkLevel_ == 3)
        controller_.out() << "# terminating due to program or user input" << std::endl;
      stop();
    }
    if (st.state == Statistics::Checkmate || st.state == Statistics::Stalemate) break;
    // Ending the search early.
    const bool finite =
        controller_.searchType() != FixedDepth && controller_.timeLimit() < INFINITE_TIME;
    if (i >= 2 && moveCount == 1 && finite && !controller_.background() &&
        !(srcOpts_.can_resign && value <= srcOpts_.resign_threshold)) {
      if (talkLevel_ == 3) controller_.out() << "# single legal move, terminating" << std::endl;
      break;
    }
    const uint64_t elapsed = st.elapsed_time;
    if (elapsed > 200) {
      int interval = int(nodeCount_ * 20 / (16 * elapsed));
      if (controller_.timeLimit() < INFINITE_TIME &&
          int64_t(controller_.timeLimit()) - int64_t(elapsed) < 100)
        interval /= 2;
      setTimeCheckInterval(std::max(1, interval));
    }
    if (wasStopped()) break;
    // With a clock, the next iteration is not begun once most of this move's share is gone;
    // a pass that failed low gets the hard limit's time to find a better move.
    const int target = controller_.targetTime();
    if (target > 0 && controller_.searchType() == TimeLimit && !failLow &&
        !controller_.background() && elapsed > uint64_t(target) * 6 / 10) {
      if (talkLevel_ == 3) controller_.out() << "# target time used, terminating" << std::endl;
      break;
    }
    // Decisive scores and the easy move.
    if (!(controller_.uci() && controller_.timeLimit() >= INFINITE_TIME &&
          controller_.searchType() != FixedDepth)) {
      if (men <= 5 && tbHit && !IsNull(nodeStack_->best) && i >= 3 && srcOpts_.multipv <= 1) {
        if (talkLevel_ == 3) controller_.out() << "# terminating, tablebase hit" << std::endl;
        break;
      }
      // A mate ends the search only when its score is exact and the iteration reached a full
      // move past it: a shorter mate (or, for the side being mated, a longer defence) would then
      // lie inside the depth searched, with room for the reductions that hid it at shallower
      // depths (a mate in three was found at depth 4 where a mate in two existed).
      const int matePlies = MateScore - std::abs(value);  // plies to the mate when it is one
      if (exact && value < i + 1 - MateScore && i >= matePlies + MATE_MARGIN_PLIES) {
        if (talkLevel_ == 3) controller_.out() << "# terminating, low score" << std::endl;
        break;
      }
      if (exact && value >= MateScore - 1 - i && i >= 2 && i >= matePlies + MATE_MARGIN_PLIES) {
        if (talkLevel_ == 3) controller_.out() << "# terminating, mate score" << std::endl;
        break;
      }
    }
    if (i == EASY_PLIES) bestAtIteration3 = nodeStack_->best;
    if (i + 1 == EASY_PLIES + 1) {
      // About to start iteration 4: remember a move far ahead of the rest.
      std::vector<RootMove> sorted = rootMoves.rootMoves();
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
      if (sorted.size() >= 2 && sorted[0].score >= sorted[1].score + 200)
        easyMove_ = nodeStack_->best;
    }
    if (i > EASY_PLIES && !IsNull(easyMove_) && !controller_.background() &&
        !controller_.timeAdded() && !controller_.timeCut() &&
        MovesEqual(nodeStack_->best, bestAtIteration3) && MovesEqual(nodeStack_->best, easyMove_) &&
        !failLow && controller_.searchType() != FixedDepth &&
        controller_.timeLimit() < INFINITE_TIME &&
        elapsed > uint64_t(controller_.timeLimit() / 3)) {
      if (talkLevel_ == 3) controller_.out() << "# easy move, adjusting time lower" << std::endl;
      controller_.setTimeLimit(controller_.timeLimit() / 3);
      controller_.setTimeCut();
    }
  }
  // The result state: a resigning engine says so only outside UCI, where the GUI decides.
  st.elapsed_time = getCurrentTime() - start;
  st.num_nodes = nodeCount_;
  if (srcOpts_.can_resign && !controller_.uci() && value <= srcOpts_.resign_threshold)
    st.state = Statistics::Resigns;
  const int state = st.state;
  st.end_of_game = state == Statistics::Terminated || state == Statistics::Checkmate ||
                   state == Statistics::Stalemate || state == Statistics::Draw ||
                   state == Statistics::Resigns;
  return nodeStack_->best;
}

}  // namespace merlon
