// Scheduler.cpp: timer bookkeeping with removal marks, so callbacks may edit the lists.
#include "scene/Scheduler.h"

#include <algorithm>

#include "scene/GameThread.h"

namespace scene {

namespace {

// Sums of float frame times drift: six steps of 1/60 s fall a hair short of 0.1 s. A timer
// fires when it is within this margin of its interval so stepped clocks hit exact frames.
constexpr double kEpsilon = 1e-6;

}  // namespace

// Keeps two lists of shared entries, updates sorted by priority and timers in scheduling order,
// and walks copies of them on each update. Removing an entry marks it dead, which stops it at
// once; the lists are swept immediately when idle, or at the end of the outermost update when a
// callback did the removing. Pause state belongs to the target, not the entry, and is checked just
// before each entry would run. Closures queued for the game thread run last.
struct Scheduler::Entry {
  Callback callback;
  const void* target = nullptr;
  std::string key;
  double interval = 0.0;
  double delay = 0.0;
  double elapsed = 0.0;
  unsigned repeat = kRepeatForever;
  unsigned timesFired = 0;
  int priority = 0;
  bool waitingForDelay = false;
  bool dead = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

bool Scheduler::hasEntries(const void* target) const {
  auto owned = [target](const std::shared_ptr<Entry>& e) {
    return !e->dead && e->target == target;
  };
  return std::any_of(updates_.begin(), updates_.end(), owned) ||
         std::any_of(timers_.begin(), timers_.end(), owned);
}

// Dead entries do not count here, so a target whose entries were all removed takes the pause state
// of its next schedule call.
void Scheduler::adoptPauseState(const void* target, bool paused) {
  if (hasEntries(target)) return;
  if (paused) {
    paused_.insert(target);
  } else {
    paused_.erase(target);
  }
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
  if (!callback) return;
  // Must come before unschedule: the entry being replaced still counts as live, so rescheduling a
  // target's only timer keeps its current pause state.
  adoptPauseState(target, paused);
  unschedule(key, target);
  auto entry = std::make_shared<Entry>();
  entry->callback = std::move(callback);
  entry->target = target;
  entry->key = key;
  entry->interval = std::max(0.0f, interval);
  entry->delay = std::max(0.0f, delay);
  entry->repeat = repeat;
  // A delay replaces the first interval rather than adding to it: interval 1 with delay 3 fires at
  // 3, 4 and 5 seconds. Without a delay the first firing comes after one interval.
  entry->waitingForDelay = delay > 0.0f;
  timers_.push_back(std::move(entry));
}

void Scheduler::schedule(Callback callback, const void* target, float interval, bool paused,
                         const std::string& key) {
  schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

// Passing the current pause state leaves a paused target paused even when this is its first entry.
void Scheduler::scheduleOnce(Callback callback, const void* target, float delay,
                             const std::string& key) {
  // A once-timer with no delay still waits for the next update, like every timer.
  schedule(std::move(callback), target, 0.0f, 0, delay, isTargetPaused(target), key);
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
  if (!callback) return;
  adoptPauseState(target, paused);
  unscheduleUpdate(target);
  auto entry = std::make_shared<Entry>();
  entry->callback = std::move(callback);
  entry->target = target;
  entry->priority = priority;
  // upper_bound places the new entry after those of equal priority, so equals run in the order
  // they were scheduled.
  auto position =
      std::upper_bound(updates_.begin(), updates_.end(), priority,
                       [](int p, const std::shared_ptr<Entry>& e) { return p < e->priority; });
  updates_.insert(position, std::move(entry));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  for (auto& entry : timers_) {
    if (entry->target == target && entry->key == key) entry->dead = true;
  }
  if (!updating_) removeDead();
}

void Scheduler::unscheduleUpdate(const void* target) {
  for (auto& entry : updates_) {
    if (entry->target == target) entry->dead = true;
  }
  if (!updating_) removeDead();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  for (auto& entry : updates_) {
    if (entry->target == target) entry->dead = true;
  }
  for (auto& entry : timers_) {
    if (entry->target == target) entry->dead = true;
  }
  // Also forgets the pause, unlike unschedule and unscheduleUpdate, which leave the target paused.
  paused_.erase(target);
  if (!updating_) removeDead();
}

void Scheduler::unscheduleAll() {
  for (auto& entry : updates_) entry->dead = true;
  for (auto& entry : timers_) entry->dead = true;
  paused_.clear();
  if (!updating_) removeDead();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const std::shared_ptr<Entry>& e) {
    return !e->dead && e->target == target && e->key == key;
  });
}

void Scheduler::pauseTarget(const void* target) {
  paused_.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
  paused_.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
  return paused_.count(target) != 0;
}

void Scheduler::removeDead() {
  auto dead = [](const std::shared_ptr<Entry>& e) { return e->dead; };
  updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dead), updates_.end());
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
}

void Scheduler::update(float frameDt) {
  const double dt = static_cast<double>(frameDt) * timeScale_;
  // A callback may call update again; only the outermost call clears the flag and sweeps.
  const bool outer = !updating_;
  updating_ = true;

  // Snapshots keep the callbacks alive and fix this frame's set; the dead marks decide.
  std::vector<std::shared_ptr<Entry>> updates = updates_;
  for (auto& entry : updates) {
    if (entry->dead || isTargetPaused(entry->target)) continue;
    entry->callback(static_cast<float>(dt));
  }

  std::vector<std::shared_ptr<Entry>> timers = timers_;
  for (auto& entry : timers) {
    // Checked at the moment of running, so an earlier callback in this pass can still remove or
    // pause this entry. A paused timer skips the addition below and keeps the time it had.
    if (entry->dead || isTargetPaused(entry->target)) continue;
    entry->elapsed += dt;
    double due = entry->waitingForDelay ? entry->delay : entry->interval;
    if (entry->elapsed + kEpsilon < due) continue;
    float passed = static_cast<float>(entry->elapsed);
    // The whole sum is handed over and nothing is carried on: with interval 0.1 and a dt of 0.25
    // the timer fires once, receives 0.25 and starts again from 0.
    entry->elapsed = 0.0;
    entry->waitingForDelay = false;
    ++entry->timesFired;
    // repeat counts the firings after the first, so repeat 2 dies on the third. Marking it before
    // the call means the callback sees its key as free and may schedule it again without the new
    // timer being touched.
    if (entry->repeat != kRepeatForever && entry->timesFired > entry->repeat) entry->dead = true;
    entry->callback(passed);
  }

  if (outer) {
    updating_ = false;
    removeDead();
    // Runs after the flag is cleared, so entries these closures remove are erased at once.
    drainGameThreadQueue();
  }
}

void Scheduler::performFunctionInGameThread(std::function<void()> fn) {
  scene::performFunctionInGameThread(std::move(fn));
}

}  // namespace scene
