// Layer.cpp: touch and back-key registration tied to the running state; the colour fill.
#include "scene/Layer.h"

#include "scene/Director.h"

namespace scene {

// Keeps a layer's touch and back-key registration in step with its running state. The enable
// setters store a flag and reach the dispatchers only while the layer is running; onEnter and
// onExit read the same flags, so a layer enabled earlier is registered when it enters. LayerColor
// adds a fill, drawn from the node's colour, opacity and size.
Layer* Layer::create() {
  return createAutoreleased<Layer>();
}

Layer::~Layer() {
  // Runs whatever touchEnabled_ says, so the dispatcher is asked to forget the layer before its
  // memory goes.
  unregisterFromTouchDispatcher();
}

bool Layer::init() {
  if (!Node::init()) return false;
  // Without this the centre anchor set next would shift the layer by half its size from its
  // position.
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

void Layer::registerWithTouchDispatcher() {
  TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
  if (touchMode_ == TouchMode::OneByOne) {
    dispatcher->addTargetedReceiver(this, touchPriority_, swallowsTouches_);
  } else {
    dispatcher->addStandardReceiver(this, touchPriority_);
  }
}

void Layer::unregisterFromTouchDispatcher() {
  Director::getInstance()->getTouchDispatcher()->removeReceiver(this);
}

void Layer::setTouchEnabled(bool enabled) {
  // A repeated call stops here, so a running layer is not registered twice.
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  if (!isRunning()) return;
  if (enabled) {
    registerWithTouchDispatcher();
  } else {
    unregisterFromTouchDispatcher();
  }
}

void Layer::setTouchPriority(int priority) {
  touchPriority_ = priority;
  // Unlike the mode and swallowing, which are only stored until the next registration, a new
  // priority goes to the dispatcher at once.
  Director::getInstance()->getTouchDispatcher()->setPriority(this, priority);
}

void Layer::setBackKeyEnabled(bool enabled) {
  if (backKeyEnabled_ == enabled) return;
  backKeyEnabled_ = enabled;
  if (!isRunning()) return;
  BackKeyDispatcher* keys = Director::getInstance()->getBackKeyDispatcher();
  if (enabled) {
    keys->addReceiver(this);
  } else {
    keys->removeReceiver(this);
  }
}

void Layer::onEnter() {
  // Register before the children enter: a layer's own receivers are then asked before the
  // equal-priority receivers of its children.
  if (touchEnabled_) registerWithTouchDispatcher();
  if (backKeyEnabled_) Director::getInstance()->getBackKeyDispatcher()->addReceiver(this);
  Node::onEnter();
}

// The flags stay set, so the next onEnter registers the layer again.
void Layer::onExit() {
  if (touchEnabled_) unregisterFromTouchDispatcher();
  if (backKeyEnabled_) Director::getInstance()->getBackKeyDispatcher()->removeReceiver(this);
  Node::onExit();
}

void Layer::onDesignSizeChanged(const Size& previousWinSize) {
  const Size& own = getContentSize();
  // Both sides must match the old window: if that was 960 x 640, a 960 x 100 strip keeps its size.
  if (own.width == previousWinSize.width && own.height == previousWinSize.height) {
    setContentSize(Director::getInstance()->getWinSize());
  }
  Node::onDesignSizeChanged(previousWinSize);
}

LayerColor* LayerColor::create(const Color4B& color) {
  Size size = Director::getInstance()->getWinSize();
  return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new LayerColor();
  if (!layer->initWithColor(color, width, height)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LayerColor::initWithColor(const Color4B& color) {
  Size size = Director::getInstance()->getWinSize();
  return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  // Must follow Layer::init, which sets the window size and would overwrite this one.
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::drawSelf(RenderContext& context) {
  Color3B c = getDisplayedColor();
  drawRect(context, Rect(Vec2(), getContentSize()), Color4B(c, getDisplayedOpacity()));
}

}  // namespace scene
