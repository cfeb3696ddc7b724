// DisplayProbe.h: measures the display through SDL for the device facts.
#pragma once

#include "platform/DeviceInfo.h"

namespace platform {

struct DisplayFacts {
  bool hasDisplay = false;  // SDL could reach a display
  float dpi = 160.0f;       // the first display's diagonal dots per inch, or 160 unknown
  FrameSize usable;         // the first display's usable area in pixels; 0 x 0 without display
};

// Asks SDL about display 0. When SDL's video is not running yet it is started for the question
// and stopped again, so this works before and after the window exists; without a display (no
// X11 or Wayland server) it returns the defaults. Game thread only (SDL video rules).
DisplayFacts probeDisplay();

// The frame for a new window: 9:16 portrait (the phone shape the designs are made for), as large
// as fits in nine tenths of the usable area; 720 x 1280 without a display.
FrameSize portraitFrameFor(const DisplayFacts& facts);

}  // namespace platform
