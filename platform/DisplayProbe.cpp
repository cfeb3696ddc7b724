// DisplayProbe.cpp: SDL's display bounds and dots per inch.
#include "platform/DisplayProbe.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

DisplayFacts probeDisplay() {
  DisplayFacts facts;
  const bool wasRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  // With no display server named in the environment (and no video driver chosen) there is
  // nothing to ask, and asking anyway makes the display client libraries complain on the error
  // output.
  if (!wasRunning && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY") && !std::getenv("XDG_RUNTIME_DIR")) {
    return facts;
  }
  if (!wasRunning && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return facts;
  SDL_Rect bounds{};
  if (SDL_GetNumVideoDisplays() > 0 && SDL_GetDisplayUsableBounds(0, &bounds) == 0 &&
      bounds.w > 0 && bounds.h > 0) {
    facts.hasDisplay = true;
    facts.usable = {bounds.w, bounds.h};
    float diagonal = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) == 0 && diagonal > 0)
      facts.dpi = diagonal;
  }
  if (!wasRunning) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return facts;
}

FrameSize portraitFrameFor(const DisplayFacts& facts) {
  if (!facts.hasDisplay) return {720, 1280};
  const int maxWidth = facts.usable.width * 9 / 10;
  const int maxHeight = facts.usable.height * 9 / 10;
  const int height = std::max(16, std::min(maxHeight, maxWidth * 16 / 9));
  return {height * 9 / 16, height};
}

}  // namespace platform
