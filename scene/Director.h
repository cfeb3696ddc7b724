// Director.h: the one director: running scene and scene stack, view geometry, the frame loop.
#pragma once

#include <memory>
#include <vector>

#include "scene/ActionManager.h"
#include "scene/BackKeyDispatcher.h"
#include "scene/Color.h"
#include "scene/Geometry.h"
#include "scene/Renderer.h"
#include "scene/Scheduler.h"
#include "scene/TouchDispatcher.h"

namespace scene {

class Scene;

// How the design resolution is fitted to the frame (the drawing surface in pixels).
enum class ResolutionPolicy {
  ExactFit,     // stretch both axes to fill the frame
  NoBorder,     // keep the aspect, fill the frame, crop the overflowing edge
  ShowAll,      // keep the aspect, show everything, letterbox the rest
  FixedHeight,  // keep the design height; the design width follows the frame's aspect
  FixedWidth,   // keep the design width; the design height follows the frame's aspect
};

enum class Projection { TwoD, ThreeD };

// The process-wide director (Director::getInstance()). It owns the scheduler, the action
// manager and the touch and back-key dispatchers, keeps the scene stack, and draws frames
// through the renderer the backend installs.
//
// Scene changes (runWithScene, replaceScene, pushScene, popScene) are requests: they take
// effect inside mainLoop after the scheduler ran and before drawing, never in the middle of
// a touch, a timer or an action. Hooks then fire in this order:
//   without a transition:  old.onExitTransitionDidStart, old.onExit, [old cleaned up and
//                          released unless pushed], new.onEnter, new.onEnterTransitionDidFinish
//   with a transition:     old.onExitTransitionDidStart, new.onEnter, ... duration ...,
//                          old.onExit, new.onEnterTransitionDidFinish
// so the new scene always exists (is constructed) before the old one leaves. Touches are
// not dispatched while a transition runs.
//
// View geometry: the frame size is in pixels; the design resolution and its policy give
// the window size in design points (getWinSize), the visible part of it (getVisibleSize,
// getVisibleOrigin) and the design-to-pixel mapping used to draw and to convert input.
// The content scale factor is the pixel density of the picture set (2 for the double
// resolution pictures): texture sizes in points are pixel sizes divided by it.
//
// Game thread only; other threads use performFunctionInGameThread.
class Director {
 public:
  static Director* getInstance();

  // The backend's renderer (not owned); null in tests that draw nothing.
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* getRenderer() const { return renderer_; }

  // Scenes.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  void pushScene(Scene* scene);
  // Pops the running scene; with one scene left it ends the director.
  void popScene();
  void popToRootScene();
  // Ends at the next frame: every scene leaves and is released; isEnded() turns true and
  // the runner stops its loop.
  void end();
  bool isEnded() const { return ended_; }
  Scene* getRunningScene() const { return runningScene_; }
  // The scene that becomes the running one at the next frame, if a change is pending.
  Scene* getNextScene() const { return nextScene_; }
  std::size_t getSceneCount() const { return sceneStack_.size(); }
  // Whether the scene being replaced gets cleanup() (false while pushing).
  bool isSendCleanupToScene() const { return sendCleanupToScene_; }

  // One frame: apply a pending scene change, advance the scheduler by dt (unless paused),
  // apply a change requested meanwhile, draw, and drain the autorelease pool.
  void mainLoop(float dt);
  // Draws the running scene (and the notification node) without advancing time.
  void drawScene();

  // Frame loop state. A paused director draws but does not advance the scheduler; an
  // animation that is stopped tells the runner to stop calling mainLoop.
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  void startAnimation() { animating_ = true; }
  void stopAnimation() { animating_ = false; }
  bool isAnimating() const { return animating_; }
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  float getDeltaTime() const { return deltaTime_; }
  unsigned getTotalFrames() const { return totalFrames_; }

  // View geometry.
  // True once the backend has set a frame size (the drawing view exists).
  bool hasView() const { return hasView_; }
  void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return frameSize_; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return designSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  // The design area in points after the policy (FixedHeight widens or narrows it).
  const Size& getWinSize() const { return winSize_; }
  Size getWinSizeInPixels() const;
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;
  void setContentScaleFactor(float factor);
  float getContentScaleFactor() const { return contentScaleFactor_; }
  const ViewTransform& getViewTransform() const { return view_; }
  // A frame pixel (origin top-left) to world design points (origin bottom-left).
  Vec2 convertToDesign(float pixelX, float pixelY) const;
  // The visible part of the window in design points.
  Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }
  // A new frame size or design resolution that changes the window or visible size is handed
  // to every scene (onDesignSizeChanged with the window size they were laid out for) at the
  // start of the next frame, or before its drawing when it came during the frame: the scene
  // on show is laid out again in place, never drawn in the old layout on the new frame.
  bool isDesignSizeChangePending() const { return designChangePending_; }
  // Hands a pending change to the scenes now (the frame loop does it by itself).
  void applyDesignSizeChange();

  // Rendering state the game sets; kept and reported, the 2D renderer needs no depth.
  void setDepthTest(bool on) { depthTest_ = on; }
  bool isDepthTest() const { return depthTest_; }
  void setProjection(Projection projection) { projection_ = projection; }
  Projection getProjection() const { return projection_; }
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }
  void setClearColor(const Color4B& color) { clearColor_ = color; }

  // A node drawn over every scene (an activity indicator, a debug overlay); retained.
  void setNotificationNode(class Node* node);
  class Node* getNotificationNode() const {
    return notificationNode_;
  }

  Scheduler* getScheduler() const { return scheduler_.get(); }
  ActionManager* getActionManager() const { return actionManager_.get(); }
  TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
  BackKeyDispatcher* getBackKeyDispatcher() const { return backKeyDispatcher_.get(); }

  // Ends every scene at once, clears timers, actions, receivers, the texture and sprite-frame
  // caches and the autorelease pool, and restores the default state (the renderer and the
  // view stay). For tests and the runner's shutdown; call it before replacing the renderer.
  void reset();

  // Used by transitions: makes `scene` the running scene in place of the finished
  // transition without calling its onEnter again.
  void replaceSceneFromTransition(Scene* scene);

 private:
  Director();
  void setNextScene();
  void updateView();
  void purgeScenes();

  Renderer* renderer_ = nullptr;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actionManager_;
  std::unique_ptr<TouchDispatcher> touchDispatcher_;
  std::unique_ptr<BackKeyDispatcher> backKeyDispatcher_;

  std::vector<Scene*> sceneStack_;  // retained
  Scene* runningScene_ = nullptr;   // the top of the stack once a change is applied
  Scene* nextScene_ = nullptr;      // not retained: it sits in sceneStack_
  bool sendCleanupToScene_ = false;
  bool ending_ = false;
  bool ended_ = false;
  class Node* notificationNode_ = nullptr;

  bool paused_ = false;
  bool animating_ = true;
  double animationInterval_ = 1.0 / 60.0;
  float deltaTime_ = 0.0f;
  unsigned totalFrames_ = 0;

  bool hasView_ = false;
  Size frameSize_;
  Size designSize_;
  ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
  Size winSize_;
  float contentScaleFactor_ = 1.0f;
  ViewTransform view_;
  // The window and visible sizes the scenes were last laid out for.
  Size laidOutWinSize_;
  Rect laidOutVisible_;
  bool designChangePending_ = false;
  bool depthTest_ = false;
  Projection projection_ = Projection::TwoD;
  bool displayStats_ = false;
  Color4B clearColor_{0, 0, 0, 255};
};

}  // namespace scene
