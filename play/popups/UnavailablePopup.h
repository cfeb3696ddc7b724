// UnavailablePopup.h: the board's pop-up of no next puzzle yet: the countdown, the way to the menu
// and to unlocking one.
#pragma once

#include <string>

#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace tarnwick {

// Built on the board picture with the shield that keeps touches from the board; the board layer
// keeps the node while it is on show and removes it. Game thread only.
class UnavailablePopup {
 public:
  // The pop-up, a child of `board`; null when its picture is missing.
  static scene::Sprite* open(scene::Sprite* board, const std::string& skin,
                             const std::string& countdown, const scene::MenuItem::Callback& onMenu,
                             const scene::MenuItem::Callback& onUnlock);
};

}  // namespace tarnwick
