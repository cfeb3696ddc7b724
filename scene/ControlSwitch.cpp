// ControlSwitch.cpp: the sliding strip and the tap and drag handling.
#include "scene/ControlSwitch.h"

#include <algorithm>
#include <cmath>

#include "scene/TouchDispatcher.h"

namespace scene {

namespace {
// An on/off switch whose two sides, captions and thumb show through a mask. on_ is the state,
// while thumbPosition_ (0 off, 1 on) is only what is drawn; layoutStrip() places the parts from
// it. setOn() changes the state at once and lets a scheduled "slide" bring the thumb after it. A
// drag moves only the thumb, and the end of the touch settles the state through setOn().
constexpr float kSlideSeconds = 0.2f;
}  // namespace

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* onSprite, Sprite* offSprite,
                                     Sprite* thumb, Label* onLabel, Label* offLabel) {
  auto* control = new ControlSwitch();
  if (!control->initWithSprites(mask, onSprite, offSprite, thumb, onLabel, offLabel)) {
    control->release();
    return nullptr;
  }
  control->autorelease();
  return control;
}

bool ControlSwitch::initWithSprites(Sprite* mask, Sprite* onSprite, Sprite* offSprite,
                                    Sprite* thumb, Label* onLabel, Label* offLabel) {
  // The captions may be null, but the four sprites are required, since layoutStrip() uses them
  // unchecked.
  if (!mask || !onSprite || !offSprite || !thumb || !Layer::init()) return false;
  setIgnoreAnchorPointForPosition(false);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(mask->getContentSize());
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);

  // With its anchor and position at the origin the mask covers exactly the content rectangle,
  // which layoutStrip() and the touch test measure against.
  mask->setAnchorPoint(Vec2());
  mask->setPosition(Vec2());
  clip_ = ClippingNode::create(mask);
  clip_->setAlphaThreshold(0.1f);
  clip_->setCascadeOpacityEnabled(true);
  addChild(clip_);

  strip_ = Node::create();
  strip_->setCascadeOpacityEnabled(true);
  clip_->addChild(strip_);
  onSprite_ = onSprite;
  offSprite_ = offSprite;
  thumb_ = thumb;
  onLabel_ = onLabel;
  offLabel_ = offLabel;
  strip_->addChild(onSprite_, 0);
  strip_->addChild(offSprite_, 0);
  if (onLabel_) strip_->addChild(onLabel_, 1);
  if (offLabel_) strip_->addChild(offLabel_, 1);
  strip_->addChild(thumb_, 2);

  setTouchPriority(TouchDispatcher::kMenuPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  setThumbPosition(1.0f);
  return true;
}

void ControlSwitch::setThumbPosition(float position) {
  thumbPosition_ = std::clamp(position, 0.0f, 1.0f);
  layoutStrip();
}

void ControlSwitch::layoutStrip() {
  // The thumb's centre travels from the mask's left edge (off) to its right edge (on);
  // the on side ends at the thumb's centre and the off side starts there.
  const Size size = getContentSize();
  // With a width of 100 and position 0.25, x is 25: the on side's right edge and the off side's
  // left edge meet there, under the thumb.
  float x = size.width * thumbPosition_;
  float y = size.height / 2;
  onSprite_->setAnchorPoint(Vec2(1.0f, 0.5f));
  onSprite_->setPosition(Vec2(x, y));
  offSprite_->setAnchorPoint(Vec2(0.0f, 0.5f));
  offSprite_->setPosition(Vec2(x, y));
  thumb_->setPosition(Vec2(x, y));
  // Each caption is centred on the part of the mask its side shows beside the thumb: on,
  // from the left edge to the thumb's left half; off, from the thumb's right half to the end.
  const float free = (size.width - thumb_->getContentSize().width / 2) / 2;
  // With width 100 and a thumb 40 wide, free is 40. Fully on (x = 100) the on caption sits at 40,
  // the middle of 0 to 80; fully off (x = 0) the off caption sits at 60, the middle of 20 to 100.
  if (onLabel_) onLabel_->setPosition(Vec2(x - size.width + free, y));
  if (offLabel_) offLabel_->setPosition(Vec2(x + size.width - free, y));
}

void ControlSwitch::setOn(bool on, bool animated) {
  bool changed = on != on_;
  on_ = on;
  thumb_->stopAllActions();
  // An earlier slide must end first, or it would go on pulling the thumb to its old goal.
  unschedule("slide");
  float goal = on ? 1.0f : 0.0f;
  if (animated && std::fabs(goal - thumbPosition_) > 1e-3f) {
    float from = thumbPosition_;
    float elapsed = 0.0f;
    // The lambda keeps its own copies of from, goal and elapsed; mutable lets elapsed add up
    // between frames. From 0.6 to 1, after 0.1 s t is 0.5 and the thumb is at 0.8. The time is the
    // same for a short way as for a long one.
    schedule(
        [this, from, goal, elapsed](float dt) mutable {
          elapsed += dt;
          float t = std::min(1.0f, elapsed / kSlideSeconds);
          setThumbPosition(from + (goal - from) * t);
          if (t >= 1.0f) unschedule("slide");
        },
        0.0f, "slide");
  } else {
    setThumbPosition(goal);
  }
  // The callback runs when the state changes, not when the slide ends. The extra reference and the
  // copied callback let it drop the switch or replace callback_ while running.
  if (changed && callback_) {
    RefPtr<ControlSwitch> keep(this);
    Callback callback = callback_;
    callback(this);
  }
}

void ControlSwitch::setEnabled(bool enabled) {
  // Only onTouchBegan() reads this, so setOn() still works from code on a disabled switch.
  enabled_ = enabled;
  setOpacity(enabled ? 255 : 128);
}

bool ControlSwitch::onTouchBegan(Touch* touch) {
  if (!enabled_ || !isRunning()) return false;
  // A hidden ancestor hides the switch too, so the whole chain is checked, not just this node.
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  Vec2 local = convertToNodeSpace(touch->getLocation());
  if (!Rect(Vec2(), getContentSize()).containsPoint(local)) return false;
  moved_ = false;
  touchStartPosition_ = thumbPosition_;
  // Stops a running slide where it is, so a drag starts from the thumb's present place.
  unschedule("slide");
  return true;
}

void ControlSwitch::onTouchMoved(Touch* touch) {
  Vec2 start = convertToNodeSpace(touch->getStartLocation());
  Vec2 now = convertToNodeSpace(touch->getLocation());
  float dx = now.x - start.x;
  // Movement under 4 units still counts as a tap. Once past it, moved_ stays set, so dragging back
  // to the start does not become a tap again.
  if (!moved_ && std::fabs(dx) < 4.0f) return;
  moved_ = true;
  float width = std::max(1.0f, getContentSize().width);
  // Measured from the start of the touch, not the last move, so clamping at an end loses nothing.
  // With width 80, a start at 1 and dx = -20, the thumb goes to 0.75.
  setThumbPosition(touchStartPosition_ + dx / width);
}

void ControlSwitch::onTouchEnded(Touch* touch) {
  if (!moved_) {
    setOn(!on_, true);
    return;
  }
  // A drag settles on the nearer end, with exactly 0.5 counting as on. If that is the present
  // state, the thumb slides back and no callback runs.
  setOn(thumbPosition_ >= 0.5f, true);
}

void ControlSwitch::onTouchCancelled(Touch* touch) {
  // Dragging never changed on_, so this returns the thumb to its place without a callback.
  setOn(on_, true);
}

}  // namespace scene
