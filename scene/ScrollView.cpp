// ScrollView.cpp: dragging, gliding, bouncing back and the scissor around the content.
#include "scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "scene/Director.h"
#include "scene/InstantActions.h"
#include "scene/IntervalActions.h"

namespace scene {

namespace {
// Moves a container node inside a clipped view by changing the container's position, which is the
// content offset. A touch first has to pass a drag threshold; then each move shifts the container,
// and lifting the finger starts a per-frame glide that ends in relocate, which animates the
// content back inside its limits. The tagged move action and the two named timers are the
// competing sources of motion, so a new touch or setContentOffset stops all three first. The
// delegate hears of the changes through didScroll.
constexpr int kOffsetActionTag = 0x5c011;
constexpr float kGlideFriction = 0.95f;  // velocity kept per 1/60 s frame
constexpr float kAnimationSeconds = 0.15f;
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  auto* view = new ScrollView();
  if (!view->initWithViewSize(viewSize, container)) {
    view->release();
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!Layer::init()) return false;
  setContentSize(viewSize);
  container_ = container ? container : Node::create();
  // With the anchor ignored and position zero, the container's lower-left corner sits on the
  // view's, which the offset limits rely on.
  container_->setIgnoreAnchorPointForPosition(true);
  container_->setPosition(Vec2());
  addChild(container_);
  setTouchPriority(kScrollPriority);
  // Touches are left to others at first; onTouchMoved claims one only once it has become a drag.
  setSwallowsTouches(false);
  setTouchEnabled(true);
  return true;
}

void ScrollView::setViewSize(const Size& size) {
  setContentSize(size);
  didScroll();
}

void ScrollView::setContainerSize(const Size& size) {
  container_->setContentSize(size);
  didScroll();
}

Size ScrollView::getContainerSize() const {
  return container_->getContentSize();
}

Vec2 ScrollView::getContentOffset() const {
  return container_->getPosition();
}

Vec2 ScrollView::getMinContainerOffset() const {
  Size view = getContentSize();
  Size content = container_->getContentSize();
  // A view 300 wide over content 1000 wide gives -700. Content smaller than the view gives 0,
  // which pins it to the lower-left and keeps low <= high, as std::clamp requires.
  return Vec2(std::min(0.0f, view.width - content.width * container_->getScaleX()),
              std::min(0.0f, view.height - content.height * container_->getScaleY()));
}

Vec2 ScrollView::getMaxContainerOffset() const {
  return Vec2();
}

Vec2 ScrollView::clamp(const Vec2& offset) const {
  Vec2 low = getMinContainerOffset(), high = getMaxContainerOffset();
  return Vec2(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
  container_->stopActionByTag(kOffsetActionTag);
  unschedule("deaccelerate");
  unschedule("animatedScroll");
  // Only a direct jump on a bounceable view may land outside the limits; an animated move always
  // ends inside.
  Vec2 target = animated || !bounceable_ ? clamp(offset) : offset;
  if (!animated) {
    container_->setPosition(target);
    didScroll();
    return;
  }
  Action* move = container_->runAction(
      Sequence::create(MoveTo::create(kAnimationSeconds, target), CallFunc::create([this] {
                         unschedule("animatedScroll");
                         didScroll();
                       })));
  move->setTag(kOffsetActionTag);
  schedule([this](float) { didScroll(); }, 0.0f, "animatedScroll");
}

void ScrollView::didScroll() {
  if (delegate_) delegate_->scrollViewDidScroll(this);
}

bool ScrollView::onTouchBegan(Touch* touch) {
  if (touch_ || !isRunning()) return false;
  // A hidden ancestor hides the view too, so the whole parent chain is checked.
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  Vec2 local = convertToNodeSpace(touch->getLocation());
  if (!Rect(Vec2(), getContentSize()).containsPoint(local)) return false;
  touch_ = touch;
  dragging_ = true;
  touchMoved_ = false;
  velocity_ = Vec2();
  container_->stopActionByTag(kOffsetActionTag);
  unschedule("deaccelerate");
  unschedule("animatedScroll");
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  if (touch != touch_ || !dragging_) return;
  Vec2 start = convertToNodeSpace(touch->getStartLocation());
  Vec2 now = convertToNodeSpace(touch->getLocation());
  if (!touchMoved_) {
    // Until one axis passes the threshold the touch may still be a tap, and the content stays put.
    if (std::fabs(now.x - start.x) <= kDragThreshold &&
        std::fabs(now.y - start.y) <= kDragThreshold) {
      return;
    }
    touchMoved_ = true;
    Director::getInstance()->getTouchDispatcher()->claimExclusively(touch, this);
  }
  Vec2 delta = now - convertToNodeSpace(touch->getPreviousLocation());
  if (direction_ == Direction::Horizontal) delta.y = 0;
  if (direction_ == Direction::Vertical) delta.x = 0;
  Vec2 next = container_->getPosition() + delta;
  if (bounceable_) {
    // Past the limits the content follows the finger at half speed, as if on a spring.
    Vec2 inside = clamp(next);
    // Overshoot already present is halved again: from the limit at 0, a move of 10 lands at 5, and
    // another 10 reaches 15 and lands at 7.5.
    next = inside + (next - inside) * 0.5f;
  } else {
    next = clamp(next);
  }
  // Holds the last finger step before damping; the glide treats it as distance per 1/60 s.
  velocity_ = delta;
  container_->setPosition(next);
  didScroll();
}

void ScrollView::onTouchEnded(Touch* touch) {
  if (touch != touch_) return;
  touch_ = nullptr;
  dragging_ = false;
  if (touchMoved_) {
    schedule([this](float dt) { deaccelerate(dt); }, 0.0f, "deaccelerate");
  }
}

void ScrollView::onTouchCancelled(Touch* touch) {
  if (touch != touch_) return;
  touch_ = nullptr;
  dragging_ = false;
  relocate(true);
}

void ScrollView::deaccelerate(float dt) {
  // Friction per 1/60 s, applied for the real frame time so speed does not depend on fps.
  float frames = dt * 60.0f;
  // With dt = 1/30, frames is 2: a velocity of 10 moves the content 20 and drops to 9.025.
  Vec2 position = container_->getPosition() + velocity_ * frames;
  velocity_ = velocity_ * std::pow(kGlideFriction, frames);
  Vec2 inside = clamp(position);
  // Taken before the clamp below, so reaching a limit ends the glide even when the view does not
  // bounce.
  bool outside = inside != position;
  if (outside && !bounceable_) position = inside;
  container_->setPosition(position);
  didScroll();
  // From a velocity of 10 the glide takes 59 frames at 60 fps, about a second, to fall below 0.5.
  if (velocity_.length() < 0.5f || outside) {
    unschedule("deaccelerate");
    relocate(true);
  }
}

// Does nothing when the content is already inside, so no action or timer starts needlessly.
void ScrollView::relocate(bool animated) {
  Vec2 inside = clamp(container_->getPosition());
  if (inside != container_->getPosition()) setContentOffset(inside, animated);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parent, float alpha) {
  if (!isVisible()) return;
  // The scissor needs this view's own transform, while Layer::visit is still given the parent's.
  // The early return above comes before the push, so push and pop stay paired.
  AffineTransform own = parent * getNodeToParentTransform();
  renderer.pushScissor(own.apply(Rect(Vec2(), getContentSize())));
  Layer::visit(renderer, parent, alpha);
  renderer.popScissor();
}

}  // namespace scene
