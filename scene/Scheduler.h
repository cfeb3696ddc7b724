// Scheduler.h: per-target timers and per-frame updates, driven by the frame's dt.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace scene {

// Runs callbacks as time passes. Time is whatever update(dt) is told: the runner passes the
// real frame time, tests pass exact steps, so every timing here is reproducible.
//
// Two kinds of entry, both owned by a target (any address; nodes pass `this`):
// - per-frame updates (scheduleUpdate), run first each frame, lower priority first;
// - timers (schedule, scheduleOnce), named by (target, key), run after the updates in the
//   order they were scheduled. A timer fires when the time accumulated since it last fired
//   reaches its interval (or its first delay), and receives that accumulated time as dt, so a
//   callback that sums its dt sees the true elapsed time. It fires at most once per update.
//
// Callbacks may schedule and unschedule anything, themselves included: an entry removed
// during a frame never runs again, even later in the same frame; an entry added during a
// frame runs from the next one. A paused target keeps its entries but they neither run nor
// accumulate time. Game thread only, except performFunctionInGameThread.
class Scheduler {
 public:
  using Callback = std::function<void(float dt)>;
  static constexpr unsigned kRepeatForever = UINT_MAX;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Fires every `interval` seconds (0 = every frame), first after `delay`, then `repeat` more
  // times (kRepeatForever for no end). Scheduling an existing (target, key) again replaces it.
  // `paused` sets the target's pause state only if the target has no entries yet.
  void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                bool paused, const std::string& key);
  void schedule(Callback callback, const void* target, float interval, bool paused,
                const std::string& key);
  // Fires once, `delay` seconds from now.
  void scheduleOnce(Callback callback, const void* target, float delay, const std::string& key);
  // Runs every frame with the frame's dt. One per target; a second call replaces the first.
  void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);

  void unschedule(const std::string& key, const void* target);
  void unscheduleUpdate(const void* target);
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();
  bool isScheduled(const std::string& key, const void* target) const;

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Multiplies every dt (1 = real time, 0 = frozen).
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // Advances time by dt seconds: updates, timers, then the closures other threads posted.
  void update(float dt);

  // Thread-safe: queues fn for the game thread (see GameThread.h).
  static void performFunctionInGameThread(std::function<void()> fn);

 private:
  struct Entry;
  bool hasEntries(const void* target) const;
  // A target's first entry sets whether it starts paused; later entries join it as it is.
  void adoptPauseState(const void* target, bool paused);
  void removeDead();

  std::vector<std::shared_ptr<Entry>> updates_;
  std::vector<std::shared_ptr<Entry>> timers_;
  std::unordered_set<const void*> paused_;
  float timeScale_ = 1.0f;
  bool updating_ = false;
};

}  // namespace scene
