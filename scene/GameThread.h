// GameThread.h: which thread is the game thread, and the queue other threads post work to.
#pragma once

#include <cstddef>
#include <functional>

namespace scene {

// Queues fn to run on the game thread during the next frame (the scheduler drains the queue
// once per frame, after the timers). This is the only way another thread reaches game state:
// a worker posts a closure and returns. Safe to call from any thread, including the game
// thread itself (the closure then runs next frame, never re-entrantly). Closures run in the
// order they were posted; one posted while the queue drains runs the frame after.
void performFunctionInGameThread(std::function<void()> fn);

// True on the game thread: the thread that started the process, unless setGameThread moved it.
bool isGameThread();
// Makes the calling thread the game thread (for a runner that drives frames elsewhere).
void setGameThread();

// Runs every closure queued so far on the calling thread; returns how many ran. Called by the
// scheduler; tests may call it directly. Game thread only.
std::size_t drainGameThreadQueue();
std::size_t pendingGameThreadFunctions();

}  // namespace scene
