// MenuScene.cpp: the main menu's background and its entry into the stage.
#include "screens/MenuScene.h"

#include "widgets/UiKit.h"

namespace tarnwick {

MenuScene* MenuScene::create() { return scene::createAutoreleased<MenuScene>(); }

bool MenuScene::init() {
  if (!Scene::init()) return false;
  skin = ui::skinLetter();
  background = ui::makeScreenBackground();
  if (background != nullptr) {
    if (skin == "B") {
      if (scene::Sprite* overlay = scene::Sprite::create("B_bg_overlay.png")) {
        const scene::Size size = background->getContentSize();
        overlay->setAnchorPoint({0.5f, 1.0f});
        overlay->setPosition(size.width / 2, size.height);
        background->addChild(overlay, 2);
      }
    }
    addChild(background, 0);
  }
  buttonsLayer = MenuButtonsLayer::create();
  if (buttonsLayer == nullptr) return false;
  addChild(buttonsLayer, 5);
  return true;
}

void MenuScene::onEnter() {
  Scene::onEnter();
  buttonsLayer->enterStage();
}

}  // namespace tarnwick
