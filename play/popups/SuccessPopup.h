// SuccessPopup.h: the pop-up of a solved puzzle: title, arcade score, the variation wheel, the
// three ways on and the toggle that lowers it off the board.
#pragma once

#include <memory>
#include <string>

#include "scene/Geometry.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace tarnwick {

class Puzzle;

// Owned by the board layer while it is on show; its picture is a child of the board picture.
// Game thread only.
class SuccessPopup {
 public:
  static constexpr float kScale = 1.2f;
  // The share of the picture's height its border takes, kept free of content.
  static constexpr float kBorderShare = 0.06f;

  struct Actions {
    scene::MenuItem::Callback next;
    scene::MenuItem::Callback replay;
    scene::MenuItem::Callback nextVariant;
    scene::MenuItem::Callback toggle;
    // The button that shows the whole solution, under the three (may be null).
    scene::MenuItem* solution = nullptr;
  };

  // Builds the pop-up of `puzzle` centred on `board` and grows it to its size; null when its
  // picture is missing. Next variant is greyed out once every variation is found (three stars).
  static std::unique_ptr<SuccessPopup> open(scene::Sprite* board, Puzzle& puzzle,
                                            const std::string& skin, const Actions& actions);

  scene::Sprite* node() const { return sprite; }
  // Lowers the pop-up so only its top band (title and toggle) stays over the bottom of the
  // board, or puts it back in the centre.
  void toggle();
  bool isLowered() const { return lowered; }

 private:
  SuccessPopup(scene::Sprite* board, scene::Sprite* sprite);
  void build(Puzzle& puzzle, const std::string& skin, const Actions& actions);

  scene::Sprite* board;
  scene::Sprite* sprite;
  scene::Vec2 centre;
  bool lowered = false;
};

}  // namespace tarnwick
