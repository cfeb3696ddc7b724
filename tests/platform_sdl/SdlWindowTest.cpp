// SdlWindowTest.cpp: the window path on SDL's dummy video driver: events become touches, the
// back key and the end of the director; the windowed runner saves its last frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/SdlWindow.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace {

using scene::Vec2;

// Keeps two parallel records: log names each callback in order, while at stores locations only for
// began, moved and ended. A cancel or a back key adds a name without a point, so at can be shorter
// than log.
class InputProbe : public scene::Layer {
 public:
  bool onTouchBegan(scene::Touch* touch) override {
    log.push_back("began");
    at.push_back(touch->getLocation());
    return true;
  }
  void onTouchMoved(scene::Touch* touch) override {
    log.push_back("moved");
    at.push_back(touch->getLocation());
  }
  void onTouchEnded(scene::Touch* touch) override {
    log.push_back("ended");
    at.push_back(touch->getLocation());
  }
  void onTouchCancelled(scene::Touch*) override { log.push_back("cancelled"); }
  void keyBackClicked() override { log.push_back("back"); }
  std::vector<std::string> log;
  std::vector<Vec2> at;
};

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video subsystem starts, so it must be set before the window
    // is created. The last argument, 1, overwrites a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    window_ = platform::SdlWindow::create("test", 200, 100);
    // Skipping returns from SetUp here and leaves director_ null. TearDown still runs after a
    // skip, which is why it checks window_ first.
    if (!window_) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
    director_ = scene::Director::getInstance();
    director_->reset();
    director_->setRenderer(&window_->renderer());
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    director_->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    director_->setDesignResolutionSize(400, 200, scene::ResolutionPolicy::ShowAll);
  }
  void TearDown() override {
    if (!window_) return;
    // The director lets go of its scene state and its renderer pointer while the window still
    // exists, as that renderer was obtained from the window. The video subsystem is shut down
    // last.
    director_->reset();
    director_->setRenderer(nullptr);
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    // SDL_PushEvent returns 1 only when the event was queued; 0 means filtered out and a negative
    // value an error. A failed ASSERT leaves this helper, not the calling test.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(window_->handle());
    return e;
  }

  std::unique_ptr<platform::SdlWindow> window_;
  scene::Director* director_ = nullptr;
};

TEST_F(SdlWindowTest, MouseIsFingerZeroInDesignPointsAndEscapeIsBack) {
  scene::Scene* s = scene::Scene::create();
  auto* probe = scene::createAutoreleased<InputProbe>();
  probe->setTouchEnabled(true);
  probe->setBackKeyEnabled(true);
  s->addChild(probe);
  director_->runWithScene(s);
  director_->mainLoop(1.0f / 60);

  push(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 25));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = 0;
  motion.motion.x = 100;
  motion.motion.y = 50;
  motion.motion.windowID = SDL_GetWindowID(window_->handle());
  push(motion);
  push(mouseButton(SDL_MOUSEBUTTONUP, 100, 50));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  push(key);
  // All four events are already queued, so a single pump has to deliver them in order.
  EXPECT_TRUE(window_->pumpEvents(nullptr));
  EXPECT_EQ(probe->log, (std::vector<std::string>{"began", "moved", "ended", "back"}));
  // Three points against four log entries, because the back key stores none. ASSERT stops the test
  // before the indexing below could run past the end.
  ASSERT_EQ(probe->at.size(), 3u);
  // A 200 x 100 window shows a 400 x 200 design: pixels double, y turns upwards.
  EXPECT_NEAR(probe->at[0].x, 100, 1e-3f);
  // Pixel y 25 lies 50 design points below the top, and 200 - 50 = 150. The move to pixel y 50
  // likewise gives 200 - 100 = 100.
  EXPECT_NEAR(probe->at[0].y, 150, 1e-3f);
  EXPECT_NEAR(probe->at[1].x, 200, 1e-3f);
  EXPECT_NEAR(probe->at[1].y, 100, 1e-3f);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_FALSE(window_->pumpEvents(nullptr));
  // The pump reports the quit by returning false; the director's end is checked after one more
  // loop.
  director_->mainLoop(1.0f / 60);
  EXPECT_TRUE(director_->isEnded());
}

}  // namespace
