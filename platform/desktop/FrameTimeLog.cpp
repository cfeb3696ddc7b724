// FrameTimeLog.cpp: writing the per-frame wall times.
#include "platform/desktop/FrameTimeLog.h"

namespace platform {

// Appends one tab-separated line per frame to a file opened beforehand; while none is open, add()
// returns before counting, so numbering starts with the first line written.
bool FrameTimeLog::open(const std::string& path) {
  if (path.empty()) return true;
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

FrameTimeLog::~FrameTimeLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void FrameTimeLog::add(double milliseconds, const void* scene, long quads) {
  if (file_ == nullptr) return;
  // lastScene_ starts null, so the first non-null scene gets number 1.
  if (scene != lastScene_) {
    lastScene_ = scene;
    ++sceneSerial_;
  }
  std::fprintf(file_, "%ld\t%.3f\t%d\t%ld\n", frame_++, milliseconds, sceneSerial_, quads);
}

}  // namespace platform
