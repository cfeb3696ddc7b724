// ControlSwitch.h: an on/off switch with a sliding thumb and on and off captions.
#pragma once

#include <functional>

#include "scene/ClippingNode.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

namespace scene {

// A switch drawn from four pictures: the mask (its outline and size), the "on" side, the
// "off" side and the thumb, plus optional captions shown on the two sides. The on side, the
// thumb and the off side slide as one strip behind the mask: on, the thumb sits at the right
// end with the on side showing; off, at the left end with the off side showing.
//
// A tap toggles the switch; a drag moves the thumb and the switch takes the nearer end on
// release. Every change of state by the user or by setOn calls the value-changed callback
// with the switch (read isOn and the tag). A disabled switch ignores touches and is drawn at
// half opacity. It is a targeted touch receiver at TouchDispatcher::kMenuPriority that
// swallows touches starting on it. The anchor point is the centre. Game thread only.
class ControlSwitch : public Layer {
 public:
  using Callback = std::function<void(ControlSwitch* sender)>;

  // Null when any picture is missing. Captions may be null.
  static ControlSwitch* create(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb,
                               Label* onLabel = nullptr, Label* offLabel = nullptr);
  bool initWithSprites(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb,
                       Label* onLabel, Label* offLabel);

  // `animated` slides the thumb over 0.2 s. The callback runs when the state changes.
  void setOn(bool on, bool animated = false);
  bool isOn() const { return on_; }
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setValueChangedCallback(const Callback& callback) { callback_ = callback; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

  // 0 = fully off, 1 = fully on; where the thumb is drawn.
  float getThumbPosition() const { return thumbPosition_; }

 private:
  void layoutStrip();
  void setThumbPosition(float position);

  ClippingNode* clip_ = nullptr;
  Node* strip_ = nullptr;
  Sprite* onSprite_ = nullptr;
  Sprite* offSprite_ = nullptr;
  Sprite* thumb_ = nullptr;
  Label* onLabel_ = nullptr;
  Label* offLabel_ = nullptr;
  bool on_ = true;
  bool enabled_ = true;
  bool moved_ = false;
  float thumbPosition_ = 1.0f;
  float touchStartPosition_ = 1.0f;
  Callback callback_;
};

}  // namespace scene
