// Transition.cpp: the hand-over between two scenes and the three drawing effects.
#include "scene/Transition.h"

#include <algorithm>
#include <cmath>

#include "scene/Director.h"

namespace scene {

// Plays an animation between the scene running at creation and a new one, then gives the new one
// to the director. onEnter starts the in scene beside the out scene, and updateSelf adds up time
// until finish takes the out scene down. onExit then completes the in scene's entry or, after an
// early replacement, takes both scenes down. Drawing runs from visit to the virtual
// drawTransition, where the effects turn progress into alpha, a colour cover or a transform.
bool TransitionScene::initWithDuration(float duration, Scene* in) {
  if (!in || !Scene::init()) return false;
  Director* director = Director::getInstance();
  duration_ = std::max(0.0f, duration);
  in_ = in;
  out_ = director->getRunningScene();
  // A new scene that is already running is kept as the in scene only; on both sides, finish would
  // exit the very scene it hands over.
  if (out_.get() == in) out_.reset();
  return true;
}

float TransitionScene::getProgress() const {
  // Also keeps a zero duration out of the division below.
  if (finished_ || duration_ <= 0.0f) return 1.0f;
  return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  cleanupOut_ = Director::getInstance()->isSendCleanupToScene();
  if (out_) out_->onExitTransitionDidStart();
  in_->onEnter();
  scheduleUpdate();
}

void TransitionScene::updateSelf(float dt) {
  elapsed_ += dt;
  // The tolerance absorbs rounding in the summed frame times: with a duration of 0.5, a sum of
  // 0.4999995 ends here and not a frame later.
  if (elapsed_ + 1e-6 >= duration_) finish();
}

void TransitionScene::finish() {
  // finish is public, so it can run before the time is up; the flag keeps a second call from
  // exiting the out scene again.
  if (finished_) return;
  finished_ = true;
  unscheduleUpdate();
  if (out_) {
    if (out_->isRunning()) out_->onExit();
    if (cleanupOut_) out_->cleanup();
  }
  Director::getInstance()->replaceSceneFromTransition(in_.get());
}

void TransitionScene::onExit() {
  Scene::onExit();
  // After finish the in scene stays running and just gets its last entry hook.
  if (finished_) {
    in_->onEnterTransitionDidFinish();
    return;
  }
  // Replaced before it finished: both sides leave.
  finished_ = true;
  if (out_ && out_->isRunning()) out_->onExit();
  if (out_ && cleanupOut_) out_->cleanup();
  if (in_->isRunning()) {
    in_->onExitTransitionDidStart();
    in_->onExit();
  }
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parent, float alpha) {
  if (!isVisible()) return;
  drawTransition(renderer, parent, alpha, getProgress());
}

void TransitionScene::drawTransition(Renderer& renderer, const AffineTransform& parent, float alpha,
                                     float progress) {
  if (out_ && !finished_) out_->visit(renderer, parent, alpha);
  in_->visit(renderer, parent, alpha);
}

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* in) {
  return createWithDuration<TransitionCrossFade>(duration, in);
}

void TransitionCrossFade::drawTransition(Renderer& renderer, const AffineTransform& parent,
                                         float alpha, float progress) {
  if (out_ && progress < 1.0f) out_->visit(renderer, parent, alpha);
  in_->visit(renderer, parent, alpha * progress);
}

TransitionFade* TransitionFade::create(float duration, Scene* in, const Color3B& color) {
  TransitionFade* transition = createWithDuration<TransitionFade>(duration, in);
  if (transition) transition->color_ = color;
  return transition;
}

void TransitionFade::drawTransition(Renderer& renderer, const AffineTransform& parent, float alpha,
                                    float progress) {
  // Progress 0.25 and 0.75 both give a cover of 0.5 (alpha 128); at 0.5 it is 1 (alpha 255), which
  // hides the switch of scenes.
  float cover;
  if (progress < 0.5f) {
    if (out_) out_->visit(renderer, parent, alpha);
    cover = progress * 2.0f;
  } else {
    in_->visit(renderer, parent, alpha);
    cover = (1.0f - progress) * 2.0f;
  }
  RenderContext context{renderer, parent, alpha};
  Size size = Director::getInstance()->getWinSize();
  drawRect(context, Rect(Vec2(), size),
           Color4B(color_, static_cast<std::uint8_t>(std::lround(255.0f * cover))));
}

TransitionZoomFlip* TransitionZoomFlip::create(float duration, Scene* in, Axis axis) {
  TransitionZoomFlip* transition = createWithDuration<TransitionZoomFlip>(duration, in);
  if (transition) transition->axis_ = axis;
  return transition;
}

void TransitionZoomFlip::drawTransition(Renderer& renderer, const AffineTransform& parent,
                                        float alpha, float progress) {
  // First half: the out scene turns away (cos falls to 0) while shrinking to half size;
  // second half: the in scene turns back and grows.
  const float kPi = 3.14159265358979323846f;
  bool firstHalf = progress < 0.5f;
  // The cosine is negative in the second half, hence the absolute value. At progress 0.25 turn is
  // about 0.71 and zoom 0.75, so the flipped axis scales by about 0.53.
  float turn = std::fabs(std::cos(progress * kPi));
  float zoom = firstHalf ? 1.0f - progress : progress;
  float sx = zoom, sy = zoom;
  if (axis_ == Axis::Horizontal) {
    sx *= turn;
  } else {
    sy *= turn;
  }
  Size size = Director::getInstance()->getWinSize();
  AffineTransform around = AffineTransform::translation(size.width / 2, size.height / 2) *
                           AffineTransform::scaling(sx, sy) *
                           AffineTransform::translation(-size.width / 2, -size.height / 2);
  Scene* shown = firstHalf ? out_.get() : in_.get();
  if (shown) shown->visit(renderer, parent * around, alpha);
}

}  // namespace scene
