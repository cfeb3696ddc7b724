// Director.cpp: scene-stack bookkeeping, the hook order of scene changes, view geometry and
// the frame loop.
#include "scene/Director.h"

#include <algorithm>
#include <climits>

#include "scene/AutoreleasePool.h"
#include "scene/GameThread.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "scene/TextureCache.h"
#include "scene/Transition.h"

namespace scene {

// Turns scene requests into changes made at fixed points of a frame. Stack requests edit
// sceneStack_ and record nextScene_; mainLoop later lets setNextScene fire the hooks and swap
// runningScene_. The stack and runningScene_ hold separate references, so a scene dropped from the
// stack lives on until its exit hooks have run. Frame and design sizes pass through updateView
// into view_, and a changed layout raises designChangePending_ for applyDesignSizeChange.
Director* Director::getInstance() {
  // Never destroyed: node destructors that run during process exit still reach it.
  static Director* instance = new Director();
  return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      backKeyDispatcher_(std::make_unique<BackKeyDispatcher>()) {
  // Actions advance as a scheduler update, so they stand still whenever mainLoop skips the
  // scheduler. INT_MIN leaves no smaller priority number for another update.
  scheduler_->scheduleUpdate([manager = actionManager_.get()](float dt) { manager->update(dt); },
                             actionManager_.get(), INT_MIN, false);
  // Equal frame and design sizes start the view at scale 1 without offsets and give updateView
  // non-zero divisors.
  frameSize_ = Size(768, 1024);
  designSize_ = frameSize_;
  updateView();
  // No scene exists yet, so the starting view counts as laid out and a flag raised by updateView
  // is dropped.
  laidOutWinSize_ = winSize_;
  laidOutVisible_ = getVisibleRect();
  designChangePending_ = false;
}

// Scene stack.

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (!sceneStack_.empty()) {
    replaceScene(scene);
    return;
  }
  pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  if (sceneStack_.empty()) {
    pushScene(scene);
    return;
  }
  // Retaining first keeps the scene alive when it is already the top one and the stack holds its
  // last reference.
  scene->retain();
  sceneStack_.back()->release();
  sceneStack_.back() = scene;
  sendCleanupToScene_ = true;
  nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
  if (!scene) return;
  scene->retain();
  sceneStack_.push_back(scene);
  // The covered scene stays in the stack and will return, so it gets onExit but no cleanup.
  sendCleanupToScene_ = false;
  nextScene_ = scene;
}

void Director::popScene() {
  if (sceneStack_.empty()) return;
  sceneStack_.back()->release();
  sceneStack_.pop_back();
  // An emptied stack queues no next scene; the running one leaves through purgeScenes once
  // mainLoop sees the ending flag.
  if (sceneStack_.empty()) {
    end();
    return;
  }
  sendCleanupToScene_ = true;
  nextScene_ = sceneStack_.back();
}

void Director::popToRootScene() {
  if (sceneStack_.size() <= 1) return;
  // With A, B, C stacked and C running, C is only released here and gets its cleanup in
  // setNextScene after onExit; B is cleaned up at once, and A becomes the next scene.
  while (sceneStack_.size() > 1) {
    Scene* top = sceneStack_.back();
    sceneStack_.pop_back();
    // Scenes under the top one were paused by their onExit when they were covered.
    if (top != runningScene_) top->cleanup();
    top->release();
  }
  sendCleanupToScene_ = true;
  nextScene_ = sceneStack_.back();
}

// Only queues the swap. setNextScene then sees that the running transition is finished and brought
// this scene in, and skips the enter hooks.
void Director::replaceSceneFromTransition(Scene* scene) {
  if (!scene || sceneStack_.empty()) return;
  scene->retain();
  sceneStack_.back()->release();
  sceneStack_.back() = scene;
  sendCleanupToScene_ = true;
  nextScene_ = scene;
}

void Director::end() {
  ending_ = true;
}

void Director::setNextScene() {
  Scene* next = nextScene_;
  // Cleared before any hook runs, so a scene change requested inside a hook survives as a new
  // request.
  nextScene_ = nullptr;
  // A push undone by a pop before the next frame ends up here: the next scene is the running one
  // again, and no hook fires.
  if (!next || next == runningScene_) return;
  auto* runningTransition = dynamic_cast<TransitionScene*>(runningScene_);
  bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
  // The scene a finished transition brought in has entered already.
  bool nextAlreadyEntered = runningTransition && runningTransition->getInScene() == next &&
                            runningTransition->isFinished();

  touchDispatcher_->cancelAllTouches();
  Scene* old = runningScene_;
  if (old && !nextIsTransition) {
    old->onExitTransitionDidStart();
    old->onExit();
    if (sendCleanupToScene_) old->cleanup();
  }
  // This reference is separate from the stack's and is what lets later stack edits release the
  // scene before it has exited.
  next->retain();
  runningScene_ = next;
  if (old) old->release();

  if (!nextAlreadyEntered && !nextIsTransition) {
    next->onEnter();
    next->onEnterTransitionDidFinish();
  } else if (nextIsTransition) {
    // The transition's onEnter runs the old scene's exit start and the new scene's enter.
    next->onEnter();
  }
  // Dispatch stays off from the moment a transition starts running until an ordinary scene
  // replaces it.
  touchDispatcher_->setDispatchEvents(!nextIsTransition);
}

void Director::purgeScenes() {
  touchDispatcher_->cancelAllTouches();
  if (runningScene_) {
    runningScene_->onExitTransitionDidStart();
    runningScene_->onExit();
    runningScene_->cleanup();
    runningScene_->release();
    runningScene_ = nullptr;
  }
  // Scenes below the running one had their onExit when they were covered, so they only need
  // cleanup. The running scene is usually in the stack too, and this loop drops that second
  // reference.
  for (Scene* scene : sceneStack_) {
    scene->cleanup();
    scene->release();
  }
  sceneStack_.clear();
  nextScene_ = nullptr;
}

// Frame loop.

void Director::mainLoop(float dt) {
  deltaTime_ = dt;
  if (!ending_ && designChangePending_) applyDesignSizeChange();
  if (!ending_ && nextScene_) setNextScene();
  if (!ending_) {
    if (paused_) {
      // Functions posted to the game thread are still served while paused, although timers and
      // actions stand still.
      drainGameThreadQueue();
    } else {
      scheduler_->update(dt);
    }
  }
  // Tested after the scheduler, so an end() called from a timer takes effect in the same frame,
  // which is then not drawn.
  if (ending_) {
    purgeScenes();
    ending_ = false;
    ended_ = true;
    AutoreleasePool::getInstance()->clear();
    return;
  }
  // Handles what the scheduler step requested. The scene is swapped before the layout is applied,
  // so the scene about to be drawn is the one on the new layout.
  if (nextScene_) setNextScene();
  if (designChangePending_) applyDesignSizeChange();
  drawScene();
  ++totalFrames_;
  // Draining last keeps autoreleased objects alive through the update and drawing of this frame.
  AutoreleasePool::getInstance()->clear();
}

void Director::drawScene() {
  if (!renderer_) return;
  renderer_->beginFrame(view_, clearColor_);
  if (runningScene_) runningScene_->visit(*renderer_, AffineTransform::identity(), 1.0f);
  if (notificationNode_) {
    notificationNode_->visit(*renderer_, AffineTransform::identity(), 1.0f);
  }
  renderer_->endFrame();
}

void Director::pause() {
  paused_ = true;
}

void Director::resume() {
  paused_ = false;
}

void Director::setNotificationNode(Node* node) {
  // Retained before the old node is released, so passing the current node again does not destroy
  // it; it exits and then enters afresh.
  if (node) node->retain();
  if (notificationNode_) {
    if (notificationNode_->isRunning()) notificationNode_->onExit();
    notificationNode_->cleanup();
    notificationNode_->release();
  }
  notificationNode_ = node;
  if (node && !node->isRunning()) {
    node->onEnter();
    node->onEnterTransitionDidFinish();
  }
}

// View geometry.

void Director::setFrameSize(float width, float height) {
  // A side of at least 1 keeps the scales above zero, which updateView and getVisibleSize divide
  // by.
  frameSize_ = Size(std::max(1.0f, width), std::max(1.0f, height));
  hasView_ = true;
  updateView();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0 || height <= 0) return;
  designSize_ = Size(width, height);
  policy_ = policy;
  updateView();
}

