// GameQueue.h: a stand-in for the game thread's scheduler queue in tests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::testing {

// post() may be called from any thread; the functions run only inside runUntil, on the thread
// that calls it (the test's "game thread"), one at a time in the order they were posted.
class GameQueue {
 public:
  void post(std::function<void()> f) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(f));
    }
    ready_.notify_one();
  }

  std::function<void(std::function<void()>)> poster() {
    return [this](std::function<void()> f) { post(std::move(f)); };
  }

  // Runs posted functions until `done()` holds or `limit` passes; returns `done()`.
  template <class Done>
  bool runUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    while (!done()) {
      if (queue_.empty()) {
        if (ready_.wait_until(lock, deadline) == std::cv_status::timeout && queue_.empty()) break;
        continue;
      }
      auto f = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      f();
      lock.lock();
    }
    return done();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace platform::testing
