// RendererStartTest.cpp: the renderer's native methods as the Java side calls them: the first
// start launches the game on the Java host, a later start only restores graphics, and frames,
// pause, resume, rotation, touches and the back key reach the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/bridge/HostedGame.h"
#include "platform/SettingsStore.h"
#include "scene/BackKeyDispatcher.h"
#include "scene/Director.h"
#include "scene/NotificationCenter.h"
#include "scene/RecordingRenderer.h"
#include "scene/Scene.h"
#include "scene/Touch.h"
#include "scene/TouchDispatcher.h"
#include "state/LanguageManager.h"
#include "tests/bridge/JvmHarness.h"

namespace tarnwick::testing {
namespace {

constexpr const char* kRenderer = TARNWICK_RENDERER_CLASS_PATH;
constexpr const char* kHostClass = TARNWICK_ACTIVITY_CLASS_PATH;

bool contains(const std::vector<std::string>& calls, const std::string& call) {
  for (const std::string& c : calls) {
    if (c == call) return true;
  }
  return false;
}

// A started game on the Java host with its save folder in a fresh temp folder, run until the
// splash has handed over to the main menu.
class RendererStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(jvmEnv(), nullptr) << jvmError();
    folder = std::filesystem::temp_directory_path() /
             ("tarnwick-bridge-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    ::setenv("TARNWICK_DATA_DIR", folder.c_str(), 1);
    scene::Director::getInstance()->setRenderer(&renderer);
    takeHostCalls();
    callStaticVoidII(kRenderer, "surfaceCreated", 720, 1280);
    ASSERT_TRUE(HostedGame::isStarted());
    launchCalls = takeHostCalls();
    // The player's language, stored before the menu builds its labels.
    platform::settings().setInt("Lang", 4);
    splash = runFrames([] { return scene::Director::getInstance()->getRunningScene() != nullptr; });
    ASSERT_NE(splash, nullptr);
    menu = runFrames([this] {
      scene::Scene* running = scene::Director::getInstance()->getRunningScene();
      return running != nullptr && running != splash;
    });
    ASSERT_NE(menu, nullptr) << "the splash never handed over";
  }