void Director::setContentScaleFactor(float factor) {
  if (factor > 0) contentScaleFactor_ = factor;
}

void Director::updateView() {
  // Take a 1080x1920 frame and a 768x1024 design: sx is 1.40625 and sy is 1.875. ShowAll uses
  // 1.40625, NoBorder uses 1.875, and FixedHeight uses 1.875 with a window width of 1080 / 1.875 =
  // 576.
  float sx = frameSize_.width / designSize_.width;
  float sy = frameSize_.height / designSize_.height;
  float scaleX = sx, scaleY = sy;
  winSize_ = designSize_;
  switch (policy_) {
    case ResolutionPolicy::ExactFit:
      break;
    case ResolutionPolicy::NoBorder:
      scaleX = scaleY = std::max(sx, sy);
      break;
    case ResolutionPolicy::ShowAll:
      scaleX = scaleY = std::min(sx, sy);
      break;
    case ResolutionPolicy::FixedHeight:
      scaleX = scaleY = sy;
      winSize_.width = frameSize_.width / scaleX;
      break;
    case ResolutionPolicy::FixedWidth:
      scaleX = scaleY = sx;
      winSize_.height = frameSize_.height / scaleY;
      break;
  }
  view_.frameWidth = static_cast<int>(frameSize_.width);
  view_.frameHeight = static_cast<int>(frameSize_.height);
  view_.scaleX = scaleX;
  view_.scaleY = scaleY;
  // Positive offsets are letterbox bars, negative ones cropping. In the 1080x1920 example ShowAll
  // gives offsetY (1920 - 1440) / 2 = 240, and NoBorder gives offsetX (1080 - 1440) / 2 = -180.
  view_.offsetX = (frameSize_.width - winSize_.width * scaleX) / 2;
  view_.offsetY = (frameSize_.height - winSize_.height * scaleY) / 2;
  // Must follow the scale assignments, because the NoBorder visible size divides by them. A frame
  // that merely doubles in both directions leaves both sizes equal and needs no new layout.
  const Rect visible = getVisibleRect();
  if (!(winSize_ == laidOutWinSize_) || !(visible == laidOutVisible_)) designChangePending_ = true;
}

