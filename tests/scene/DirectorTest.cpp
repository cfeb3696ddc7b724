// DirectorTest.cpp: scene changes and their hook order, transitions, view geometry, the
// splash hand-over from a worker thread.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SceneTestSupport.h"
#include "scene/GameThread.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

namespace {

using scene::Size;
using scene::Vec2;

// A scene that logs its hooks, its construction and its destruction.
class LoggingScene : public scene::Scene {
 public:
  static LoggingScene* create(std::vector<std::string>* log, const std::string& name) {
    auto* s = scene::createAutoreleased<LoggingScene>();
    s->log_ = log;
    s->name_ = name;
    log->push_back(name + ".created");
    return s;
  }
  ~LoggingScene() override {
    if (log_) log_->push_back(name_ + ".deleted");
  }
  void onEnter() override {
    Scene::onEnter();
    log_->push_back(name_ + ".enter");
  }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    log_->push_back(name_ + ".enterDone");
  }
  void onExitTransitionDidStart() override {
    log_->push_back(name_ + ".exitStart");
    Scene::onExitTransitionDidStart();
  }
  void onExit() override {
    log_->push_back(name_ + ".exit");
    Scene::onExit();
  }

 private:
  std::vector<std::string>* log_ = nullptr;
  std::string name_;
};

using Log = std::vector<std::string>;

// A scene filled with one colour, so a draw shows which scene it came from.
scene::Scene* filledScene(const scene::Color4B& colour) {
  scene::Scene* filled = scene::Scene::create();
  filled->addChild(scene::LayerColor::create(colour));
  return filled;
}

const scene::Color4B kRed(255, 0, 0, 255);
const scene::Color4B kBlue(0, 0, 255, 255);

class DirectorTest : public scenetest::SceneTest {
 protected:
  Log log_;
};

TEST_F(DirectorTest, ReplaceWithoutTransitionHappensBetweenFrames) {
  director_->runWithScene(LoggingScene::create(&log_, "splash"));
  EXPECT_EQ(director_->getRunningScene(), nullptr);  // a request until the next frame
  step();
  EXPECT_EQ(log_, (Log{"splash.created", "splash.enter", "splash.enterDone"}));

  log_.clear();
  director_->replaceScene(LoggingScene::create(&log_, "menu"));
  step();
  EXPECT_EQ(log_, (Log{"menu.created", "splash.exitStart", "splash.exit", "splash.deleted",
                       "menu.enter", "menu.enterDone"}));
}

