// AchievementPopup.h: the board's pop-up of an achievement granted: its text, the coins it paid and
// the balance.
#pragma once

#include <string>

#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace tarnwick {

// Built on the board picture with the shield that keeps touches from the board; the board layer
// keeps the node while it is on show and removes it. Game thread only.
class AchievementPopup {
 public:
  // The pop-up, a child of `board`; null when its picture is missing.
  static scene::Sprite* open(scene::Sprite* board, const std::string& skin,
                             const std::string& achievementText, int achievementCoins,
                             const scene::MenuItem::Callback& onOk);
};

}  // namespace tarnwick
