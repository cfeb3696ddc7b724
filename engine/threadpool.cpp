// threadpool.cpp: creating, waking and stopping the helper threads.
#include "engine/threadpool.h"

#include <pthread.h>

#include <iostream>

#include "engine/hash.h"

namespace merlon {

// Runs helper searches on sleeping threads, each tied to one bit in two masks: available_ for a
// helper that has a thread, active_ for one at work. checkOut claims an idle helper, counts it
// into the split point and hands over the job under that worker's mutex. idleLoop wakes, runs
// searchSMP, then clears the job and the active bit and counts itself out. Destruction flags all
// workers before joining the first.
ThreadPool::ThreadPool(SearchController& controller, Hash& hash, int threads) {
  threads = std::clamp(threads, 1, 64);
  for (int i = 1; i < threads; ++i) {
    auto w = std::make_unique<Worker>();
    w->search = std::make_unique<Search>(controller, hash);
    workers_.push_back(std::move(w));
    available_ |= uint64_t(1) << (i - 1);
  }
  // std::thread takes the platform's default stack; the search recurses at most 62 plies
  // with small frames, well inside it.
  for (size_t i = 0; i < workers_.size(); ++i) {
    // workers_ is complete before the first thread starts, since idleLoop indexes it without a
    // lock.
    try {
      workers_[i]->thread = std::thread([this, i] { idleLoop(int(i)); });
    } catch (const std::system_error&) {
      std::cerr << "thread creation failed" << std::endl;
      // The entry stays in workers_ so that bit and index keep matching; checkOut skips it.
      available_ &= ~(uint64_t(1) << i);
    }
  }
}

ThreadPool::~ThreadPool() {
  for (auto& w : workers_) {
    {
      std::lock_guard<std::mutex> guard(w->mutex);
      w->terminate = true;
    }
    w->wake.notify_one();
  }
  for (auto& w : workers_)
    if (w->thread.joinable()) w->thread.join();
}

void ThreadPool::idleLoop(int index) {
  Worker& w = *workers_[size_t(index)];
  for (;;) {
    SplitPoint* sp = nullptr;
    {
      std::unique_lock<std::mutex> lock(w.mutex);
      w.wake.wait(lock, [&] { return w.terminate || w.job != nullptr; });
      if (w.terminate) return;
      sp = w.job;
    }
    w.search->searchSMP(sp, false);
    {
      std::lock_guard<std::mutex> lock(w.mutex);
      // Cleared while the active bit is still set: once that bit drops, checkOut may store a new
      // job, which this line would erase.
      w.job = nullptr;
    }
    // Check in: idle again before the split point learns that this helper is done.
    active_.fetch_and(~(uint64_t(1) << index), std::memory_order_acq_rel);
    sp->workers.fetch_sub(1, std::memory_order_acq_rel);
  }
}

int ThreadPool::checkOut(SplitPoint* sp, int wanted) {
  std::lock_guard<std::mutex> guard(poolLock_);
  int started = 0;
  for (size_t i = 0; i < workers_.size() && started < wanted; ++i) {
    const uint64_t bit = uint64_t(1) << i;
    if (!(available_ & bit) || (active_.load(std::memory_order_acquire) & bit)) continue;
    active_.fetch_or(bit, std::memory_order_acq_rel);
    // Counted before the job is visible, or a fast helper could decrement first and take the count
    // below zero.
    sp->workers.fetch_add(1, std::memory_order_acq_rel);
    Worker& w = *workers_[i];
    {
      std::lock_guard<std::mutex> lock(w.mutex);
      w.job = sp;
    }
    w.wake.notify_one();
    ++started;
  }
  return started;
}

void ThreadPool::forEachHelper(const std::function<void(Search&)>& f) {
  for (auto& w : workers_) f(*w->search);
}

uint64_t ThreadPool::helperNodes() const {
  uint64_t n = 0;
  for (const auto& w : workers_) n += w->search->nodes();
  return n;
}

}  // namespace merlon
