// BackgroundWork.cpp: the process-wide count of work in flight on other threads.
#include "platform/BackgroundWork.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int> inFlight{0};
}

void beginBackgroundWork() {
  inFlight.fetch_add(1, std::memory_order_acq_rel);
}
void endBackgroundWork() {
  inFlight.fetch_sub(1, std::memory_order_acq_rel);
}
int backgroundWorkInFlight() {
  return inFlight.load(std::memory_order_acquire);
}

}  // namespace platform