void Director::applyDesignSizeChange() {
  if (!designChangePending_) return;
  // Lowered before the scenes are told, so a size change made inside their callbacks raises it
  // again for a later pass.
  designChangePending_ = false;
  const Size previous = laidOutWinSize_;
  laidOutWinSize_ = winSize_;
  laidOutVisible_ = getVisibleRect();
  // A touch that began on the old layout would end on a node that has moved away.
  touchDispatcher_->cancelAllTouches();
  // Every scene once: the stack, the running one, and both sides of a transition (the scene
  // fading out may sit in the stack too, under a pushed one).
  std::vector<RefPtr<Scene>> scenes;
  auto add = [&scenes](Scene* scene) {
    if (!scene) return;
    for (const RefPtr<Scene>& known : scenes) {
      if (known.get() == scene) return;
    }
    scenes.emplace_back(scene);
  };
  for (Scene* scene : sceneStack_) add(scene);
  add(runningScene_);
  // Indexed because add can grow the vector during the loop, which would invalidate iterators; a
  // transition appended on the way is visited as well.
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (auto* transition = dynamic_cast<TransitionScene*>(scenes[i].get())) {
      add(transition->getInScene());
      add(transition->getOutScene());
    }
  }
  for (const RefPtr<Scene>& scene : scenes) scene->onDesignSizeChanged(previous);
  if (notificationNode_) notificationNode_->onDesignSizeChanged(previous);
}

Size Director::getWinSizeInPixels() const {
  return Size(winSize_.width * view_.scaleX, winSize_.height * view_.scaleY);
}

Size Director::getVisibleSize() const {
  // Only NoBorder crops the window. For a 768-wide design at scale 1.875 on a 1080-wide frame, 576
  // points are visible, starting at x = (768 - 576) / 2 = 96.
  if (policy_ == ResolutionPolicy::NoBorder) {
    return Size(frameSize_.width / view_.scaleX, frameSize_.height / view_.scaleY);
  }
  return winSize_;
}

Vec2 Director::getVisibleOrigin() const {
  if (policy_ == ResolutionPolicy::NoBorder) {
    Size visible = getVisibleSize();
    return Vec2((winSize_.width - visible.width) / 2, (winSize_.height - visible.height) / 2);
  }
  return Vec2();
}

Vec2 Director::convertToDesign(float pixelX, float pixelY) const {
  return view_.toDesign(pixelX, pixelY);
}

void Director::reset() {
  // Scenes leave first, while the scheduler, actions and caches their exit hooks may use are still
  // in place.
  purgeScenes();
  // No scene is left that was laid out for an earlier view.
  laidOutWinSize_ = winSize_;
  laidOutVisible_ = getVisibleRect();
  designChangePending_ = false;
  setNotificationNode(nullptr);
  actionManager_->removeAllActions();
  scheduler_->unscheduleAll();
  // unscheduleAll also removed the action manager's own update; without registering it again, no
  // action would advance after a reset.
  scheduler_->scheduleUpdate([manager = actionManager_.get()](float dt) { manager->update(dt); },
                             actionManager_.get(), INT_MIN, false);
  scheduler_->setTimeScale(1.0f);
  touchDispatcher_->cancelAllTouches();
  touchDispatcher_->removeAllReceivers();
  touchDispatcher_->setDispatchEvents(true);
  AutoreleasePool::getInstance()->clear();
  SpriteFrameCache::getInstance()->removeSpriteFrames();
  TextureCache::getInstance()->removeAllTextures();
  drainGameThreadQueue();
  ending_ = ended_ = paused_ = false;
  animating_ = true;
  sendCleanupToScene_ = false;
  animationInterval_ = 1.0 / 60.0;
  contentScaleFactor_ = 1.0f;
  depthTest_ = false;
  projection_ = Projection::TwoD;
  displayStats_ = false;
  totalFrames_ = 0;
}

}  // namespace scene
