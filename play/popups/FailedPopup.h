// FailedPopup.h: the board's pop-up of the failed attempt in puzzle mode, with its retry button.
#pragma once

#include <string>

#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace tarnwick {

// Built on the board picture with the shield that keeps touches from the board; the board layer
// keeps the node while it is on show and removes it. Game thread only.
class FailedPopup {
 public:
  // The pop-up, a child of `board`; null when its picture is missing.
  // `solution` (may be null) is the button that shows the whole solution, below Retry.
  static scene::Sprite* open(scene::Sprite* board, const scene::MenuItem::Callback& onRetry,
                             scene::MenuItem* solution);
};

}  // namespace tarnwick
