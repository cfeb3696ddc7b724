// threadpool.h: the helper threads of a search and the split points where they join in.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/board.h"
#include "engine/movegen.h"
#include "engine/search.h"

namespace merlon {

class Hash;
class SearchController;

// A node whose remaining moves are shared out. The master fills it before any helper starts
// and reads the result after the last one has finished; in between every field below the
// mutex line is read and written under `mutex` only (alpha and cutoff are also polled
// without it, which is why they are atomic).
struct SplitPoint : SplitMoves {
  SplitPoint* parent = nullptr;
  Board board;
  NodeInfo node;  // the master's node at `ply`, for the extension and pruning rules
  MoveGenerator* generator = nullptr;
  int ply = 0, depth = 0, beta = 0, iteration = 0;
  bool pv = false;
  std::atomic<bool> cutoff{false};
  std::atomic<int> workers{0};
  std::atomic<int> alpha{0};

  std::mutex mutex;
  int bestScore = -Illegal;
  Move bestMove = NullMove;
  Move pvLine[MaxPly + 1];
  int pvLength = 0;
  int searched = 0;
};

// Thread 0 is the caller's thread, running the RootSearch; threads 1..n-1 are created here and
// sleep on their condition variable until a split point needs them. Only the controller's
// thread calls the pool's functions, except stopAll (any thread).
class ThreadPool {
 public:
  ThreadPool(SearchController& controller, Hash& hash, int threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int size() const { return int(workers_.size()) + 1; }
  // Starts up to `wanted` idle helpers on `sp`; returns how many started.
  int checkOut(SplitPoint* sp, int wanted);
  bool anyIdle() const { return (available_ & ~active_.load(std::memory_order_relaxed)) != 0; }

  void forEachHelper(const std::function<void(Search&)>& f);
  uint64_t helperNodes() const;

 private:
  struct Worker {
    std::unique_ptr<Search> search;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    SplitPoint* job = nullptr;
    bool terminate = false;
  };
  void idleLoop(int index);

  std::vector<std::unique_ptr<Worker>> workers_;
  uint64_t available_ = 0;           // one bit per helper
  std::atomic<uint64_t> active_{0};  // helpers at work
  std::mutex poolLock_;
};

}  // namespace merlon
