// Layer.h: a full-screen node that takes touches and the back key; LayerColor fills itself.
#pragma once

#include "scene/BackKeyDispatcher.h"
#include "scene/Node.h"
#include "scene/TouchDispatcher.h"

namespace scene {

// A node the size of the window (design size) whose position is its lower-left corner.
// Touch: setTouchEnabled(true) registers the layer with the director's touch dispatcher
// while it is running (from onEnter to onExit). In TouchMode::OneByOne (the default) it is a
// targeted receiver with getTouchPriority() that swallows when isSwallowsTouches(); override
// onTouchBegan and return true to claim a touch. In TouchMode::AllAtOnce it is a standard
// receiver and gets the onTouches... calls. Override registerWithTouchDispatcher for other
// set-ups. The back key: setBackKeyEnabled(true) delivers keyBackClicked() while running.
// Change priority, mode or swallowing before enabling touch, or re-enable to apply.
// Game thread only.
class Layer : public Node, public TouchReceiver, public BackKeyReceiver {
 public:
  enum class TouchMode { OneByOne, AllAtOnce };

  static Layer* create();
  bool init() override;

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setTouchMode(TouchMode mode) { touchMode_ = mode; }
  TouchMode getTouchMode() const { return touchMode_; }
  void setTouchPriority(int priority);
  int getTouchPriority() const { return touchPriority_; }
  void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
  bool isSwallowsTouches() const { return swallowsTouches_; }

  void setBackKeyEnabled(bool enabled);
  bool isBackKeyEnabled() const { return backKeyEnabled_; }
  void keyBackClicked() override {}

  void onEnter() override;
  void onExit() override;
  // A layer made the window's size follows the new one; a layer of its own size keeps it.
  void onDesignSizeChanged(const Size& previousWinSize) override;

 public:
  Layer() = default;

 protected:
  ~Layer() override;
  virtual void registerWithTouchDispatcher();
  void unregisterFromTouchDispatcher();

 private:
  bool touchEnabled_ = false;
  TouchMode touchMode_ = TouchMode::OneByOne;
  int touchPriority_ = 0;
  bool swallowsTouches_ = true;
  bool backKeyEnabled_ = false;
};

// A layer painted in one colour. Its opacity is the colour's alpha.
class LayerColor : public Layer {
 public:
  // The window size.
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color, float width, float height);
  bool initWithColor(const Color4B& color);

  void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
  void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
  void drawSelf(RenderContext& context) override;

 protected:
  LayerColor() = default;
};

}  // namespace scene
