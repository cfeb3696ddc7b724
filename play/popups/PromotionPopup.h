// PromotionPopup.h: the board's pop-up of the question of the piece a pawn on the last rank becomes
// (knight or queen).
#pragma once

#include <string>

#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace tarnwick {

// Built on the board picture with the shield that keeps touches from the board; the board layer
// keeps the node while it is on show and removes it. Game thread only.
class PromotionPopup {
 public:
  // The pop-up, a child of `board`; null when its picture is missing.
  static scene::Sprite* open(scene::Sprite* board, const scene::MenuItem::Callback& onKnight,
                             const scene::MenuItem::Callback& onQueen);
};

}  // namespace tarnwick
