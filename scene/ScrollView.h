// ScrollView.h: a clipped window onto a larger container that the finger drags around.
#pragma once

#include "scene/Layer.h"

namespace scene {

class ScrollView;

// Told about every change of the content offset (drag, deceleration, bounce back, or a
// setContentOffset call).
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView* view) = 0;
};

// Shows the part of its container that falls inside the view size (the scroll view's own
// content size, from its lower-left corner); everything else is clipped. The content offset
// is the container's position: (0, 0) shows the container's lower-left corner at the view's
// lower-left, and the offset runs from getMinContainerOffset() (the container's top or right
// end in view) to getMaxContainerOffset() = (0, 0).
//
// Touch: a targeted receiver with kScrollPriority (asked before menus) that claims touches
// starting inside the view without swallowing them, so buttons inside still get taps. Once
// the finger has moved more than kDragThreshold points it takes the touch for itself (the
// buttons get touch-cancelled) and drags the container; on release it glides on and slows
// down, and a bounceable view springs back inside its limits. Game thread only.
class ScrollView : public Layer {
 public:
  enum class Direction { Horizontal, Vertical, Both };
  static constexpr int kScrollPriority = -256;
  static constexpr float kDragThreshold = 7.0f;

  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  bool initWithViewSize(const Size& viewSize, Node* container);

  void setViewSize(const Size& size);
  Size getViewSize() const { return getContentSize(); }
  Node* getContainer() const { return container_; }
  // The size of the scrolled content (the container's content size).
  void setContainerSize(const Size& size);
  Size getContainerSize() const;
  void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }
  void setBounceable(bool bounceable) { bounceable_ = bounceable; }
  bool isBounceable() const { return bounceable_; }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
  ScrollViewDelegate* getDelegate() const { return delegate_; }

  // Moves the container; animated, it glides there in 0.15 s. The offset is clamped to the
  // limits unless the view is bounceable and not animated.
  void setContentOffset(const Vec2& offset, bool animated = false);
  Vec2 getContentOffset() const;
  Vec2 getMinContainerOffset() const;
  Vec2 getMaxContainerOffset() const;
  bool isDragging() const { return dragging_; }
  bool isTouchMoved() const { return touchMoved_; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void visit(Renderer& renderer, const AffineTransform& parent, float alpha) override;

 protected:
  // Called after every offset change; TableView lays out its cells here.
  virtual void didScroll();
  Vec2 clamp(const Vec2& offset) const;
  void deaccelerate(float dt);
  void relocate(bool animated);

  Node* container_ = nullptr;  // our child
  Direction direction_ = Direction::Both;
  bool bounceable_ = true;
  ScrollViewDelegate* delegate_ = nullptr;
  Touch* touch_ = nullptr;
  bool dragging_ = false;
  bool touchMoved_ = false;
  Vec2 velocity_;
};

}  // namespace scene
