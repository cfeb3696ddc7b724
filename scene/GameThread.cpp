// GameThread.cpp: the cross-thread closure queue, guarded by one mutex.
#include "scene/GameThread.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace scene {

namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> functions;
  std::thread::id gameThread = std::this_thread::get_id();
};

Queue& queue() {
  // Built on first use; the process's first user is the main thread (static initialisation
  // or the runner), which is what gameThread records.
  static Queue instance;
  return instance;
}

// Touch the queue during static initialisation so the main thread is recorded even when the
// first poster is a worker.
[[maybe_unused]] const bool kQueueReady = (queue(), true);

}  // namespace

void performFunctionInGameThread(std::function<void()> fn) {
  if (!fn) return;
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.functions.push_back(std::move(fn));
}

bool isGameThread() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.gameThread == std::this_thread::get_id();
}

void setGameThread() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.gameThread = std::this_thread::get_id();
}

std::size_t drainGameThreadQueue() {
  Queue& q = queue();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.functions);
  }
  for (auto& fn : batch) fn();
  return batch.size();
}

std::size_t pendingGameThreadFunctions() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.functions.size();
}

}  // namespace scene
