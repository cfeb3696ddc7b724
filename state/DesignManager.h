// DesignManager.h: the design size, picture resolution and resource folders for a screen.
#pragma once

#include <string>
#include <vector>

#include "scene/Director.h"
#include "scene/Geometry.h"

namespace tarnwick {

// A design: the size the screens are laid out in (design points), the size of the picture set
// drawn for it (pixels) and the resource folders in lookup order.
struct Design {
  scene::Size designSize;
  scene::Size resourceSize;
  std::vector<std::string> folders;
  // Fixed height when the frame is at least as wide as the design for its shape, fixed width
  // when it is narrower: the whole design area is always visible and the frame's extra room
  // lies on the longer side, so no screen is ever cropped.
  scene::ResolutionPolicy policy = scene::ResolutionPolicy::FixedHeight;
};

// Two designs (portrait 768 x 1024, landscape 1024 x 768) in two picture resolutions: the
// double set when the long side of the frame that matters (width in landscape, height in
// portrait) is above 1600 pixels, or when the display is scaled above 100 %. A frame is landscape
// when width / height > 1, so a square one is portrait. Static members only; any thread (reads the
// "othelloIsEnabled" setting).
class DesignManager {
 public:
  // The design for the current frame size of the drawing surface: the director's view, or the
  // platform's frame size before a view exists. Game thread.
  static Design getDesignWithResForOrientation();
  // The design for a frame of `width` x `height` pixels.
  static Design getDesignForFrame(float width, float height);
  // Makes `design` the one in use: its folders for every picture looked up from now on, its
  // picture scale and its design size on the director. Game thread.
  static void useDesign(const Design& design);
  // `othello`, `wood`, `base` when othelloFirst, else `wood`, `othello`, `base`.
  static std::vector<std::string> setGameResources(const std::string& wood,
                                                   const std::string& othello,
                                                   const std::string& base, bool othelloFirst);
};

}  // namespace tarnwick
