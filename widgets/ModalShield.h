// ModalShield.h: the invisible layer under a pop-up that claims every touch meant for what lies
// below.
#pragma once

#include "scene/Layer.h"
#include "scene/Node.h"

namespace tarnwick {

// While a shield is on the stage, touches reach only the menus of pop-ups (kPopupMenuPriority,
// asked first); every other menu, square and layer below is never asked. attachTo makes the
// shield a child of the pop-up, so it goes when the pop-up goes, and dims the whole visible
// area behind the pop-up (the shield's "dim" child, drawn before the pop-up's frame, following
// the pop-up and the screen's shape every frame), so what lies below does not look pressable.
// Game thread only.
class ModalShield : public scene::Layer {
 public:
  // Asked after pop-up menus (-160) and before every other menu (-128) and layer.
  static constexpr int kPriority = -150;

  static ModalShield* create();
  // A new shield as a child of `popup` (null when `popup` is null or no shield could be made).
  static ModalShield* attachTo(scene::Node* popup);

  // Black at this opacity over what lies below.
  static constexpr int kDimOpacity = 110;

  bool init() override;
  void onEnter() override;
  bool onTouchBegan(scene::Touch* touch) override;
  void updateSelf(float dt) override;

 private:
  // Makes the dim, or moves and sizes it to the visible area as it is now.
  void fitDim();

  bool dims = false;
};

}  // namespace tarnwick
