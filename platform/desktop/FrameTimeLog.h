// FrameTimeLog.h: the --frame-times file of the desktop runner: the wall time of every frame,
// for the frame-time figures (scripts/product-bench reads it).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// One line a frame: "<frame>\t<milliseconds>\t<scene>\t<quads>", frame counted from 0,
// milliseconds the wall time of the director's main loop (scheduler, drawing, presenting) with
// three decimals, scene a number that goes up by one whenever the running scene changes, so a
// reader can cut the file into screens, and the quads the frame painted (0 for a frame left
// unpainted because nothing changed). Lines are buffered and the file is closed by the
// destructor.
// Game thread only.
class FrameTimeLog {
 public:
  // An empty path logs nothing. False (with the file closed) when the file cannot be made.
  bool open(const std::string& path);
  ~FrameTimeLog();

  bool active() const { return file_ != nullptr; }
  // `scene` identifies the running scene (its address); only changes matter.
  // `quads` is what the frame painted (0: not painted).
  void add(double milliseconds, const void* scene, long quads);

 private:
  std::FILE* file_ = nullptr;
  long frame_ = 0;
  const void* lastScene_ = nullptr;
  int sceneSerial_ = 0;
};

}  // namespace platform
