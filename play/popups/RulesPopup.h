// RulesPopup.h: the board's pop-up of the rules of play, shown at the first opening.
#pragma once

#include <string>

#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace tarnwick {

// Built on the board picture with the shield that keeps touches from the board; the board layer
// keeps the node while it is on show and removes it. Game thread only.
class RulesPopup {
 public:
  // The text size before the large-font factor: the text scrolls rather than shrinks.
  static constexpr float kTextSize = 17.0f;

  // The pop-up, a child of `board`; null when its picture is missing.
  static scene::Sprite* open(scene::Sprite* board, const scene::MenuItem::Callback& onOk);
};

}  // namespace tarnwick
