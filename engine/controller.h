// controller.h: the engine's front end: findBestMove, time limits, contempt and the tables.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

#include "engine/board.h"
#include "engine/hash.h"
#include "engine/statistics.h"

namespace merlon {

class RootSearch;
class ThreadPool;

enum SearchType { FixedDepth = 0, TimeLimit = 1, FixedTime = 2 };
constexpr int INFINITE_TIME = 1 << 30;  // ms; "no time limit"

// Milliseconds of the real-time clock.
uint64_t getCurrentTime();

// Time for one move under a game clock (ms); not used by findBestMove itself.
int calcTimeLimit(int movesToGo, int increment, int timeLeft, int opponentTime, bool ponder,
                  bool trace, std::ostream& out);

// Owns the transposition table and the searches. Not thread-safe: findBestMove runs on the
// caller's thread and must not be re-entered; terminateNow()/stopAllThreads() may be called
// from any other thread while it runs.
class SearchController {
 public:
  // The transposition table takes options.search.hash_table_size bytes, or `hashBytes`.
  SearchController();
  explicit SearchController(size_t hashBytes);
  ~SearchController();
  SearchController(const SearchController&) = delete;
  SearchController& operator=(const SearchController&) = delete;

  // type: SearchType; timeLimit and extraTime in ms; plyLimit used for FixedDepth only
  // (clamped to 1..61). Returns the best move, or the null move when the root has no legal move
  // or is already drawn (see statistics.state).
  Move findBestMove(const Board& board, int type, int timeLimit, int extraTime, int plyLimit,
                    int background, int uci, Statistics& statistics, int talkLevel);
  Move findBestMove(const Board& board, int type, int timeLimit, int extraTime, int plyLimit,
                    int background, int uci, Statistics& statistics, int talkLevel,
                    const Move* excludes, int numExcludes);

  void terminateNow();
  void stopAllThreads();
  void clearStopFlags();
  bool wasTerminated() const;
  int getIterationDepth() const;

  void clearHashTables();
  void resizeHash(size_t bytes);
  void setThreadCount(int n);
  int threadCount() const { return threads_; }
  void setThreadSplitDepth(int d) { splitDepth_ = d; }
  void setTalkLevel(int level) { talkLevel_ = level; }
  void updateSearchOptions();
  // d = opponent rating minus own rating; sets the contempt.
  void setRatingDiff(int d);
  // Called on the search thread after every root pass; returning true ends the search
  // ("terminating due to program or user input"). Empty: no callback.
  void setPassCallback(std::function<bool(const Statistics&)> callback) {
    passCallback_ = std::move(callback);
  }
  const std::function<bool(const Statistics&)>& passCallback() const { return passCallback_; }
  // Stops a search once this many nodes were searched (checked with the time); 0: no limit.
  void setNodeLimit(uint64_t nodes) { nodeLimit_ = nodes; }
  uint64_t nodeLimit() const { return nodeLimit_; }
  // Caps the iterations at this many plies whatever the search type, so that a depth and a
  // time limit both apply and the first reached ends the search; 0: no cap beyond plyLimit.
  void setDepthLimit(int plies) { depthLimit_ = plies; }
  // With a game clock: the time this move should take, below the time limit, which is then
  // only the hard stop. No new iteration starts once most of it is used, since a deeper one
  // would rarely finish before the hard stop; 0: none (the time limit alone ends the search).
  void setTargetTime(int ms) { targetTime_ = ms; }
  int targetTime() const { return targetTime_; }
  // For a search started on another thread: clears the stop flags now, on the caller's thread,
  // and makes the next findBestMove keep them as they are, so a stop that arrives before that
  // thread gets going still ends its search instead of being wiped out.
  void prepareSearch() {
    clearStopFlags();
    prepared_.store(true);
  }
  int contempt() const { return contempt_; }

  // --- read by the searches
  Hash& hashTable() { return hash_; }
  int age() const { return age_; }
  int searchType() const { return type_; }
  int timeLimit() const { return timeLimit_; }
  void setTimeLimit(int ms) { timeLimit_ = ms; }
  int extraTime() const { return extraTime_; }
  bool timeAdded() const { return timeAdded_; }
  void setTimeAdded(bool b) { timeAdded_ = b; }
  bool timeCut() const { return timeCut_; }
  void setTimeCut() { timeCut_ = true; }
  int plyLimit() const { return plyLimit_; }
  bool background() const { return background_; }
  bool uci() const { return uci_; }
  int talkLevel() const { return talkLevel_; }
  uint64_t startTime() const { return startTime_; }
  uint64_t elapsed() const { return getCurrentTime() - startTime_; }
  Statistics& stats() { return *stats_; }
  bool stopRequested() const { return stopRequested_.load(std::memory_order_relaxed); }
  void requestStop() { stopRequested_.store(true, std::memory_order_relaxed); }
  ColorType computerSide() const { return computerSide_; }
  std::ostream& out() { return *out_; }
  void setOutput(std::ostream& out) { out_ = &out; }

 private:
  Hash hash_;
  int age_ = 0;
  int type_ = FixedTime;
  int timeLimit_ = 0, extraTime_ = 0;
  bool timeAdded_ = false, timeCut_ = false;
  int plyLimit_ = MaxPly;
  bool background_ = false, uci_ = false;
  std::atomic<int> talkLevel_{0};  // also read by terminateNow from other threads
  int splitDepth_ = 24;
  int threads_ = 1;
  ColorType computerSide_ = White;
  int ratingDiff_ = 0, contempt_ = 0;
  Statistics* stats_ = nullptr;
  Statistics defaultStats_;
  uint64_t startTime_ = 0;
  uint64_t nodeLimit_ = 0;
  int depthLimit_ = 0;
  int targetTime_ = 0;
  std::atomic<bool> prepared_{false};
  std::function<bool(const Statistics&)> passCallback_;
  std::unique_ptr<RootSearch> root_;
  std::unique_ptr<ThreadPool> pool_;  // null with one thread
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> active_{false};
  std::ostream* out_;
};

}  // namespace merlon
