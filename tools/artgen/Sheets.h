// Sheets.h: sprite-frame sheets, one texture plus a property list of frame rectangles.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace artgen {

struct Frame {
  std::string name;  // the frame's name in the cache, e.g. "ccactivityindicator_1.gif"
  double w, h;       // design units
  std::function<void(cairo_t*)> paint;
};

// Packs the frames left to right in rows of at most 'perRow', two pixels apart, writes
// <base>.png and <base>.plist (format 2; see tools/artgen/README.md) into the output root.
void writeSheet(Output& out, const std::string& base, const std::vector<Frame>& frames, int perRow);

}  // namespace artgen
