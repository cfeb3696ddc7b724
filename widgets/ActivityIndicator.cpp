// ActivityIndicator.cpp: the indicator's frames and its endless frame loop.
#include "widgets/ActivityIndicator.h"

#include <string>

#include "scene/Director.h"
#include "scene/InstantActions.h"
#include "scene/IntervalActions.h"
#include "scene/SpriteFrameCache.h"

namespace tarnwick {
namespace {

// Collects numbered frames from a shared cache and plays them on one child sprite. init must
// succeed first, because starting and stopping use the sprite without a null test. startAnimating
// shows it and runs an endless action; stopAnimating ends that action and hands over to
// applyHideRule, which onEnter and setHidesWhenStopped also use.
constexpr const char* kSheet = "ccactivityindicator.plist";
constexpr const char* kTexture = "ccactivityindicator.png";
constexpr int kFrames = 12;

std::string frameName(int number) {
  return "ccactivityindicator_" + std::to_string(number) + ".gif";
}

}  // namespace

// autorelease comes only after init succeeds, so a failed object can be deleted directly.
ActivityIndicator* ActivityIndicator::create() {
  auto* object = new ActivityIndicator();
  if (!object->init()) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

bool ActivityIndicator::init() {
  if (!Node::init()) return false;
  scene::SpriteFrameCache* cache = scene::SpriteFrameCache::getInstance();
  // The first frame stands for the whole sheet: if it is cached, the sheet is not loaded again.
  if (cache->getSpriteFrameByName(frameName(1)) == nullptr) {
    cache->addSpriteFramesWithFile(kSheet, kTexture);
  }
  for (int number = 1; number <= kFrames; ++number) {
    if (scene::SpriteFrame* frame = cache->getSpriteFrameByName(frameName(number))) {
      frames.emplace_back(frame);
    }
  }
  // Without its frames the indicator still exists (and simply shows nothing).
  spinner = frames.empty() ? scene::Sprite::create()
                           : scene::Sprite::createWithSpriteFrame(frames.front().get());
  if (spinner == nullptr) return false;
  spinner->setScale(2.0f);
  scene::Director* director = scene::Director::getInstance();
  scene::Size win = director->getWinSize();
  spinner->setPosition(win.width / 2, win.height / 2);
  addChild(spinner);
  return true;
}

void ActivityIndicator::startAnimating() {
  // A second start would otherwise put another loop on the same sprite.
  if (animating) return;
  animating = true;
  spinner->setVisible(true);
  if (frames.empty()) return;
  std::vector<scene::FiniteTimeAction*> steps;
  for (const auto& frame : frames) {
    scene::SpriteFrame* shown = frame.get();
    scene::Sprite* sprite = spinner;
    // The closure holds raw pointers, so it relies on frames staying unchanged while the action
    // runs. With 12 frames there are 24 steps, and a cycle takes 1.2 s.
    steps.push_back(scene::CallFunc::create([sprite, shown] { sprite->setSpriteFrame(shown); }));
    steps.push_back(scene::DelayTime::create(kFrameSeconds));
  }
  spinner->runAction(scene::RepeatForever::create(scene::Sequence::createWithActions(steps)));
}

void ActivityIndicator::stopAnimating() {
  if (!animating) return;
  animating = false;
  // Ends every action on the sprite, including one added through getSpinner.
  spinner->stopAllActions();
  applyHideRule();
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
  hidesWhenStopped = hides;
  applyHideRule();
}

// Only the sprite moves; the node's own position is left as it was.
void ActivityIndicator::setPosition(const scene::Vec2& position) {
  if (spinner != nullptr) spinner->setPosition(position);
}

void ActivityIndicator::onEnter() {
  Node::onEnter();
  applyHideRule();
}

void ActivityIndicator::applyHideRule() {
  if (!animating && hidesWhenStopped) spinner->setVisible(false);
}

}  // namespace tarnwick
