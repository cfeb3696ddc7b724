// Transition.h: scenes that animate from the running scene to a new one.
#pragma once

#include "scene/Color.h"
#include "scene/Ref.h"
#include "scene/Scene.h"

namespace scene {

// A temporary scene that shows the old (out) scene turning into the new (in) scene over a
// duration, then hands over to the in scene. Pass it to Director::replaceScene or
// pushScene instead of the in scene. The out scene is the director's running scene when the
// transition is created. See Director.h for the order of the enter and exit hooks; during
// the transition both scenes are running (their timers and actions advance) and touches are
// not dispatched. Game thread only.
class TransitionScene : public Scene {
 public:
  Scene* getInScene() const { return in_.get(); }
  Scene* getOutScene() const { return out_.get(); }
  float getDuration() const { return duration_; }
  bool isFinished() const { return finished_; }
  // 0 at the start, 1 at the end.
  float getProgress() const;

  void onEnter() override;
  void onExit() override;
  void updateSelf(float dt) override;
  void visit(Renderer& renderer, const AffineTransform& parent, float alpha) override;

  // Ends the transition now: the out scene leaves and the in scene takes over at the next
  // scene change (normally called by updateSelf when the time is up).
  void finish();

 protected:
  TransitionScene() = default;
  bool initWithDuration(float duration, Scene* in);
  // Every transition's create: a new T through initWithDuration, autoreleased; null (and the
  // object freed) when init refuses the arguments.
  template <typename T>
  static T* createWithDuration(float duration, Scene* in) {
    T* transition = new T();
    if (!transition->initWithDuration(duration, in)) {
      transition->release();
      return nullptr;
    }
    transition->autorelease();
    return transition;
  }
  // Draws both scenes for the current progress; the default shows the in scene over the out
  // scene.
  virtual void drawTransition(Renderer& renderer, const AffineTransform& parent, float alpha,
                              float progress);

  RefPtr<Scene> in_;
  RefPtr<Scene> out_;

 private:
  float duration_ = 0.0f;
  double elapsed_ = 0.0;
  bool finished_ = false;
  bool cleanupOut_ = true;
};

// The in scene fades in over the out scene.
class TransitionCrossFade : public TransitionScene {
 public:
  static TransitionCrossFade* create(float duration, Scene* in);

 protected:
  void drawTransition(Renderer& renderer, const AffineTransform& parent, float alpha,
                      float progress) override;
};

// The out scene fades to a colour (black by default), then the in scene fades in from it.
class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* in, const Color3B& color = Color3B::kBlack);

 protected:
  void drawTransition(Renderer& renderer, const AffineTransform& parent, float alpha,
                      float progress) override;

 private:
  Color3B color_ = Color3B::kBlack;
};

// The out scene shrinks and turns edge-on around the centre, then the in scene turns back in
// and grows to full size. Horizontal turns flip around the vertical axis.
class TransitionZoomFlip : public TransitionScene {
 public:
  enum class Axis { Horizontal, Vertical };
  static TransitionZoomFlip* create(float duration, Scene* in, Axis axis = Axis::Horizontal);

 protected:
  void drawTransition(Renderer& renderer, const AffineTransform& parent, float alpha,
                      float progress) override;

 private:
  Axis axis_ = Axis::Horizontal;
};

}  // namespace scene