TEST_F(DirectorTest, CrossFadeKeepsBothScenesUntilItEnds) {
  director_->runWithScene(LoggingScene::create(&log_, "menu"));
  step();
  log_.clear();
  auto* grid = LoggingScene::create(&log_, "grid");
  director_->replaceScene(scene::TransitionCrossFade::create(0.15f, grid));
  step();
  EXPECT_EQ(log_, (Log{"grid.created", "menu.exitStart", "grid.enter"}));
  EXPECT_FALSE(director_->getTouchDispatcher()->isDispatchEvents());
  step(7);  // 8 frames: 0.133 s
  EXPECT_EQ(log_.size(), 3u);
  step(1);  // the 9th frame completes 0.15 s
  EXPECT_EQ(log_, (Log{"grid.created", "menu.exitStart", "grid.enter", "menu.exit",
                       "grid.enterDone", "menu.deleted"}));
  EXPECT_EQ(director_->getRunningScene(), grid);
  EXPECT_TRUE(director_->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(DirectorTest, CrossFadeDrawsTheNewSceneFadingIn) {
  director_->runWithScene(filledScene(kRed));
  step();
  scene::Scene* next = filledScene(kBlue);
  director_->replaceScene(scene::TransitionCrossFade::create(0.5f, next));
  step(15);  // about halfway
  ASSERT_EQ(renderer_.draws().size(), 2u);
  EXPECT_EQ(renderer_.draws()[0].v[0].color.r, 255);
  EXPECT_EQ(renderer_.draws()[1].v[0].color.b, 255);
  EXPECT_NEAR(renderer_.draws()[1].v[0].color.a, 128, 10);
  step(20);
  ASSERT_EQ(renderer_.draws().size(), 1u);
  EXPECT_EQ(renderer_.draws()[0].v[0].color.a, 255);
}

TEST_F(DirectorTest, LayerAddedWhenEnterTransitionFinishesSeesBothHooks) {
  // The game scene's pattern: keep the board layer and add it once the fade is over.
  runEmptyScene();
  struct WaitingScene : scene::Scene {
    scene::RefPtr<scene::Layer> board;
    void onEnterTransitionDidFinish() override {
      Scene::onEnterTransitionDidFinish();
      addChild(board.get(), 1);
    }
  };
  auto* game = scene::createAutoreleased<WaitingScene>();
  game->board = scene::Layer::create();
  director_->replaceScene(scene::TransitionCrossFade::create(0.25f, game));
  step(5);
  EXPECT_EQ(game->board->getParent(), nullptr);
  step(15);
  EXPECT_EQ(game->board->getParent(), game);
  EXPECT_TRUE(game->board->isRunning());
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopReturnsToIt) {
  director_->runWithScene(LoggingScene::create(&log_, "menu"));
  step();
  log_.clear();
  director_->pushScene(
      scene::TransitionCrossFade::create(0.15f, LoggingScene::create(&log_, "info")));
  step(10);
  EXPECT_EQ(log_,
            (Log{"info.created", "menu.exitStart", "info.enter", "menu.exit", "info.enterDone"}));
  EXPECT_EQ(director_->getSceneCount(), 2u);

  log_.clear();
  director_->popScene();
  step();
  EXPECT_EQ(log_,
            (Log{"info.exitStart", "info.exit", "info.deleted", "menu.enter", "menu.enterDone"}));
  log_.clear();
  director_->popScene();  // the last scene: the director ends
  step();
  EXPECT_TRUE(director_->isEnded());
  EXPECT_EQ(log_, (Log{"menu.exitStart", "menu.exit", "menu.deleted"}));
}

TEST_F(DirectorTest, ReplacingDuringATransitionEndsBothSidesCleanly) {
  director_->runWithScene(LoggingScene::create(&log_, "a"));
  step();
  director_->replaceScene(
      scene::TransitionCrossFade::create(1.0f, LoggingScene::create(&log_, "b")));
  step(5);
  log_.clear();
  director_->replaceScene(LoggingScene::create(&log_, "c"));
  step();
  EXPECT_EQ(log_, (Log{"c.created", "a.exit", "b.exitStart", "b.exit", "a.deleted", "b.deleted",
                       "c.enter", "c.enterDone"}));
}

TEST_F(DirectorTest, SplashWorkerRequestsTheSwitchThroughTheGameThread) {
  // The splash pattern: a worker asks for a 0.5 s tick; the tick replaces the scene.
  auto* splash = LoggingScene::create(&log_, "splash");
  director_->runWithScene(splash);
  step();
  std::mutex mutex;
  std::thread worker([&] {
    std::lock_guard lock(mutex);
    scene::performFunctionInGameThread([&] {
      splash->schedule(
          [&](float) {
            splash->unschedule("tick");
            director_->replaceScene(LoggingScene::create(&log_, "menu"));
          },
          0.5f, "tick");
    });
  });
  worker.join();
  log_.clear();
  step(30);  // the request lands in frame 1; 0.5 s later the tick fires
  EXPECT_TRUE(log_.empty());
  step(1);
  EXPECT_EQ(log_, (Log{"menu.created", "splash.exitStart", "splash.exit", "splash.deleted",
                       "menu.enter", "menu.enterDone"}));
}

TEST_F(DirectorTest, ResolutionPolicies) {
  struct Case {
    Size frame;
    scene::ResolutionPolicy policy;
    Size win;
    Size visible;
    Vec2 origin;
  };
  const Case cases[] = {
      // Fixed height: the design height stays, the width follows the frame.
      {{720, 1280}, scene::ResolutionPolicy::FixedHeight, {576, 1024}, {576, 1024}, {0, 0}},
      {{1536, 2048}, scene::ResolutionPolicy::FixedHeight, {768, 1024}, {768, 1024}, {0, 0}},
      // No border: filled, the long side cropped evenly.
      {{720, 1280}, scene::ResolutionPolicy::NoBorder, {768, 1024}, {576, 1024}, {96, 0}},
      {{1024, 1024}, scene::ResolutionPolicy::NoBorder, {768, 1024}, {768, 768}, {0, 128}},
      {{768, 2048}, scene::ResolutionPolicy::ShowAll, {768, 1024}, {768, 1024}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
    director_->setFrameSize(c.frame.width, c.frame.height);
    director_->setDesignResolutionSize(768, 1024, c.policy);
    EXPECT_EQ(director_->getWinSize(), c.win);
    EXPECT_NEAR(director_->getVisibleSize().width, c.visible.width, 1e-3f);
    EXPECT_NEAR(director_->getVisibleSize().height, c.visible.height, 1e-3f);
    EXPECT_NEAR(director_->getVisibleOrigin().x, c.origin.x, 1e-3f);
    EXPECT_NEAR(director_->getVisibleOrigin().y, c.origin.y, 1e-3f);
    // The bottom-left pixel of the frame is the visible origin.
    Vec2 corner = director_->convertToDesign(0, c.frame.height);
    if (c.policy != scene::ResolutionPolicy::ShowAll) {
      EXPECT_NEAR(corner.x, c.origin.x, 1e-3f);
      EXPECT_NEAR(corner.y, c.origin.y, 1e-3f);
    }
  }
  // Letterboxed: the middle of the frame is the middle of the design.
  Vec2 middle = director_->convertToDesign(384, 1024);
  EXPECT_NEAR(middle.x, 384, 1e-3f);
  EXPECT_NEAR(middle.y, 512, 1e-3f);
}

// A node that records every relayout it is asked for: the window size it had been laid out
// for and the one it finds.
struct RelayoutProbe : scene::Node {
  std::vector<std::pair<Size, Size>> calls;
  void onDesignSizeChanged(const Size& previous) override {
    calls.emplace_back(previous, scene::Director::getInstance()->getWinSize());
    Node::onDesignSizeChanged(previous);
  }
};

TEST_F(DirectorTest, ResizeLaysOutEveryScene_OnceBeforeTheNextDrawing) {
  director_->setFrameSize(768, 1024);
  director_->setDesignResolutionSize(768, 1024, scene::ResolutionPolicy::FixedHeight);
  director_->applyDesignSizeChange();  // whatever view an earlier test left
  // The menu under a pushed screen, and the pushed screen fading in over it.
  scene::Scene* menu = scene::Scene::create();
  scene::LayerColor* menuFill = scene::LayerColor::create(kRed);
  auto* underneath = scene::createAutoreleased<RelayoutProbe>();
  menu->addChild(menuFill);
  menuFill->addChild(underneath);
  director_->runWithScene(menu);
  step(1);
  scene::Scene* info = scene::Scene::create();
  auto* onTop = scene::createAutoreleased<RelayoutProbe>();
  info->addChild(onTop);
  scene::LayerColor* badge = scene::LayerColor::create(kBlue, 40, 40);
  info->addChild(badge);
  director_->pushScene(scene::TransitionCrossFade::create(0.25f, info));
  step(3);
  ASSERT_TRUE(underneath->calls.empty());

  // A rotation sets the frame, then the design: one relayout, at the next frame.
  director_->setFrameSize(1280, 720);
  director_->setDesignResolutionSize(1024, 768, scene::ResolutionPolicy::FixedHeight);
  EXPECT_TRUE(director_->isDesignSizeChangePending());
  EXPECT_TRUE(onTop->calls.empty()) << "laid out in the middle of a frame's work";
  const int drawn = renderer_.framesDrawn();
  step(1);
  EXPECT_EQ(renderer_.framesDrawn(), drawn + 1);
  const Size wide(768.0f * 1280 / 720, 768);
  for (RelayoutProbe* probe : {underneath, onTop}) {
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0].first, Size(768, 1024));
    EXPECT_NEAR(probe->calls[0].second.width, wide.width, 1e-3f);
  }
  // Window-sized nodes follow the window; a node of its own size keeps it.
  EXPECT_NEAR(menu->getContentSize().width, wide.width, 1e-3f);
  EXPECT_NEAR(menuFill->getContentSize().width, wide.width, 1e-3f);
  EXPECT_NEAR(info->getContentSize().height, 768, 1e-3f);
  EXPECT_EQ(badge->getContentSize(), Size(40, 40));

  // The same size again is no change at all.
  director_->setFrameSize(1280, 720);
  director_->setDesignResolutionSize(1024, 768, scene::ResolutionPolicy::FixedHeight);
  EXPECT_FALSE(director_->isDesignSizeChangePending());
  step(20);
  EXPECT_EQ(onTop->calls.size(), 1u);
  EXPECT_EQ(underneath->calls.size(), 1u);
}

TEST_F(DirectorTest, PausedDirectorDrawsButDoesNotAdvance) {
  scene::Scene* running = runEmptyScene();
  int ticks = 0;
  running->schedule([&](float) { ++ticks; }, 0.0f, "t");
  director_->pause();
  step(10);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(renderer_.framesDrawn(), 11);
  director_->resume();
  step(1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, ZoomFlipShowsOneSideAtATimeTurningAroundTheCentre) {
  director_->runWithScene(filledScene(kRed));
  step();
  scene::Scene* next = filledScene(kBlue);
  director_->replaceScene(scene::TransitionZoomFlip::create(1.0f, next));
  step(15);  // a quarter: the old scene, half turned and smaller, centred
  ASSERT_EQ(renderer_.draws().size(), 1u);
  const auto& early = renderer_.draws()[0];
  EXPECT_EQ(early.v[0].color.r, 255);
  EXPECT_NEAR(early.center().x, 384, 0.5f);
  EXPECT_NEAR(early.center().y, 512, 0.5f);
  EXPECT_LT(early.bounds().size.width, 768 * 0.75f * 0.75f);
  EXPECT_NEAR(early.bounds().size.height, 1024 * 0.75f, 2.0f);
  step(30);  // three quarters: the new scene coming back
  ASSERT_EQ(renderer_.draws().size(), 1u);
  EXPECT_EQ(renderer_.draws()[0].v[0].color.b, 255);
  step(16);
  EXPECT_EQ(director_->getRunningScene(), next);
  EXPECT_NEAR(renderer_.draws()[0].bounds().size.width, 768, 1e-3f);
}

}  // namespace
