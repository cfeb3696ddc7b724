// Node.h: the scene-graph node: transform, colour, children, lifecycle hooks, timers, actions.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/Color.h"
#include "scene/Geometry.h"
#include "scene/Ref.h"
#include "scene/Renderer.h"
#include "scene/Scheduler.h"

namespace scene {

class Action;
class Touch;

// What a node needs while it is drawn: the renderer, its node-to-world transform, and an
// extra opacity factor (0..1) a transition applies to a whole scene.
struct RenderContext {
  Renderer& renderer;
  AffineTransform transform;
  float alpha = 1.0f;
};

// The base of everything drawn. A node has a position in its parent's space, an anchor point
// (a fraction of its content size that the position, scale and rotation refer to), a content
// size in points, scale, clockwise rotation in degrees, opacity and colour, visibility, a
// z-order, a tag and a name.
//
// Children are drawn in order of z-order, then of insertion: children with z < 0 under the
// node's own drawing (drawSelf), the others over it. A node retains its children and
// releases them when removed or when it dies.
//
// Lifecycle: onEnter when the node becomes part of the running scene, then
// onEnterTransitionDidFinish once the scene's enter transition (if any) is over;
// onExitTransitionDidStart and onExit when it leaves. Overrides must call the base, which
// forwards to the children and pauses or resumes the node's timers and actions: a node
// that is not running keeps its timers and actions but they do not advance. cleanup()
// stops them for good; removeChild does it unless told not to.
//
// Opacity and colour: getDisplayedOpacity/Color are what is drawn. With cascading enabled a
// node passes its displayed opacity (colour) on to its children, which multiply it with
// their own; otherwise children use their own values alone.
//
// Game thread only.
class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  virtual bool init();

  // Transform.
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  virtual void setAnchorPoint(const Vec2& anchor);
  const Vec2& getAnchorPoint() const { return anchorPoint_; }
  // The anchor point in points (anchor fraction times content size).
  Vec2 getAnchorPointInPoints() const;
  virtual void setContentSize(const Size& size);
  const Size& getContentSize() const { return contentSize_; }
  void setScale(float scale) { setScaleX(scale), setScaleY(scale); }
  void setScale(float scaleX, float scaleY) { setScaleX(scaleX), setScaleY(scaleY); }
  virtual void setScaleX(float scale) { scaleX_ = scale; }
  virtual void setScaleY(float scale) { scaleY_ = scale; }
  // The x scale; meaningful as "the" scale only when x and y agree.
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  virtual void setRotation(float degrees) { rotation_ = degrees; }
  float getRotation() const { return rotation_; }
  // Layers and scenes ignore their anchor point for positioning: their position is their
  // lower-left corner whatever the anchor.
  void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

  AffineTransform getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const;
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // The same, relative to the anchor point instead of the lower-left corner.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  // The content rectangle in the parent's space (axis-aligned bounds when rotated).
  Rect getBoundingBox() const;
  // The content rectangle in world space (axis-aligned bounds).
  Rect getBoundingBoxInWorld() const;

  // Appearance.
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(std::uint8_t opacity);
  std::uint8_t getOpacity() const { return opacity_; }
  std::uint8_t getDisplayedOpacity() const;
  virtual void setColor(const Color3B& color) { color_ = color; }
  const Color3B& getColor() const { return color_; }
  Color3B getDisplayedColor() const;
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }

  // Identity.
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }
  // Opaque user data, not owned.
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }
  // A retained user object, released with the node.
  void setUserObject(Ref* object);
  Ref* getUserObject() const { return userObject_; }

  // Children.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  // cleanup = true stops the child's actions and timers (and its children's) for good.
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // Children in drawing order (sorted on access after a change).
  const std::vector<Node*>& getChildren() const;
  std::size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  virtual void reorderChild(Node* child, int localZOrder);
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }

  // Lifecycle.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  virtual void cleanup();
  bool isRunning() const { return running_; }
  // The director's window or visible size changed (a resize, a rotation); `previousWinSize`
  // is the window size the node was laid out for. Screens override it to lay their nodes out
  // again in place, keeping their state; the base forwards to the children.
  virtual void onDesignSizeChanged(const Size& previousWinSize);

  // Timers (see Scheduler); keys are per node. Timers of a node that is not running wait.
  void schedule(const Scheduler::Callback& callback, float interval, const std::string& key);
  void schedule(const Scheduler::Callback& callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  void scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  // Calls updateSelf(dt) every frame, before timers, lower priority first.
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  void unscheduleAllCallbacks();
  virtual void updateSelf(float dt) {}

  // Actions (see Action.h). The node retains the action until it finishes or is stopped.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  std::size_t getNumberOfRunningActions() const;

  // Pauses or resumes this node's timers and actions (not its children's).
  void pause();
  void resume();

  // Drawing. visit draws the node and its subtree under `parent` (the parent's node-to-world
  // transform); drawSelf draws this node alone with context.transform already its own.
  virtual void visit(Renderer& renderer, const AffineTransform& parent, float alpha);
  virtual void drawSelf(RenderContext& context) {}

 public:
  Node();

 protected:
  ~Node() override;

  // Draws a quad covering `rect` (node space) with `texture` and `texCoords` in the order
  // lower-left, lower-right, upper-right, upper-left.
  static void drawRect(RenderContext& context, const Rect& rect, const Color4B& color,
                       TextureId texture = 0, const Vec2 (*texCoords)[4] = nullptr);
  void sortChildrenIfNeeded() const;
  void detachChild(Node* child, bool cleanup);

 private:
  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float rotation_ = 0.0f;
  bool ignoreAnchorPointForPosition_ = false;

  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;

  int tag_ = kInvalidTag;
  std::string name_;
  void* userData_ = nullptr;
  Ref* userObject_ = nullptr;

  Node* parent_ = nullptr;
  mutable std::vector<Node*> children_;
  mutable bool childrenDirty_ = false;
  int localZOrder_ = 0;
  unsigned orderOfArrival_ = 0;

  bool running_ = false;
  bool transitionFinished_ = false;
};

}  // namespace scene
