// FrameTableTest.cpp: every screen and every pop-up, opened headless at frame sizes from a small
// phone to 4K in both shapes, keeps all it offers the player inside the frame and apart.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/DeviceInfo.h"
#include "play/BoardChessLayer.h"
#include "play/GameScene.h"
#include "play/library/LibraryPlayLayer.h"
#include "play/library/SolutionLayer.h"
#include "puzzle/library/ProblemLibrary.h"
#include "screens/HighscoreLayer.h"
#include "screens/HighscoreScene.h"
#include "screens/InfoLayer.h"
#include "screens/InfoScene.h"
#include "screens/LevelSelectLayer.h"
#include "screens/LevelSelectScene.h"
#include "screens/LibraryListLayer.h"
#include "screens/MenuButtonsLayer.h"
#include "screens/MenuScene.h"
#include "screens/NewLevelSelectLayer.h"
#include "screens/NewLevelSelectScene.h"
#include "screens/SettingsLayer.h"
#include "screens/SettingsScene.h"
#include "state/DesignManager.h"
#include "tests/layout/LayoutProbe.h"
#include "tests/screens/ScreensHarness.h"

namespace tarnwick::testing {
namespace {

// Opens a table of screens and pop-ups at a range of frame sizes and checks the layout of what the
// player can touch. Each ScreenCase opens one state on the harness and returns a Shown, which
// tells the tests what node to read and what to expect there. FrameTable applies the frame under
// test. One test opens the screens at that frame; the other opens them in the opposite shape and
// then turns the window. Both walk the whole table within a single test and reset the director
// before the next case.
struct Frame {
  int width;
  int height;
};

// 3:4 and 4:3 at two densities, 16:9 both ways, 21:9, a small phone and 4K.
const Frame kFrames[] = {{768, 1024},  {1536, 2048}, {1024, 768}, {2048, 1536}, {1280, 720},
                         {1920, 1080}, {2560, 1080}, {360, 640},  {3840, 2160}, {720, 1280}};

// Width comes first, as in 768x1024. The text serves the failure traces and also the test names,
// where GoogleTest accepts just letters, digits and underscores, so a dash or a space as separator
// would not do.
std::string frameName(const Frame& f) {
  return std::to_string(f.width) + "x" + std::to_string(f.height);
}

// The frame as the application sets it up at launch: design, picture set, policy.
void applyFrame(const Frame& f) {
  scene::Director* director = scene::Director::getInstance();
  // The director and the design choice get the same two numbers; otherwise the design would be
  // picked for another window than the one shown. applyDesignSizeChange() is given no size, so it
  // has to come after both.
  director->setFrameSize(static_cast<float>(f.width), static_cast<float>(f.height));
  DesignManager::useDesign(
      DesignManager::getDesignForFrame(static_cast<float>(f.width), static_cast<float>(f.height)));
  director->applyDesignSizeChange();
}

// One screen state to look at: builds it on the director, returns the node to read and whether
// the board's squares take touches in it.
struct Shown {
  // A plain pointer that Shown does not own. The pop-up finders capture the same scene, so neither
  // may be used once the director has been reset.
  scene::Scene* screen = nullptr;
  // When true, the first test also demands that exactly 64 board squares are among the touchable
  // nodes.
  bool squares = false;
  // Names handed on to expectPlayableLayout(), such as "day1" for the grid; empty where a case
  // names nothing in particular.
  std::vector<std::string> required;
  // The pop-up on show, found anew each time (a new shape builds it anew); none: the screen.
  std::function<scene::Node*()> popup = nullptr;
  scene::Node* root() const { return popup ? popup() : screen; }
};
// The name goes into the failure trace, since one test covers the whole table and its own name
// tells just the frame. The opener gets the harness as an argument and captures nothing, so one
// table can serve every test.
struct ScreenCase {
  const char* name;
  std::function<Shown(ScreensHarness&)> open;
};

// Starts the game of the given day and runs it for 0.2 before handing it back, so the board cases
// that open a pop-up do so on a scene that has already been running.
GameScene* startGame(ScreensHarness& h, int day) {
  GameScene* game = h.start(GameScene::createWithDay(day));
  h.run(0.2f);
  return game;
}

// Built on the first call and kept for the life of the program; later calls return the same table.
// Cases run in the order listed, on one harness object per test. A new screen or pop-up is covered
// by both tests at every frame once it has an entry here.
const std::vector<ScreenCase>& screenCases() {
  static const std::vector<ScreenCase> cases = {
      {"menu",
       [](ScreensHarness& h) {
         // The last empty braces leave popup unset, so root() falls back to the screen itself.
         return Shown{h.start(MenuScene::create()), false, {}, {}};
       }},
      {"menu new puzzles",
       [](ScreensHarness& h) {
         MenuScene* menu = h.start(MenuScene::create());
         menu->getButtonsLayer()->showNewPuzzlesAvailable();
         return Shown{
             menu, false, {}, [menu] {
               // The finder asks the layer again on each call instead of keeping the pointer it
               // got at opening, so after a turn it yields the pop-up that is current then, or
               // null if there is none.
               return static_cast<scene::Node*>(menu->getButtonsLayer()->getNewPuzzlesPopup());
             }};
       }},
      {"menu rate",
       [](ScreensHarness& h) {
         MenuScene* menu = h.start(MenuScene::create());
         menu->getButtonsLayer()->showRateThisApp();
         return Shown{menu, false, {}, [menu] {
                        // This getter also serves the "menu unavailable" case below; which pop-up
                        // it returns depends on the show call made just before.
                        return static_cast<scene::Node*>(
                            menu->getButtonsLayer()->getRateOrUnavailablePopup());
                      }};
       }},
      {"menu unavailable",
       [](ScreensHarness& h) {
         MenuScene* menu = h.start(MenuScene::create());
         menu->getButtonsLayer()->showUnavailableNextPuzzle();
         return Shown{menu, false, {}, [menu] {
                        return static_cast<scene::Node*>(
                            menu->getButtonsLayer()->getRateOrUnavailablePopup());
                      }};
       }},
      {"menu connection",
       [](ScreensHarness& h) {
         MenuScene* menu = h.start(MenuScene::create());
         menu->getButtonsLayer()->showConnectionInfo(LanguageManager::Translate("STRING_IC_FAILD"));
         return Shown{
             menu, false, {}, [menu] {
               return static_cast<scene::Node*>(menu->getButtonsLayer()->getConnectionPopup());
             }};
       }},
      {"grid",
       [](ScreensHarness& h) {
         return Shown{h.start(NewLevelSelectScene::create()), false, {"day1"}, {}};
       }},
      {"grid unlock",
       [](ScreensHarness& h) {
         NewLevelSelectScene* grid = h.start(NewLevelSelectScene::create());
         grid->getLayer()->createUnlockPopup(&h.puzzle(9));
         // Unlock and reset share one getter on this layer, so each case opens a grid of its own
         // and raises a single pop-up on it.
         return Shown{grid, false, {}, [grid] {
                        return static_cast<scene::Node*>(grid->getLayer()->getUnlockOrResetPopup());
                      }};
       }},
      {"grid reset",
       [](ScreensHarness& h) {
         NewLevelSelectScene* grid = h.start(NewLevelSelectScene::create());
         grid->getLayer()->createResetPopup(&h.puzzle(1));
         return Shown{grid, false, {}, [grid] {
                        return static_cast<scene::Node*>(grid->getLayer()->getUnlockOrResetPopup());
                      }};
       }},
      {"grid no coins",
       [](ScreensHarness& h) {
         NewLevelSelectScene* grid = h.start(NewLevelSelectScene::create());
         grid->getLayer()->notEnoughCoins();
         return Shown{
             grid, false, {}, [grid] {
               return static_cast<scene::Node*>(grid->getLayer()->getNotEnoughCoinsPopup());
             }};
       }},
      {"list",
       [](ScreensHarness& h) {
         return Shown{h.start(LevelSelectScene::create()), false, {}, {}};
       }},
      {"list unlock",
       [](ScreensHarness& h) {
         LevelSelectScene* list = h.start(LevelSelectScene::create());
         // Unlike the grid, this layer takes a number here and not a pointer to a puzzle.
         list->getLayer()->createUnlockPopup(0);
         return Shown{list, false, {}, [list] {
                        return static_cast<scene::Node*>(list->getLayer()->getUnlockPopup());
                      }};
       }},
      {"highscores",
       [](ScreensHarness& h) {
         return Shown{h.start(HighscoreScene::create()), false, {}, {}};
       }},
      {"achievements",
       [](ScreensHarness& h) {
         HighscoreScene* scores = h.start(HighscoreScene::create());
         // Calls the button's handler directly, with no sender, instead of simulating a touch. The
         // run that follows gives the switched page time before the test reads it, and the test
         // adds a further 0.05 of its own.
         scores->getLayer()->rightRadioBtnCallback(nullptr);
         h.run(0.1f);
         return Shown{scores, false, {}, {}};
       }},
      {"settings",
       [](ScreensHarness& h) {
         return Shown{h.start(SettingsScene::create()), false, {}, {}};
       }},
      {"settings reset",
       [](ScreensHarness& h) {
         SettingsScene* settings = h.start(SettingsScene::create());
         settings->getLayer()->showResetPopup();
         return Shown{settings, false, {}, [settings] {
                        return static_cast<scene::Node*>(settings->getLayer()->getPopup());
                      }};
       }},
      {"settings in progress",
       [](ScreensHarness& h) {
         SettingsScene* settings = h.start(SettingsScene::create());
         settings->getLayer()->showGameInProgress(&h.puzzle(1));
         return Shown{settings, false, {}, [settings] {
                        return static_cast<scene::Node*>(settings->getLayer()->getPopup());
                      }};
       }},
      {"info",
       [](ScreensHarness& h) {
         return Shown{h.start(InfoScene::create()), false, {}, {}};
       }},
      {"about",
       [](ScreensHarness& h) {
         InfoScene* info = h.start(InfoScene::create());
         info->getLayer()->rightRadioBtnCallback(nullptr);
         h.run(0.1f);
         return Shown{info, false, {}, {}};
       }},
      {"library",
       [](ScreensHarness& h) {
         return Shown{h.start(LibraryListLayer::scene()), false, {}, {}};
       }},
      {"library problem",
       [](ScreensHarness& h) {
         const std::vector<LibraryProblem>& classics = ProblemLibrary::shared().classics();
         EXPECT_FALSE(classics.empty());
         // With no classics there is no id to open, and front() on an empty vector would be
         // undefined. The null screen then makes root() null, so the test stops at its "not
         // opened" check.
         return Shown{classics.empty()
                          ? static_cast<scene::Scene*>(nullptr)
                          : h.start(LibraryPlayLayer::scene(std::string(classics.front().id))),
                      false,
                      {},
                      {}};
       }},
      {"solution",
       [](ScreensHarness& h) {
         return Shown{h.start(SolutionLayer::sceneOfDay(1)), false, {}, {}};
       }},
      {"board",
       [](ScreensHarness& h) {
         // The one case that expects the squares to be touchable. The board cases below pass false
         // because they read the pop-up on top and not the board.
         return Shown{startGame(h, 1), true, {"header_menu"}, {}};
       }},
      {"board rules",
       [](ScreensHarness& h) {
         GameScene* game = startGame(h, 1);
         game->getBoardLayer()->showBasicRulez();
         // The board layer has a single getter for whatever pop-up is open, so all the board
         // pop-up cases below use this same finder and differ just in the show call.
         return Shown{game, false, {}, [game] {
                        return static_cast<scene::Node*>(game->getBoardLayer()->getOpenPopup());
                      }};
       }},
      {"board promotion",
       [](ScreensHarness& h) {
         GameScene* game = startGame(h, 1);
         game->getBoardLayer()->showPromotionlayer();
         return Shown{game, false, {}, [game] {
                        return static_cast<scene::Node*>(game->getBoardLayer()->getOpenPopup());
                      }};
       }},
      {"board success",
       [](ScreensHarness& h) {
         GameScene* game = startGame(h, 1);
         game->getBoardLayer()->showSuccesslayer();
         return Shown{game, false, {}, [game] {
                        return static_cast<scene::Node*>(game->getBoardLayer()->getOpenPopup());
                      }};
       }},
      {"board failed",
       [](ScreensHarness& h) {
         GameScene* game = startGame(h, 1);
         game->getBoardLayer()->showFailedlayer();
         return Shown{game, false, {}, [game] {
                        return static_cast<scene::Node*>(game->getBoardLayer()->getOpenPopup());
                      }};
       }},
      {"board unavailable",
       [](ScreensHarness& h) {
         GameScene* game = startGame(h, 1);
         game->getBoardLayer()->showUnavailableNextPuzzle();
         return Shown{game, false, {}, [game] {
                        return static_cast<scene::Node*>(game->getBoardLayer()->getOpenPopup());
                      }};
       }},
      {"board achievement",
       [](ScreensHarness& h) {
         GameScene* game = startGame(h, 1);
         game->getBoardLayer()->showAchievement();
         return Shown{game, false, {}, [game] {
                        return static_cast<scene::Node*>(game->getBoardLayer()->getOpenPopup());
                      }};
       }},
  };
  return cases;
}

// The harness supplies the GoogleTest fixture and WithParamInterface supplies GetParam(); TEST_P
// needs both in one class.
class FrameTable : public ScreensHarness, public ::testing::WithParamInterface<Frame> {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the key and the frame set here are what the first case meets.
    ScreensHarness::SetUp();
    keys::ShowRulez.set(false);
    applyFrame(GetParam());
  }
};

TEST_P(FrameTable, EveryScreenKeepsWhatItOffersInsideTheFrameAndApart) {
  for (const ScreenCase& screen : screenCases()) {
    SCOPED_TRACE(std::string(screen.name) + " at " + frameName(GetParam()));
    const Shown shown = screen.open(*this);
    // Null means that the screen was not made or that its pop-up is not there. ASSERT leaves the
    // test at once, so the remaining cases are not tried at this frame; the EXPECT checks further
    // down let the loop go on.
    ASSERT_NE(shown.root(), nullptr) << "not opened";
    run(0.05f);
    if (shown.popup) {
      // A pop-up is all the player can touch while it is shown; the whole of it must show.
      const scene::Rect box = shown.root()->getBoundingBoxInWorld();
      const scene::Rect frame = scene::Director::getInstance()->getVisibleRect();
      // Half a unit of slack on each side absorbs rounding. With the right edge of the visible
      // rectangle at 1000, a box ending at 1000.4 passes and one ending at 1000.6 fails.
      EXPECT_TRUE(
          box.getMinX() >= frame.getMinX() - 0.5f && box.getMaxX() <= frame.getMaxX() + 0.5f &&
          box.getMinY() >= frame.getMinY() - 0.5f && box.getMaxY() <= frame.getMaxY() + 0.5f)
          << "the pop-up leaves the frame";
    }
    const std::vector<Touchable> found =
        expectPlayableLayout(shown.root(), shown.squares, shown.required);
    // An empty list would have nothing outside the frame and nothing overlapping, so a screen that
    // offers no touchable node has to be caught separately.
    EXPECT_FALSE(found.empty()) << "nothing to touch";
    if (shown.squares) {
      // The board screen has other touchable nodes too, such as its header menu, so the squares
      // are picked out by type; 8 by 8 gives 64.
      const auto squares = std::count_if(found.begin(), found.end(), [](const Touchable& t) {
        return dynamic_cast<const FieldInBoard*>(t.node) != nullptr;
      });
      EXPECT_EQ(squares, 64);
    }
    // Reset first, then empty the queue, so that work still queued when the screen closes is not
    // left for the next case.
    scene::Director::getInstance()->reset();
    scene::drainGameThreadQueue();
    applyFrame(GetParam());  // the reset puts the picture density back to 1
  }
}

// The same screens opened in the other shape, then the window turns to this frame while they
// are shown: what is on show is laid out again in place.
TEST_P(FrameTable, EveryScreenTurnedToThisFrameWhileShownIsLaidOutAgain) {
  const Frame& target = GetParam();
  // Picks the opposite shape: a 1920x1080 target opens at 768x1024, and a 360x640 target opens at
  // 1280x720. A square target would count as not wide and open at 1280x720.
  const Frame opened = target.width > target.height ? Frame{768, 1024} : Frame{1280, 720};
  for (const ScreenCase& screen : screenCases()) {
    SCOPED_TRACE(std::string(screen.name) + " turned from " + frameName(opened) + " to " +
                 frameName(target));
    applyFrame(opened);
    const Shown shown = screen.open(*this);
    ASSERT_NE(shown.root(), nullptr) << "not opened";
    run(0.05f);
    scene::Director* director = scene::Director::getInstance();
    // From here on just the window size and the design resolution change. applyFrame() is not
    // used, because it would also repeat the launch step useDesign(); the screen on show has to
    // adapt by itself.
    director->setFrameSize(static_cast<float>(target.width), static_cast<float>(target.height));
    const Design design = DesignManager::getDesignForFrame(static_cast<float>(target.width),
                                                           static_cast<float>(target.height));
    director->setDesignResolutionSize(design.designSize.width, design.designSize.height,
                                      design.policy);
    run(0.05f);
    // Compares the pointers: rebuilding the screen as a new scene would fail here even if it
    // looked the same.
    EXPECT_EQ(director->getRunningScene(), shown.screen) << "a new screen was built instead";
    // Looked up again after the turn, since the node read before it may have been replaced. Where
    // there is no pop-up this is the screen pointer already checked above, so the null check below
    // matters for pop-ups.
    scene::Node* root = shown.root();
    ASSERT_NE(root, nullptr) << "the pop-up was lost";
    expectPlayableLayout(root, shown.squares, shown.required);
    director->reset();
    scene::drainGameThreadQueue();
  }
  // Inside the loop no frame is restored after the reset, because each round begins with
  // applyFrame(opened). This call leaves the director at the test's own frame once the last case
  // is done.
  applyFrame(target);
}

// Runs both tests once per entry of kFrames, with names ending in the size, such as /768x1024.
// GoogleTest requires these names to be unique, so the same size must not be listed twice.
INSTANTIATE_TEST_SUITE_P(Frames, FrameTable, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<Frame>& f) {
                           return frameName(f.param);
                         });

}  // namespace
}  // namespace tarnwick::testing
