// ActionTest.cpp: action timing and sequencing on the stepped 60 Hz clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "scene/AutoreleasePool.h"
#include "scene/InstantActions.h"
#include "scene/IntervalActions.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {

using scene::Vec2;

// Gives each test a running scene with one child node to act on. Time moves only when a test steps
// the clock, so frame counts are exact.
class ActionTest : public scenetest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    scene_ = runEmptyScene();
    node_ = scene::Node::create();
    // The node has to hang in the running scene, because actions of a node outside it do not
    // advance.
    scene_->addChild(node_);
  }
  // Frames run until `done` turns true (at most `limit`).
  int framesUntil(const bool& done, int limit = 600) {
    // `done` is a reference, so a change made by a call-back during step() is seen in the same
    // frame. The result counts from 1, and -1 means the limit was reached. At least one frame runs
    // even if the flag is already set.
    for (int frame = 1; frame <= limit; ++frame) {
      step();
      if (done) return frame;
    }
    return -1;
  }

  scene::Scene* scene_ = nullptr;
  // Plain pointers without ownership: the scene keeps the node alive, so node_ must not be used
  // once it has been removed.
  scene::Node* node_ = nullptr;
};

TEST_F(ActionTest, MoveToReachesTargetOnTheExactFrame) {
  node_->runAction(scene::MoveTo::create(0.3f, Vec2(300, 0)));
  // 9 frames of 1/60 s are 0.15 s, half of the 0.3 s, hence half of 300.
  step(9);
  EXPECT_NEAR(node_->getPositionX(), 150, 1e-2f);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
  step(9);  // 18 frames of 1/60 s = 0.3 s
  EXPECT_FLOAT_EQ(node_->getPositionX(), 300);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceCallsBackOnTheFrameTheLastStepEnds) {
  // The knight's path: two steps of 0.15 s, then the layer's call-back.
  bool called = false;
  Vec2 whenCalled;
  node_->runAction(scene::Sequence::create(scene::MoveTo::create(0.15f, Vec2(100, 0)),
                                           scene::MoveTo::create(0.15f, Vec2(100, 200)),
                                           scene::CallFunc::create([&] {
                                             called = true;
                                             whenCalled = node_->getPosition();
                                           }),
                                           nullptr));
  // Nine frames finish the first move exactly: x has arrived and y has not started.
  step(9);
  EXPECT_FLOAT_EQ(node_->getPositionX(), 100);
  EXPECT_NEAR(node_->getPositionY(), 0, 1e-3f);
  // Another nine frames finish the second move. A call-back delayed to the following frame would
  // give 10 here.
  EXPECT_EQ(framesUntil(called), 9);
  EXPECT_EQ(whenCalled, Vec2(100, 200));
}

TEST_F(ActionTest, LeftoverTimeCarriesIntoTheNextAction) {
  node_->runAction(scene::Sequence::create(scene::MoveBy::create(0.1f, Vec2(10, 0)),
                                           scene::MoveBy::create(1.0f, Vec2(100, 0))));
  director_->mainLoop(0.6f);  // one long frame: 0.1 s of the first, 0.5 s of the second
  // The finished first move gives 10, and 0.5 s of the second gives half of 100. If the leftover
  // time were lost, the node would stand at 10.
  EXPECT_NEAR(node_->getPositionX(), 60, 1e-3f);
}

TEST_F(ActionTest, PropertiesInterpolate) {
  struct Case {
    const char* name;
    // Made when the case runs: an autoreleased action dies at the end of its frame.
    std::function<scene::Action*()> make;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    float (*read)(scene::Node*);
    float halfway;
    float end;
  };
  auto opacity = [](scene::Node* n) { return static_cast<float>(n->getOpacity()); };
  auto scale = [](scene::Node* n) { return n->getScaleX(); };
  auto rotation = [](scene::Node* n) { return n->getRotation(); };
  // Starting at 350 makes the two ways round to 10 differ: 20 degrees forwards or 340 back.
  node_->setRotation(350);
  const Case cases[] = {
      {"FadeOut", [] { return scene::FadeOut::create(1.0f); }, opacity, 128, 0},
      {"ScaleTo", [] { return scene::ScaleTo::create(1.0f, 3.0f); }, scale, 2, 3},
      // RotateTo takes the short way: 350 -> 370 (= 10), not back through 180.
      {"RotateTo", [] { return scene::RotateTo::create(1.0f, 10.0f); }, rotation, 360, 370},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one node. Each changes a different property and ends within its 60 frames,
    // so none disturbs the next.
    node_->runAction(c.make());
    step(30);
    // The tolerance leaves room for rounding: half of 255 is 127.5, and the table says 128.
    EXPECT_NEAR(c.read(node_), c.halfway, 1.0f);
    step(30);
    EXPECT_NEAR(c.read(node_), c.end, 1e-3f);
  }
}

