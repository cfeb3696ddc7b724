// controller.cpp: findBestMove, the search limits, contempt and the game-clock time formula.
#include "engine/controller.h"

#include <algorithm>
#include <iostream>

#include "engine/search.h"
#include "engine/threadpool.h"

namespace merlon {

uint64_t getCurrentTime() {
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) {
    std::cerr << "clock_gettime" << std::endl;
    return 0;
  }
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

int calcTimeLimit(int movesToGo, int increment, int timeLeft, int, bool ponder, bool trace,
                  std::ostream& out) {
  if (trace) out << "# movestogo=" << movesToGo << " time_left=" << timeLeft << std::endl;
  const int moves = movesToGo > 0 ? movesToGo : 35;
  const int t = std::max(0, timeLeft - 75);
  int target = t / moves + increment * 9 / 10;
  if (ponder && moves > 4) target = target * 13 / 10;
  if (target >= increment + t) {
    if (trace) out << "# warning : time_target >= time_left" << std::endl;
    target = (increment + t) * 8 / 10;
  }
  return std::max(target, 10);
}

SearchController::SearchController() : SearchController(options.search.hash_table_size) {}

SearchController::SearchController(size_t hashBytes) : out_(&std::cout) {
  Scoring::init();
  Search::initTables();
  hash_.initHash(hashBytes);
  root_ = std::make_unique<RootSearch>(*this, hash_);
  stats_ = &defaultStats_;
  setThreadCount(options.search.ncpus);
}

SearchController::~SearchController() {
  pool_.reset();
}

Move SearchController::findBestMove(const Board& board, int type, int timeLimit, int extraTime,
                                    int plyLimit, int background, int uci, Statistics& statistics,
                                    int talkLevel) {
  return findBestMove(board, type, timeLimit, extraTime, plyLimit, background, uci, statistics,
                      talkLevel, nullptr, 0);
}

Move SearchController::findBestMove(const Board& board, int type, int timeLimit, int extraTime,
                                    int plyLimit, int background, int uci, Statistics& statistics,
                                    int talkLevel, const Move* excludes, int numExcludes) {
  // Limits and outputs; the extra time is granted later, on a root fail high only.
  type_ = type;
  timeLimit_ = type == FixedDepth ? INFINITE_TIME : timeLimit;
  extraTime_ = extraTime;
  timeAdded_ = false;
  timeCut_ = false;
  background_ = background != 0;
  uci_ = uci != 0;
  talkLevel_ = talkLevel;
  stats_ = &statistics;
  // Only a fixed-depth search takes its ply limit from the caller; a depth limit given beside a
  // time limit caps it too, so whichever limit is reached first ends the search.
  plyLimit_ = type == FixedDepth ? std::clamp(plyLimit, 1, MaxPly) : MaxPly;
  if (depthLimit_ > 0) plyLimit_ = std::min(plyLimit_, depthLimit_);
  // Split depth: shallower splits pay off only with few pieces left, where nodes are cheap.
  const int level = board.material[board.sideToMove].level;
  splitDepth_ = (threads_ / 8 + 12) * 2;
  if (level <= 11)
    splitDepth_ += 6;
  else if (level <= 15)
    splitDepth_ += 2;
  // Short time limits read the clock more often, so that the search stops close to the limit.
  int interval = 256;
  if (type == TimeLimit) interval = timeLimit <= 99 ? 64 : timeLimit <= 999 ? 128 : 256;
  // Every search thread plays for the side to move with the controller's settings.
  computerSide_ = board.sideToMove;
  root_->setComputerSide(computerSide_);
  root_->setTalkLevel(talkLevel_);
  root_->setContempt(contempt_);
  root_->setTimeCheckInterval(interval);
  root_->setPool(pool_.get(), splitDepth_);
  if (pool_)
    pool_->forEachHelper([this](Search& s) {
      s.setComputerSide(computerSide_);
      s.setTalkLevel(0);
      s.setContempt(contempt_);
      s.clearStopFlag();
      s.resetCounters();
    });
  statistics.clear();
  numExcludes = std::clamp(numExcludes, 0, MaxMoves);
  // A new age lets this search's entries replace the previous searches' ones.
  age_ = (age_ + 1) % 256;
  if (!prepared_.exchange(false)) {
    stopRequested_.store(false);
    root_->clearStopFlag();
  }
  root_->init(board);
  active_.store(true);
  startTime_ = getCurrentTime();
  const Move best = root_->ply0_search(excludes, numExcludes);
  active_.store(false);
  statistics.elapsed_time = getCurrentTime() - startTime_;
  statistics.tb_probes += root_->tbProbes();
  statistics.tb_hits += root_->tbHits();
  if (pool_) {
    statistics.num_nodes += pool_->helperNodes();
    pool_->forEachHelper([&statistics](Search& s) {
      statistics.tb_probes += s.tbProbes();
      statistics.tb_hits += s.tbHits();
    });
  }
  if (talkLevel_ == 1 && !uci_) {
    out() << "nodes per second: ";
    statistics.printNPS(out());
    out() << " tablebase probes: " << statistics.tb_probes << " hits: " << statistics.tb_hits
          << std::endl;
  }
  return ClearPhaseAndFlags(best);
}

void SearchController::terminateNow() {
  if (talkLevel_ == 3) out() << "# terminating search (controller)" << std::endl;
  stopAllThreads();
}

void SearchController::stopAllThreads() {
  stopRequested_.store(true);
  root_->stop();
  if (pool_) pool_->forEachHelper([](Search& s) { s.stop(); });
}

void SearchController::clearStopFlags() {
  stopRequested_.store(false);
  root_->clearStopFlag();
  if (pool_) pool_->forEachHelper([](Search& s) { s.clearStopFlag(); });
}

bool SearchController::wasTerminated() const {
  return root_->wasStopped();
}

int SearchController::getIterationDepth() const {
  return root_->getIterationDepth();
}

void SearchController::clearHashTables() {
  age_ = 0;
  root_->clearHashTables();
  if (pool_) pool_->forEachHelper([](Search& s) { s.clearHashTables(); });
  hash_.clearHash();
}

void SearchController::resizeHash(size_t bytes) {
  hash_.resizeHash(bytes);
}

void SearchController::setThreadCount(int n) {
  n = std::clamp(n, 1, 64);
  if (n == threads_ && (n == 1) == !pool_) return;
  pool_.reset();  // joins the old helpers
  root_->setPool(nullptr, splitDepth_);
  threads_ = n;
  if (n > 1) pool_ = std::make_unique<ThreadPool>(*this, hash_, n);
}

void SearchController::updateSearchOptions() {
  root_->setSearchOptions();
  if (pool_) pool_->forEachHelper([](Search& s) { s.setSearchOptions(); });
  setThreadCount(options.search.ncpus);
}

void SearchController::setRatingDiff(int d) {
  ratingDiff_ = d;
  int c = 0;
  if (d > 100) {
    c = std::min(100, (d - 100) * 100 / 300);
    if (d > 400) c += (d - 400) * 100 / 1000;
  } else if (d < -100) {
    c = std::max(-100, (d + 100) * 100 / 300);
    if (d < -400) c += (d + 400) * 100 / 1000;
  }
  contempt_ = c;
}

}  // namespace merlon