  void TearDown() override {
    HostedGame::shutDown();
    scene::Director::getInstance()->setRenderer(nullptr);
    ::unsetenv("TARNWICK_DATA_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Frames through the Java renderer until `done`, at most 10 s of wall-clock time (the splash
  // waits 0.5 s of frame time, which the renderer measures); returns the running scene then.
  template <typename Done>
  scene::Scene* runFrames(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      callStaticVoid(kRenderer, "drawFrame");
      if (done()) return scene::Director::getInstance()->getRunningScene();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
  }

  void drawFrames(int count) {
    for (int i = 0; i < count; ++i) callStaticVoid(kRenderer, "drawFrame");
  }

  std::filesystem::path folder;
  scene::RecordingRenderer renderer;
  std::vector<std::string> launchCalls;
  scene::Scene* splash = nullptr;
  scene::Scene* menu = nullptr;
};

TEST_F(RendererStartTest, TheFirstStartLaunchesTheGameOnTheJavaHost) {
  scene::Director* director = scene::Director::getInstance();
  EXPECT_TRUE(director->hasView());
  EXPECT_EQ(director->getFrameSize().width, 720);
  EXPECT_EQ(director->getFrameSize().height, 1280);
  // The launch hid the status bar through the Java host, and counted itself in the save folder.
  EXPECT_TRUE(contains(launchCalls, "statusBar 12"));
  EXPECT_EQ(platform::settings().getInt("GameStartCount", 0), 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "settings.db"));
  EXPECT_GT(renderer.framesDrawn(), 0);
}

TEST_F(RendererStartTest, GameLanguageAfterTheMenuIsBuiltIsTheMenusLanguage) {
  EXPECT_EQ(callStaticString(kHostClass, "getGameLanguage"), "de");
}

TEST_F(RendererStartTest, ALaterStartRestoresGraphicsAndKeepsTheGame) {
  scene::Director* director = scene::Director::getInstance();
  int foregroundEvents = 0;
  scene::NotificationCenter::getInstance()->addObserver(this, "event_come_to_foreground",
                                                        [&](scene::Ref*) { ++foregroundEvents; });
  std::size_t liveTextures = renderer.liveTextureCount();
  ASSERT_GT(liveTextures, 0u);

  callStaticVoidII(kRenderer, "surfaceCreated", 720, 1280);

  EXPECT_EQ(foregroundEvents, 1);
  EXPECT_EQ(director->getRunningScene(), menu);
  EXPECT_EQ(platform::settings().getInt("GameStartCount", 0), 1) << "the launch ran again";
  EXPECT_FALSE(contains(takeHostCalls(), "statusBar 12"));
  // Every picture was decoded again and the old handles released: as many live as before.
  EXPECT_EQ(renderer.liveTextureCount(), liveTextures);
  EXPECT_FALSE(director->isDepthTest());
  drawFrames(2);
  EXPECT_EQ(director->getRunningScene(), menu);
  scene::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(RendererStartTest, PauseResumeAndRotationReachTheApplication) {
  scene::Director* director = scene::Director::getInstance();
  callStaticVoid(kRenderer, "pause");
  EXPECT_TRUE(director->isPaused());
  unsigned frames = director->getTotalFrames();
  drawFrames(3);
  EXPECT_EQ(director->getTotalFrames(), frames) << "frames ran in the background";

  takeHostCalls();
  callStaticVoid(kRenderer, "resume");
  EXPECT_FALSE(director->isPaused());
  EXPECT_EQ(takeHostCalls(), std::vector<std::string>{"statusBar 11"});
  drawFrames(1);
  EXPECT_GT(director->getTotalFrames(), frames);

  callStaticVoidII(kRenderer, "rotate", 1280, 720);
  EXPECT_EQ(director->getFrameSize().width, 1280);
  EXPECT_EQ(director->getFrameSize().height, 720);
  EXPECT_EQ(director->getResolutionPolicy(), scene::ResolutionPolicy::FixedHeight);
  EXPECT_EQ(director->getDesignResolutionSize().width, 1024);
}

// Records what reaches it; asked before every other receiver and keeps its touches.
struct TouchRecorder : scene::TouchReceiver, scene::BackKeyReceiver {
  bool onTouchBegan(scene::Touch* touch) override {
    events.push_back("began " + std::to_string(touch->getId()));
    if (events.size() == 1) began = touch->getLocation();
    return true;
  }
  void onTouchMoved(scene::Touch* touch) override {
    events.push_back("moved " + std::to_string(touch->getId()));
  }
  void onTouchEnded(scene::Touch* touch) override {
    events.push_back("ended " + std::to_string(touch->getId()));
  }
  void onTouchCancelled(scene::Touch* touch) override {
    events.push_back("cancelled " + std::to_string(touch->getId()));
  }
  void keyBackClicked() override { events.push_back("back"); }
  std::vector<std::string> events;
  scene::Vec2 began;
};

TEST_F(RendererStartTest, TouchesInPixelsAndTheBackKeyReachTheGame) {
  scene::Director* director = scene::Director::getInstance();
  TouchRecorder recorder;
  director->getTouchDispatcher()->addTargetedReceiver(&recorder, INT_MIN, true);
  director->getBackKeyDispatcher()->addReceiver(&recorder);

  JNIEnv* env = jvmEnv();
  jclass rendererClass = javaClass(kRenderer);
  jmethodID tap = env->GetStaticMethodID(rendererClass, "tap", "(IFF)V");
  jmethodID cancel = env->GetStaticMethodID(rendererClass, "cancelTouch", "(IFF)V");
  ASSERT_TRUE(tap && cancel);
  env->CallStaticVoidMethod(rendererClass, tap, 3, 360.0f, 320.0f);
  ASSERT_FALSE(env->ExceptionCheck());
  env->CallStaticVoidMethod(rendererClass, cancel, 4, 10.0f, 10.0f);
  ASSERT_FALSE(env->ExceptionCheck());
  bool taken = callStaticBoolean(kRenderer, "backKey");

  director->getTouchDispatcher()->removeReceiver(&recorder);
  director->getBackKeyDispatcher()->removeReceiver(&recorder);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"began 3", "moved 3", "ended 3", "began 4",
                                                       "cancelled 4", "back"}));
  // Pixels from the top-left become design points from the bottom-left: the upper quarter.
  scene::Vec2 expected = director->convertToDesign(360.0f, 320.0f);
  EXPECT_FLOAT_EQ(recorder.began.x, expected.x);
  EXPECT_FLOAT_EQ(recorder.began.y, expected.y);
  EXPECT_GT(recorder.began.y,
            director->getVisibleOrigin().y + director->getVisibleSize().height / 2);
  EXPECT_TRUE(taken);
}

}  // namespace
}  // namespace tarnwick::testing
