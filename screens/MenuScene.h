// MenuScene.h: the main menu screen: the background and the layer of buttons.
#pragma once

#include <string>

#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "screens/MenuButtonsLayer.h"

namespace tarnwick {

// The skin's "_bg.png" centred on the visible area with "banner_bg.png" at its lower left (and
// for skin "B" the overlay "B_bg_overlay.png" hanging from its top), and the MenuButtonsLayer
// at z-order 5. Constructing it does not touch the puzzle collection, which the splash loads
// only after creating the menu; entering the stage runs the layer's entry steps. Every other
// screen returns to the menu by creating a new MenuScene. Game thread only.
class MenuScene : public scene::Scene {
 public:
  // Null when the buttons cannot be built.
  static MenuScene* create();
  bool init() override;
  // A new shape builds the layer anew and hands over what the player was doing.
  void onDesignSizeChanged(const scene::Size& previousWinSize) override;
  void onEnter() override;

  MenuButtonsLayer* getButtonsLayer() const { return buttonsLayer; }

 public:
  MenuScene() = default;

 private:
  void addBackground();

  std::string skin;
  scene::Sprite* background = nullptr;       // child
  MenuButtonsLayer* buttonsLayer = nullptr;  // child
};

}  // namespace tarnwick
