// MenuScene.cpp: the main menu's background and its entry into the stage.
#include "screens/MenuScene.h"

#include "screens/Relayout.h"
#include "widgets/UiKit.h"

namespace tarnwick {

// Puts the button layer over a skinned background and starts the menu's entry steps each time the
// scene enters. When the design size changes, it builds both anew and carries the open pop-up and
// the return flag over to the new layer.
MenuScene* MenuScene::create() {
  return scene::createAutoreleased<MenuScene>();
}

bool MenuScene::init() {
  if (!Scene::init()) return false;
  skin = ui::skinLetter();
  addBackground();
  buttonsLayer = MenuButtonsLayer::create();
  // Failing here guarantees a layer to onEnter, which uses it unchecked.
  if (buttonsLayer == nullptr) return false;
  addChild(buttonsLayer, 5);
  return true;
}

void MenuScene::addBackground() {
  background = ui::makeScreenBackground();
  if (background == nullptr) return;
  if (skin == "B") {
    if (scene::Sprite* overlay = scene::Sprite::create("B_bg_overlay.png")) {
      const scene::Size size = background->getContentSize();
      overlay->setAnchorPoint({0.5f, 1.0f});
      overlay->setPosition(size.width / 2, size.height);
      // As a child of the background, the overlay is removed along with it on a size change.
      background->addChild(overlay, 2);
    }
  }
  addChild(background, 0);
}

void MenuScene::onDesignSizeChanged(const scene::Size& previousWinSize) {
  if (background != nullptr) background->removeFromParent();
  addBackground();
  if (buttonsLayer != nullptr) {
    MenuButtonsLayer* old = buttonsLayer;
    std::string connectionText;
    if (scene::Sprite* popup = old->getConnectionPopup()) {
      if (auto* message = dynamic_cast<const scene::Label*>(ui::findNamed(popup, "message"))) {
        connectionText = message->getString();
      }
    }
    // The pop-up state is read before the swap, while the old layer is still in place.
    scene::Sprite* rateOrUnavailable = old->getRateOrUnavailablePopup();
    // Of the two questions in that slot only the unavailable-puzzle one has a message line.
    const bool unavailable =
        rateOrUnavailable != nullptr && ui::findNamed(rateOrUnavailable, "message") != nullptr;
    const bool rate = rateOrUnavailable != nullptr && !unavailable;
    const bool newPuzzles = old->getNewPuzzlesPopup() != nullptr;
    // If the new layer cannot be built, the old one stays in use.
    if (MenuButtonsLayer* fresh = MenuButtonsLayer::create()) {
      // Without this, a resize during the info screen would make the return run all entry steps
      // again.
      fresh->setReturningFromPushedScene(old->isReturningFromPushedScene());
      if (old->getConnectionPopup() != nullptr) fresh->showConnectionInfo(connectionText);
      if (rate) fresh->showRateThisApp();
      if (unavailable) fresh->showUnavailableNextPuzzle();
      if (newPuzzles) fresh->showNewPuzzlesAvailable();
      ui::swapLayer(old, fresh);
      buttonsLayer = fresh;
    }
  }
  Scene::onDesignSizeChanged(previousWinSize);
}

void MenuScene::onEnter() {
  Scene::onEnter();
  buttonsLayer->enterStage();
}

}  // namespace tarnwick
