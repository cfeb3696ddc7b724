// BackgroundWork.h: a count of the work the game has handed to other threads and not yet got
// back (server requests, imports), so a scripted run can wait for it in real time.
#pragma once

namespace platform {

// Any thread. Every begin is matched by one end, when the work's result is ready for the game
// thread; BackgroundWorkScope does both.
void beginBackgroundWork();
void endBackgroundWork();
int backgroundWorkInFlight();

class BackgroundWorkScope {
 public:
  BackgroundWorkScope() { beginBackgroundWork(); }
  ~BackgroundWorkScope() { endBackgroundWork(); }
  BackgroundWorkScope(const BackgroundWorkScope&) = delete;
  BackgroundWorkScope& operator=(const BackgroundWorkScope&) = delete;
};

}  // namespace platform
