// Node.cpp: transforms, child bookkeeping, lifecycle forwarding and the visit order.
#include "scene/Node.h"

#include <algorithm>
#include <cassert>

#include "scene/Action.h"
#include "scene/ActionManager.h"
#include "scene/Director.h"
#include "scene/Touch.h"

namespace scene {

namespace {

// Keeps a retained tree of nodes and derives transforms, displayed colours, lifecycle calls and
// drawing order from it. Adding a child retains it, gives it a fresh arrival number and marks the
// list dirty; sorting waits until getChildren or visit needs the order. Lifecycle hooks walk down
// the tree over retained copies of the child list, so a hook may change the tree during the walk.
// Timers and actions live in the director's scheduler and action manager, registered under the
// node, and start paused while the node is not running; onEnter resumes them and onExit pauses
// them.
unsigned nextOrderOfArrival() {
  static unsigned counter = 0;
  return ++counter;
}

// A retaining copy of a child list, so hooks may add or remove children while we iterate.
std::vector<RefPtr<Node>> retainedCopy(const std::vector<Node*>& children) {
  // Each RefPtr holds a reference until the copy dies, so a child removed by a hook is not
  // destroyed in mid-loop. The copy can go stale, which is why the enter and exit walks recheck
  // parent_.
  return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node* Node::create() {
  return createAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
  Director* director = Director::getInstance();
  // Timers and actions are registered under this address, and the update callback captures it, so
  // both managers must drop the node before it is gone.
  director->getScheduler()->unscheduleAllForTarget(this);
  director->getActionManager()->removeAllActionsFromTarget(this);
  for (Node* child : children_) {
    // A child retained elsewhere outlives this node; clearing its back pointer keeps it from
    // climbing to a destroyed parent.
    child->parent_ = nullptr;
    child->release();
  }
  if (userObject_) userObject_->release();
}

bool Node::init() {
  return true;
}

void Node::setPosition(const Vec2& position) {
  position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
  anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
  contentSize_ = size;
}

AffineTransform Node::getNodeToParentTransform() const {
  Vec2 anchor = getAnchorPointInPoints();
  // When the anchor is ignored, this offset cancels the final translation by -anchor, so an
  // unscaled, unrotated node has its lower-left corner at position_. Scale and rotation still
  // pivot on the anchor.
  Vec2 origin = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
  AffineTransform t = AffineTransform::translation(origin.x, origin.y);
  if (rotation_ != 0.0f) t = t * AffineTransform::rotation(rotation_);
  if (scaleX_ != 1.0f || scaleY_ != 1.0f) t = t * AffineTransform::scaling(scaleX_, scaleY_);
  // The product acts right to left: anchor to origin, scale, rotate, then place. With anchor (50,
  // 20), position (200, 100) and scale 2, the corner (0, 0) goes to (-50, -20), (-100, -40) and
  // finally (100, 60).
  return t * AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getParentToNodeTransform() const {
  return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Ancestors multiply on the left, so a point passes through this node's transform first and the
  // root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
  return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
  return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect(Vec2(), contentSize_));
}

Rect Node::getBoundingBoxInWorld() const {
  return getNodeToWorldTransform().apply(Rect(Vec2(), contentSize_));
}

void Node::setOpacity(std::uint8_t opacity) {
  opacity_ = opacity;
}

std::uint8_t Node::getDisplayedOpacity() const {
  if (parent_ && parent_->cascadeOpacity_) {
    // The parent's value is itself a displayed one, so the recursion climbs until a parent does
    // not cascade. The product is an int and the division truncates: 128 under a displayed 128
    // gives 16384 / 255 = 64.
    return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
  }
  return opacity_;
}

Color3B Node::getDisplayedColor() const {
  if (parent_ && parent_->cascadeColor_) {
    Color3B p = parent_->getDisplayedColor();
    return {static_cast<std::uint8_t>(color_.r * p.r / 255),
            static_cast<std::uint8_t>(color_.g * p.g / 255),
            static_cast<std::uint8_t>(color_.b * p.b / 255)};
  }
  return color_;
}

void Node::setUserObject(Ref* object) {
  // Retaining before releasing keeps the object alive when the same one is set again.
  if (object) object->retain();
  if (userObject_) userObject_->release();
  userObject_ = object;
}

void Node::addChild(Node* child) {
  addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
  addChild(child, localZOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  assert(child && "addChild: null child");
  assert(child != this && "addChild: a node cannot be its own child");
  // The asserts disappear when NDEBUG is defined, so the tests are repeated here. A child that
  // already has a parent is left where it is; it must be removed there first.
  if (!child || child == this || child->parent_) return;
  child->retain();
  child->parent_ = this;
  child->localZOrder_ = localZOrder;
  child->tag_ = tag;
  child->orderOfArrival_ = nextOrderOfArrival();
  children_.push_back(child);
  childrenDirty_ = true;
  // The child is fully linked by now, so its hooks can reach the parent. If the enter transition
  // is still going on, the second hook comes later from this node's own
  // onEnterTransitionDidFinish.
  if (running_) {
    child->onEnter();
    if (transitionFinished_) child->onEnterTransitionDidFinish();
  }
}

// Expects a child of this node, which removeChild has checked. Exit hooks and cleanup run while
// the child is still linked and retained, so they can still use its parent.
void Node::detachChild(Node* child, bool cleanup) {
  if (child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The hooks may have moved the child; find it again.
  auto it = std::find(children_.begin(), children_.end(), child);
  // If a hook has already removed the child, its reference was released then; returning here
  // prevents a second release.
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  // Removal edits children_, hence the copy. A child that a hook has already removed fails
  // removeChild's search and is skipped, and children added by hooks meanwhile stay.
  for (const RefPtr<Node>& child : retainedCopy(children_)) removeChild(child.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  // Looks at direct children only, in the list's present order, which may not be sorted yet; with
  // duplicate tags the first in that order wins.
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

void Node::sortChildrenIfNeeded() const {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
    // Arrival numbers break ties in z-order: (z 0, arrival 5), (z -1, arrival 7), (z 0, arrival 2)
    // sorts to arrivals 7, 2, 5.
    return l->localZOrder_ != r->localZOrder_ ? l->localZOrder_ < r->localZOrder_
                                              : l->orderOfArrival_ < r->orderOfArrival_;
  });
  childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
  sortChildrenIfNeeded();
  return children_;
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  child->localZOrder_ = localZOrder;
  // The new number puts the child after siblings of equal z-order, even if its z did not change.
  child->orderOfArrival_ = nextOrderOfArrival();
  childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
  // An attached node must go through its parent so that the list is marked dirty; a detached one
  // just stores the value for a later addChild.
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    localZOrder_ = z;
  }
}

void Node::onEnter() {
  // Set before the walk, so a child added by a hook enters through addChild. The copy misses such
  // a child, and the running_ test below skips one that was removed and added again.
  running_ = true;
  resume();
  for (const RefPtr<Node>& child : retainedCopy(getChildren())) {
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onDesignSizeChanged(const Size& previousWinSize) {
  for (const RefPtr<Node>& child : retainedCopy(getChildren())) {
    if (child->parent_ == this) child->onDesignSizeChanged(previousWinSize);
  }
}

void Node::onEnterTransitionDidFinish() {
  transitionFinished_ = true;
  for (const RefPtr<Node>& child : retainedCopy(getChildren())) {
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
  }
}

void Node::onExitTransitionDidStart() {
  transitionFinished_ = false;
  for (const RefPtr<Node>& child : retainedCopy(getChildren())) {
    if (child->parent_ == this) child->onExitTransitionDidStart();
  }
}

void Node::onExit() {
  pause();
  // Cleared before the walk, so a child added by an exit hook from here on is not entered.
  running_ = false;
  transitionFinished_ = false;
  for (const RefPtr<Node>& child : retainedCopy(getChildren())) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  for (const RefPtr<Node>& child : retainedCopy(children_)) child->cleanup();
}

void Node::schedule(const Scheduler::Callback& callback, float interval, const std::string& key) {
  schedule(callback, interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(const Scheduler::Callback& callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
  Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay,
                                                    !running_, key);
}

void Node::scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key) {
  schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
  Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
  return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate(int priority) {
  Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { updateSelf(dt); },
                                                          this, priority, !running_);
}

void Node::unscheduleUpdate() {
  Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::unscheduleAllCallbacks() {
  Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  Director::getInstance()->getActionManager()->addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() {
  Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
  Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
  return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::pause() {
  Director* director = Director::getInstance();
  // Leaves running_ alone. A pause made by hand lasts until the next resume, which onEnter also
  // calls.
  director->getScheduler()->pauseTarget(this);
  director->getActionManager()->pauseTarget(this);
}

void Node::resume() {
  Director* director = Director::getInstance();
  director->getScheduler()->resumeTarget(this);
  director->getActionManager()->resumeTarget(this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parent, float alpha) {
  // Children are visited only from here, so hiding a node hides its whole subtree.
  if (!visible_) return;
  RenderContext context{renderer, parent * getNodeToParentTransform(), alpha};
  sortChildrenIfNeeded();
  std::size_t i = 0;
  // Relies on the sort above: the loop stops at the first z >= 0 and the second loop goes on from
  // the same i. For z values -2, -1, 0, 3, two children are drawn, then this node, then the other
  // two.
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
    children_[i]->visit(renderer, context.transform, alpha);
  }
  drawSelf(context);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, context.transform, alpha);
}

void Node::drawRect(RenderContext& context, const Rect& rect, const Color4B& color,
                    TextureId texture, const Vec2 (*texCoords)[4]) {
  static const Vec2 kFull[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Vec2(&uv)[4] = texCoords ? *texCoords : kFull;
  Color4B c = color;
  // Only the transition's alpha is applied here, truncated (255 at 0.5 gives 127); displayed
  // opacity must already be in `color`.
  c.a = static_cast<std::uint8_t>(c.a * context.alpha);
  const AffineTransform& t = context.transform;
  // Corners are transformed here, so the renderer receives world-space vertices; their order must
  // match that of uv.
  Vertex v[4] = {
      {t.apply(Vec2(rect.getMinX(), rect.getMinY())), uv[0], c},
      {t.apply(Vec2(rect.getMaxX(), rect.getMinY())), uv[1], c},
      {t.apply(Vec2(rect.getMaxX(), rect.getMaxY())), uv[2], c},
      {t.apply(Vec2(rect.getMinX(), rect.getMaxY())), uv[3], c},
  };
  context.renderer.drawQuad(texture, v);
}

}  // namespace scene