TEST_F(ActionTest, RepeatForeverKeepsGoingAndStopsWhenAsked) {
  scene::Action* spin =
      node_->runAction(scene::RepeatForever::create(scene::RotateBy::create(0.5f, 90)));
  // runAction() returns the action it started, so the tag can still be set afterwards.
  spin->setTag(7);
  step(75);  // 1.25 s: two and a half turns of 90
  EXPECT_NEAR(node_->getRotation(), 225, 1e-2f);
  EXPECT_EQ(node_->getActionByTag(7), spin);
  node_->stopActionByTag(7);
  step(10);
  // Stopping leaves the angle where it was; it neither finishes the turn nor goes back.
  EXPECT_NEAR(node_->getRotation(), 225, 1e-2f);
  EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsNotRunning) {
  scene::Node* offStage = scene::Node::create();
  // The node has no parent yet, so without this hold it would be released at the end of the first
  // frame.
  offStage->retain();
  offStage->runAction(scene::MoveTo::create(0.5f, Vec2(50, 0)));
  // 60 frames are twice the action's duration, yet nothing moves: time spent off stage is not
  // counted, and the full 0.5 s still lies ahead when the node is added.
  step(60);
  EXPECT_FLOAT_EQ(offStage->getPositionX(), 0);
  scene_->addChild(offStage);
  step(30);
  EXPECT_FLOAT_EQ(offStage->getPositionX(), 50);
  // Gives up only the test's own hold; the scene has had its own since addChild().
  offStage->release();
}

TEST_F(ActionTest, CallbackThatRemovesItsNodeEndsTheSequenceSafely) {
  int after = 0;
  // The delay ends after 6 frames, so the 10 steps run well past the removal. From then on only
  // scene_ and `after` may be looked at, not node_.
  node_->runAction(
      scene::Sequence::create(scene::DelayTime::create(0.1f),
                              scene::CallFunc::create([this] { node_->removeFromParent(); }),
                              scene::CallFunc::create([&after] { ++after; })));
  step(10);
  // The node was freed with its actions; the step after the removal never ran.
  EXPECT_EQ(after, 0);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ActionTest, RemoveSelfAndSpawn) {
  scene::Node* child = scene::Node::create();
  scene_->addChild(child);
  // A spawn lasts as long as its longest part: the fade ends after 6 frames, the move after 12,
  // and only then does the removal run.
  child->runAction(
      scene::Sequence::create(scene::Spawn::create(scene::MoveTo::create(0.2f, Vec2(20, 0)),
                                                   scene::FadeTo::create(0.1f, 0)),
                              scene::RemoveSelf::create()));
  step(6);
  EXPECT_EQ(child->getOpacity(), 0);
  // Two children are node_ and the new one; the finished fade alone must not trigger the removal.
  EXPECT_EQ(scene_->getChildrenCount(), 2u);
  step(6);
  EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(ActionTest, EaseKeepsEndpointsAndBendsTheMiddle) {
  node_->runAction(scene::EaseIn(scene::MoveTo::create(1.0f, Vec2(100, 0)), 2.0f));
  step(30);
  // Rate 2 squares the progress: 0.5 becomes 0.25, hence 25 of 100. 0 and 1 stay as they are, so
  // the move still ends exactly on its target.
  EXPECT_NEAR(node_->getPositionX(), 25, 0.5f);
  step(30);
  EXPECT_FLOAT_EQ(node_->getPositionX(), 100);
}

}  // namespace
