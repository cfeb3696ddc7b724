// MenuTest.cpp: the main menu: first start, the continue-playing rule, the pop-ups, the calendar
// catch-up, the network check, the buttons and the back key.
#include <cstdlib>
#include <ctime>
#include <functional>

#include "platform/SettingsStore.h"
#include "scene/Label.h"
#include "scene/NotificationCenter.h"
#include "screens/HighscoreScene.h"
#include "screens/InfoScene.h"
#include "screens/LevelSelectScene.h"
#include "screens/MenuScene.h"
#include "screens/NewLevelSelectScene.h"
#include "screens/SettingsScene.h"
#include "tests/screens/ScreensHarness.h"

namespace tarnwick {
namespace {

// In seconds, 86400. The catch-up tests add a few seconds to a whole number of days so that the
// clock stands clearly past the day boundary.
constexpr std::time_t kDay = 24 * 3600;

// The helpers and SetUp/TearDown are public because the case tables hold lambdas that take a Menu&
// and call them from outside the class, and because some tests rebuild the fixture between cases.
class Menu : public testing::ScreensHarness {
 public:
  void SetUp() override {
    ScreensHarness::SetUp();
    // A closed loopback port: sync is on, and nothing here gets as far as sending.
    configureServer(true);
  }
  void TearDown() override {
    ::unsetenv("TARNWICK_INVENTORY_URL");
    // The environment belongs to the whole process, so the address is removed here; otherwise it
    // would leak into whatever test runs next.
    ScreensHarness::TearDown();
  }
  // The last argument of setenv makes it overwrite, so a test can call this after SetUp to replace
  // the address put in there. It has to do so before the step under test.
  static void configureServer(bool on) {
    ::setenv("TARNWICK_INVENTORY_URL", on ? "http://127.0.0.1:1" : "", 1);
  }
  // start() runs 0.1 s of frames before returning, so the menu's entry checks are done and any
  // pop-up they raise can be tested at once.
  MenuScene* openMenu() { return start(MenuScene::create()); }
  // Looks the menu up afresh on each call, so it follows a replaced scene. It is null when another
  // screen or a transition is running.
  MenuButtonsLayer* layer() {
    MenuScene* menu = running<MenuScene>();
    return menu != nullptr ? menu->getButtonsLayer() : nullptr;
  }
  // Sends a real touch to the middle of the item instead of calling its handler, so disabled items
  // and covering pop-ups have their effect. The menu must be running, because layer() is used
  // unchecked.
  void tapItem(int tag) { tap(layer()->getItem(tag)); }
  // Plays a record as the board layer would leave it: started in `arcade` mode.
  void startAttempt(int day, bool arcade) {
    if (arcade) {
      puzzle(day).setArcadeMode();
    } else {
      puzzle(day).setPuzzleMode();
    }
    puzzle(day).setInProgress();
  }
  // Gives "" both when no node has the name and when the node is not a label, so a missing message
  // shows up as a failed comparison instead of a crash.
  std::string labelText(const scene::Node* popup, const std::string& name) {
    const auto* label = dynamic_cast<const scene::Label*>(findByName(popup, name));
    return label != nullptr ? label->getString() : "";
  }
};

// The fixture leaves days 1 to 5 open and nothing played, so the first open puzzle is day 1.
TEST_F(Menu, FirstStartSeedsPuzzleModeAndPlayOpensTheFirstOpenPuzzle) {
  ASSERT_FALSE(store().contains("Mode"));
  openMenu();
  EXPECT_EQ(store().getString("Mode", ""), "Puzzle");
  EXPECT_TRUE(layer()->isPuzzleMode());
  EXPECT_FALSE(layer()->getItem(MenuButtonsLayer::kModeSwitchTag)->isVisible());

  tapItem(MenuButtonsLayer::kPlayTag);
  // A transition in progress would itself be the running scene; 0.4 s lets it finish so that
  // "game1", the scene made by the recording navigator, can be seen.
  run(0.4f);
  EXPECT_EQ(openedDays, (std::vector<int>{1}));
  ASSERT_NE(scene::Director::getInstance()->getRunningScene(), nullptr);
  EXPECT_EQ(scene::Director::getInstance()->getRunningScene()->getName(), "game1");
}

TEST_F(Menu, UnknownModeTextIsStoredAsArcade) {
  store().setString("Mode", "Blitz");
  openMenu();
  EXPECT_EQ(store().getString("Mode", ""), "Arcade");
  EXPECT_FALSE(layer()->isPuzzleMode());
}

// The continue-playing rule, one case per row: the stored mode and last-played keys, the state
// of the records, and the day Play opens (0: the unavailable-next-puzzle pop-up instead).
struct ContinueCase {
  const char* name;
  const char* mode;
  // Rows in Puzzle or Arcade mode give -1 to the key of the other mode, so only the key of the
  // stored mode can supply a candidate.
  int lastPuzzle;
  int lastArcade;
  // Runs on a freshly built fixture, before the last-played keys are set and the menu is opened.
  std::function<void(Menu&)> prepare;
  int expected;
};

TEST_F(Menu, ContinuePlayingRule) {
  const ContinueCase cases[] = {
      {"last puzzle-mode day unsolved, even with the other mode flag", "Puzzle", 3, -1,
       [](Menu& t) { t.startAttempt(3, true); }, 3},
      {"last day solved: first open puzzle not in progress", "Puzzle", 2, -1,
       [](Menu& t) {
         // Day 2 is solved, so it is not resumed. The search then passes day 1, in progress in the
         // other mode, and day 2, and stops at 3.
         t.puzzle(2).setSolved();
         t.startAttempt(1, true);
       },
       3},
      {"in progress in the current mode counts", "Arcade", -1, 2,
       [](Menu& t) {
         // The records are the same as in the row before, but the stored mode is now Arcade. Day 1
         // is in progress in that very mode, so it is accepted and the answer is 1 instead of 3.
         t.puzzle(2).setSolved();
         t.startAttempt(1, true);
       },
       1},
      {"a day of 0 counts as none", "Puzzle", 0, -1, [](Menu&) {}, 1},
      {"a day without a record counts as none", "Puzzle", 999, -1, [](Menu&) {}, 1},
      {"other mode text: no candidate, puzzle mode", "Blitz", 4, 4,
       [](Menu& t) { t.startAttempt(1, false); }, 1},
      {"a locked last-played day is never opened for free", "Puzzle", 9, -1, [](Menu&) {}, 1},
      {"every open puzzle in progress in the other mode", "Puzzle", 2, -1,
       [](Menu& t) {
         t.puzzle(2).setSolved();
         // With day 2 solved and 1, 3, 4 and 5 taken by the other mode, none of the five open days
         // is left.
         for (int day : {1, 3, 4, 5}) t.startAttempt(day, true);
       },
       0},
  };
  for (const ContinueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp once and will call TearDown at the end, so each row
    // tears down first to keep the calls paired. This also empties openedDays and reloads the
    // records.
    TearDown();
    SetUp();
    c.prepare(*this);
    keys::LastPlayedPuzzle.set(c.lastPuzzle);
    keys::LastPlayedArcade.set(c.lastArcade);
    // The menu seeds "Mode" (unknown text becomes "Arcade"); the rule reads what is stored when
    // Play is pressed, so the odd text is put back after the menu is up.
    openMenu();
    store().setString("Mode", c.mode);
    tapItem(MenuButtonsLayer::kPlayTag);
    // Play stays on the menu in this case, so layer() must still be found, with its Play button
    // held disabled by the pop-up.
    if (c.expected == 0) {
      EXPECT_TRUE(openedDays.empty());
      ASSERT_NE(layer(), nullptr);
      EXPECT_NE(layer()->getRateOrUnavailablePopup(), nullptr);
      EXPECT_FALSE(layer()->getItem(MenuButtonsLayer::kPlayTag)->isEnabled());
    } else {
      // The navigator records the day at the moment its scene is asked for, so there is no need to
      // wait for the transition.
      EXPECT_EQ(openedDays, (std::vector<int>{c.expected}));
    }
  }
}

TEST_F(Menu, UnavailablePopupLeadsToTheLockedTabOfTheList) {
  // The same state as the last row of ContinuePlayingRule: no day can be continued or started.
  keys::LastPlayedPuzzle.set(2);
  puzzle(2).setSolved();
  for (int day : {1, 3, 4, 5}) startAttempt(day, true);
  openMenu();
  tapItem(MenuButtonsLayer::kPlayTag);
  scene::Sprite* popup = layer()->getRateOrUnavailablePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(labelText(popup, "message")
                .find(LanguageManager::Translate("STRING_UNAVIALABLE_NEXT_LEVEL1")),
            std::string::npos);

  // Cancel closes it and gives the buttons back.
  const scene::Node* buttons = popup->getChildren().back();
  // The last child of the pop-up holds its buttons: index 0 goes on to the list, index 1 cancels.
  // The count is checked before indexing.
  ASSERT_GE(buttons->getChildrenCount(), 2u);
  tap(buttons->getChildren()[1]);
  EXPECT_FALSE(layer()->isPopupShow());
  EXPECT_TRUE(layer()->getItem(MenuButtonsLayer::kPlayTag)->isEnabled());

  tapItem(MenuButtonsLayer::kPlayTag);
  // The first pop-up was closed, so its pointer must not be used again; the second press raises
  // another one.
  popup = layer()->getRateOrUnavailablePopup();
  ASSERT_NE(popup, nullptr);
  tap(popup->getChildren().back()->getChildren()[0]);
  run(0.5f);
  LevelSelectScene* list = running<LevelSelectScene>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(manager().getSceneBefore(), "MainMenu");
  EXPECT_EQ(list->getLayer()->getTab(), LevelSelectLayer::kLockedTab);
}

TEST_F(Menu, RatePromptAtThirtyStartsOnceAndNeverAfterRating) {
  keys::GameStartCount.set(31);
  openMenu();
  EXPECT_EQ(layer()->getRateOrUnavailablePopup(), nullptr) << "31 is not a prompt count";

  // A second start is played on a rebuilt fixture, so nothing from the first one can influence the
  // prompt.
  TearDown();
  SetUp();
  keys::GameStartCount.set(30);
  openMenu();
  scene::Sprite* popup = layer()->getRateOrUnavailablePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(manager().isRateGame()) << "once per run";
  tap(popup->getChildren().back()->getChildren()[0]);  // "STRING_RATENOW"
  EXPECT_TRUE(keys::Rated.get());
  EXPECT_EQ(host.pages, (std::vector<int>{platform::hostcode::ratePage}));
  EXPECT_FALSE(layer()->isPopupShow());

  // A new run at a prompt count: rated players are not asked again.
  manager().setIsRateGame(true);
  // The once-per-run flag was just switched back on and 50 is a prompt count, so the stored Rated
  // value is what must hold the prompt back.
  keys::GameStartCount.set(50);
  scene::Director::getInstance()->replaceScene(MenuScene::create());
  run(0.1f);
  EXPECT_EQ(layer()->getRateOrUnavailablePopup(), nullptr);
}

TEST_F(Menu, RatePromptLaterKeepsRatedFalse) {
  keys::GameStartCount.set(60);
  openMenu();
  scene::Sprite* popup = layer()->getRateOrUnavailablePopup();
  ASSERT_NE(popup, nullptr);
  tap(popup->getChildren().back()->getChildren()[1]);  // "STRING_RATELATER"
  EXPECT_FALSE(keys::Rated.get());
  EXPECT_TRUE(host.pages.empty());
  EXPECT_FALSE(layer()->isPopupShow());
}

// One day has passed since the origin and none is saved yet, so one puzzle opens: day 6, the first
// after the five that start open.
TEST_F(Menu, CatchUpOpensOnePuzzlePerDayAndAnnouncesIt) {
  manager().setFirstStartTime();
  clock.advance(kDay + 60);
  openMenu();
  EXPECT_TRUE(puzzle(6).isOpened());
  EXPECT_TRUE(puzzle(7).isLocked());
  EXPECT_EQ(keys::DaysElapsedSaved.get(), 1);
  scene::Sprite* popup = layer()->getNewPuzzlesPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(findByName(popup, "newPuzzles")->isVisible());
  EXPECT_FALSE(layer()->getItem(MenuButtonsLayer::kPuzzlesTag)->isEnabled());
  tap(popup->getChildren().back()->getChildren()[0]);
  EXPECT_FALSE(layer()->isPopupShow());
  EXPECT_TRUE(layer()->getItem(MenuButtonsLayer::kPuzzlesTag)->isEnabled());

  // The same day again: nothing more opens and nothing is announced.
  scene::Director::getInstance()->replaceScene(MenuScene::create());
  // The clock has not moved and the saved count is already 1, so the second menu finds no new day
  // to hand out.
  run(0.1f);
  EXPECT_TRUE(puzzle(7).isLocked());
  EXPECT_EQ(layer()->getNewPuzzlesPopup(), nullptr);
}

TEST_F(Menu, CatchUpNeverOpensMoreThanAreLocked) {
  for (int day = 6; day <= Puzzle::kDays; ++day) {
    // Leaves exactly days 7 and 8 locked. The null check comes first because puzzle() reports a
    // failure for a day without a record.
    if (day != 7 && day != 8 && manager().getPuzzle(day) != nullptr) puzzle(day).setOpened();
  }
  manager().setFirstStartTime();
  clock.advance(3 * kDay + 60);
  openMenu();
  EXPECT_TRUE(puzzle(7).isOpened());
  EXPECT_TRUE(puzzle(8).isOpened());
  EXPECT_EQ(manager().getPuzzlesLockedCount(), 0);
  // The saved value is the number of days elapsed, 3, and not the number of puzzles opened, 2.
  EXPECT_EQ(keys::DaysElapsedSaved.get(), 3);
  scene::Sprite* popup = layer()->getNewPuzzlesPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(findByName(popup, "newPuzzles")->isVisible()) << "nothing is locked any more";
}

TEST_F(Menu, RatePromptWinsOverTheNewPuzzlesPopup) {
  keys::GameStartCount.set(50);
  manager().setFirstStartTime();
  clock.advance(kDay + 1);
  openMenu();
  EXPECT_NE(layer()->getRateOrUnavailablePopup(), nullptr);
  // Null here means not on screen; the request itself is queued, as the next test shows.
  EXPECT_EQ(layer()->getNewPuzzlesPopup(), nullptr) << "one pop-up at a time";
  EXPECT_TRUE(puzzle(6).isOpened()) << "the puzzles open anyway";
  EXPECT_EQ(keys::DaysElapsedSaved.get(), 1);
}

// Rate prompt, new puzzles and the offline message all asked for at entry: each waits for the
// one before it to close, in the order asked, and none is dropped.
TEST_F(Menu, PopUpsWaitTheirTurnAndShowOneAfterAnother) {
  keys::GameStartCount.set(50);
  manager().setFirstStartTime();
  clock.advance(kDay + 1);
  host.network = 0;
  openMenu();
  const struct {
    const char* shown;
    const char* closeWith;
  } turns[] = {{"rate", "STRING_RATELATER"},
               {"new puzzles", "STRING_OK_BTN_LABEL"},
               {"no connection", "STRING_OK_BTN_LABEL"}};
  // Each getter is asked right after the previous pop-up was closed, so a wrong order or a dropped
  // request fails at that turn.
  for (const auto& turn : turns) {
    SCOPED_TRACE(turn.shown);
    scene::Sprite* popup = nullptr;
    const std::string name = turn.shown;
    if (name == "rate") popup = layer()->getRateOrUnavailablePopup();
    if (name == "new puzzles") popup = layer()->getNewPuzzlesPopup();
    if (name == "no connection") popup = layer()->getConnectionPopup();
    ASSERT_NE(popup, nullptr);
    const scene::Node* button = findByName(popup, turn.closeWith);
    ASSERT_NE(button, nullptr);
    tap(button);
  }
  EXPECT_FALSE(layer()->isPopupShow());
  // Checked as well as isPopupShow(), since an entry could be stuck in the queue with nothing on
  // screen.
  EXPECT_EQ(layer()->waitingPopupCount(), 0u);
}

// setFirstStartTime() is not called here, so there is no day to count from. Even five days on the
// clock open nothing, and the count is not written at all.
TEST_F(Menu, NoOriginNoCatchUp) {
  clock.advance(5 * kDay);
  openMenu();
  EXPECT_TRUE(puzzle(6).isLocked());
  EXPECT_FALSE(store().contains("daysElapsedSaved"));
}

TEST_F(Menu, NetworkCheckAtEntry) {
  host.network = 0;
  openMenu();
  scene::Sprite* popup = layer()->getConnectionPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(labelText(popup, "message"), LanguageManager::Translate("STRING_IC_FAILD"));
  // Offline the one-time flag must stay unset; the second half shows that an online entry sets it.
  EXPECT_FALSE(keys::OneTimeAskAboutAccount.get());

  TearDown();
  SetUp();
  host.network = 1;
  openMenu();
  EXPECT_EQ(layer()->getConnectionPopup(), nullptr);
  EXPECT_TRUE(keys::OneTimeAskAboutAccount.get()) << "online without an identity";
}

// Menu pop-ups dim the screen behind them and keep its touches: the items below stay still.
TEST_F(Menu, PopUpsDimTheScreenAndHoldItsTouches) {
  openMenu();
  layer()->showNewPuzzlesAvailable();
  scene::Sprite* popup = layer()->getNewPuzzlesPopup();
  ASSERT_NE(popup, nullptr);
  const scene::Node* dim = findByName(popup, "dim");
  ASSERT_NE(dim, nullptr);
  const scene::Rect covered = dim->getBoundingBoxInWorld();
  // The dimming node has to span the full design height, 0 to 1024, with half a unit of tolerance.
  EXPECT_LE(covered.getMinY(), 0.5f);
  EXPECT_GE(covered.getMaxY(), 1023.5f);
  // The menu disables its buttons under a pop-up, which alone would swallow the tap. Enabling this
  // one leaves the shield as the thing being tested.
  layer()->getItem(MenuButtonsLayer::kSettingsTag)->setEnabled(true);  // even an enabled item
  tap(layer()->getItem(MenuButtonsLayer::kSettingsTag));
  run(0.4f);
  EXPECT_NE(running<MenuScene>(), nullptr) << "the tap went to the shield";
}

TEST_F(Menu, StatusBarFollowsTheStoredSwitch) {
  keys::StatusBar.set(false);
  openMenu();
  // Comparing the whole list also proves that the request was made once.
  EXPECT_EQ(host.statusBar, (std::vector<int>{platform::hostcode::hideStatusBar}));
}

TEST_F(Menu, ButtonsLeadToTheirScreens) {
  struct Case {
    int tag;
    std::function<bool(Menu&)> arrived;
  };
  const Case cases[] = {
      {MenuButtonsLayer::kSettingsTag,
       [](Menu& t) { return t.running<SettingsScene>() != nullptr; }},
      {MenuButtonsLayer::kPuzzlesTag,
       [](Menu& t) { return t.running<NewLevelSelectScene>() != nullptr; }},
      {MenuButtonsLayer::kHighscoresTag,
       [](Menu& t) { return t.running<HighscoreScene>() != nullptr; }},
  };
  host.network = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Drops the scenes of the previous case, so each button starts from a newly opened menu.
    scene::Director::getInstance()->reset();
    openMenu();
    tapItem(c.tag);
    run(0.4f);
    EXPECT_TRUE(c.arrived(*this));
    // Every screen's back key returns to a new main menu.
    back();
    run(0.5f);
    EXPECT_NE(running<MenuScene>(), nullptr);
  }
}

TEST_F(Menu, PageButtonsAskTheHost) {
  host.network = 1;
  openMenu();
  tapItem(MenuButtonsLayer::kMoreGamesTag);
  tapItem(MenuButtonsLayer::kSocialTag);
  EXPECT_EQ(host.pages, (std::vector<int>{platform::hostcode::moreGamesPage}));
  EXPECT_EQ(host.social, (std::vector<int>{platform::hostcode::socialButton}));
}

TEST_F(Menu, InfoIsPushedAndPopsBackToTheSameMenu) {
  host.network = 1;
  MenuScene* menu = openMenu();
  tapItem(MenuButtonsLayer::kInfoTag);
  run(0.4f);
  ASSERT_NE(running<InfoScene>(), nullptr);
  EXPECT_EQ(scene::Director::getInstance()->getSceneCount(), 2u);

  // A day passes while the rules are read; leaving must not raise a pop-up on the menu.
  manager().setFirstStartTime();
  // Entering the menu offline raises the connection message, so this shows that returning from the
  // rules does not repeat that check.
  host.network = 0;
  back();
  run(0.4f);
  // Comparing pointers proves that the pushed screen uncovered the old menu; the screens in
  // ButtonsLeadToTheirScreens build a new one.
  EXPECT_EQ(running<MenuScene>(), menu);
  EXPECT_FALSE(menu->getButtonsLayer()->isPopupShow());
}

TEST_F(Menu, WalletButtonShowsTheConnectionMessage) {
  host.network = 1;
  openMenu();
  // The network goes down only after entry, so the message can come only from the wallet button.
  host.network = 0;
  tapItem(MenuButtonsLayer::kCoinsTag);
  scene::Sprite* popup = layer()->getConnectionPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(labelText(popup, "message"), LanguageManager::Translate("STRING_IC_FAILD"));
}

TEST_F(Menu, ChosenAccountRunsTheFirstConnection) {
  openMenu();
  ASSERT_FALSE(layer()->isPopupShow());
  // The host reports an account, but none was chosen ("NULL"): the player is told.
  scene::NotificationCenter::getInstance()->postNotification("email_setted");
  scene::Sprite* popup = layer()->getConnectionPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(labelText(popup, "message"), LanguageManager::Translate("STRING_ACCOUNT_FAILD"));
  EXPECT_FALSE(keys::IsIDsSetted.get());

  // Off the stage the menu no longer listens (a menu that died still registered would be a use
  // after free under the sanitizers); the report waits for the next menu instead.
  tap(popup->getChildren().back()->getChildren()[0]);
  scene::Director::getInstance()->replaceScene(scene::Scene::create());
  // Gives the old menu frames in which to leave the stage before the next report is posted.
  run(0.1f);
  scene::NotificationCenter::getInstance()->postNotification("email_setted");
  run(0.1f);
  openMenu();
  popup = layer()->getConnectionPopup();
  ASSERT_NE(popup, nullptr) << "the next menu runs the first connection";
  EXPECT_EQ(labelText(popup, "message"), LanguageManager::Translate("STRING_ACCOUNT_FAILD"));
  tap(popup->getChildren().back()->getChildren()[0]);
  EXPECT_FALSE(layer()->isPopupShow());
  scene::Director::getInstance()->replaceScene(MenuScene::create());
  run(0.5f);
  EXPECT_FALSE(layer()->isPopupShow()) << "the report is taken once";
}

// Offline and account messages are about the inventory server: without one configured the
// menu says nothing, at entry, from the wallet, or after an account report.
TEST_F(Menu, NetworkMessagesOnlyWithAnInventoryServer) {
  struct Case {
    const char* name;
    std::function<void(Menu&)> act;
  };
  const Case cases[] = {
      {"entry offline",
       [](Menu& t) {
         t.host.network = 0;
         t.openMenu();
       }},
      {"wallet offline",
       [](Menu& t) {
         t.openMenu();
         t.host.network = 0;
         t.tapItem(MenuButtonsLayer::kCoinsTag);
       }},
      {"account report without an account",
       [](Menu& t) {
         t.openMenu();
         scene::NotificationCenter::getInstance()->postNotification("email_setted");
       }},
  };
  for (const Case& c : cases) {
    for (bool server : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (server ? ", server" : ", no server"));
      TearDown();
      SetUp();
      // Must follow SetUp, which switches the server on.
      configureServer(server);
      c.act(*this);
      ASSERT_NE(layer(), nullptr);
      // The same action runs with and without a server. The run with one proves that the action
      // does raise the message, so silence in the other run means something.
      EXPECT_EQ(layer()->getConnectionPopup() != nullptr, server);
    }
  }
}

TEST_F(Menu, WalletShowsTheBalance) {
  keys::CoinsAtStart.set(37);
  openMenu();
  scene::Label* wallet = nullptr;
  // The balance is found by type, and the last label among the direct children wins; the "37"
  // check confirms that it is the right one.
  for (scene::Node* child : layer()->getChildren()) {
    if (auto* label = dynamic_cast<scene::Label*>(child)) wallet = label;
  }
  ASSERT_NE(wallet, nullptr);
  EXPECT_EQ(wallet->getString(), "37");
  keys::CoinsAtStart.set(47);
  // The key is changed behind the menu's back, so these frames give its own refresh time to pick
  // up the new value.
  run(0.6f);
  EXPECT_EQ(wallet->getString(), "47") << "refreshed while the menu is up";
}

TEST_F(Menu, BackKeyQuits) {
  host.network = 1;
  openMenu();
  back();
  run(0.05f);
  EXPECT_TRUE(scene::Director::getInstance()->isEnded());
}

}  // namespace
}  // namespace tarnwick
