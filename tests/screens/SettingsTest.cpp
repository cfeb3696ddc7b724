// SettingsTest.cpp: the settings screen: what opening stores, the switches, the language cycle,
// the mode-change check with its pop-up, the progress reset on its worker, leaving.
#include <chrono>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "scene/Label.h"
#include "screens/MenuScene.h"
#include "screens/SettingsScene.h"
#include "state/DesignManager.h"
#include "tests/screens/ScreensHarness.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

// Holds no screen pointer of its own: each helper goes through the running scene again, so a test
// sees the layer that is showing at that moment, even after a language press has rebuilt the
// screen.
class Settings : public testing::ScreensHarness {
 public:
  // Returns null when the scene did not start. Tests mostly drop the result and go through
  // settings() instead.
  SettingsLayer* openSettings() {
    SettingsScene* screen = start(SettingsScene::create());
    return screen != nullptr ? screen->getLayer() : nullptr;
  }
  // Null while some other scene is running. The tests use the result unchecked, so call this only
  // while the settings screen is up.
  SettingsLayer* settings() {
    SettingsScene* screen = running<SettingsScene>();
    return screen != nullptr ? screen->getLayer() : nullptr;
  }
  scene::ControlSwitch* control(int row) { return settings()->getSwitch(row); }
  // A pop-up button by its caption's key.
  void tapPopupButton(const char* key) {
    // A failed ASSERT returns from this helper alone; the calling test goes on with its next line.
    scene::Sprite* popup = settings()->getPopup();
    ASSERT_NE(popup, nullptr);
    const std::string text = LanguageManager::Translate(key);
    // Depth-first search that returns the parent of the matching "caption" label, so the tap goes
    // to the button and not to its text. It is a std::function because the lambda has to call
    // itself by name.
    std::function<const scene::Node*(const scene::Node*)> search =
        [&](const scene::Node* node) -> const scene::Node* {
      for (const scene::Node* child : node->getChildren()) {
        const auto* label = dynamic_cast<const scene::Label*>(child->getChildByName("caption"));
        if (label != nullptr && label->getString() == text) return child;
        if (const scene::Node* below = search(child)) return below;
      }
      return nullptr;
    };
    tap(search(popup));
  }
  // Sets up what makes a mode change ask first: the current mode is Puzzle, its last played day is
  // known, and that day's record is in progress in the same mode.
  void inProgressPuzzleModeDay(int day) {
    keys::ModeForMenus.set("Puzzle");
    keys::LastPlayedPuzzle.set(day);
    puzzle(day).setPuzzleMode();
    puzzle(day).setInProgress();
  }
};

TEST_F(Settings, OpeningStoresOnlyTheMissingPossibleMovesAndShowsTheStoredStates) {
  keys::ModeForMenus.set("Arcade");
  keys::PiecesStyle.set("3D");
  keys::StatusBar.set(false);
  // Guards the check after opening: were the key already there, finding it later would not show
  // that opening stored it.
  ASSERT_FALSE(store().contains("ShowPossibleMoves"));
  openSettings();
  EXPECT_TRUE(store().contains("ShowPossibleMoves"));
  EXPECT_TRUE(keys::ShowPossibleMoves.get());
  EXPECT_FALSE(store().contains("Lang")) << "the device language is shown, not stored";
  EXPECT_EQ(store().getString("Mode", ""), "Arcade") << "building the switches ran no handler";
  EXPECT_TRUE(host.statusBar.empty());

  // On means Puzzle for the mode row and 3D for the style row, so the stored pair Arcade and 3D
  // must show as off and on. The moves row is on from the value opening has just stored.
  EXPECT_FALSE(control(SettingsLayer::kModeRow)->isOn());
  EXPECT_TRUE(control(SettingsLayer::kStyleRow)->isOn());
  EXPECT_TRUE(control(SettingsLayer::kMovesRow)->isOn());
  EXPECT_FALSE(control(SettingsLayer::kStatusBarRow)->isOn());
  EXPECT_FALSE(control(SettingsLayer::kResetRow)->isOn());
}

TEST_F(Settings, SwitchesStoreAtOnce) {
  openSettings();
  tap(control(SettingsLayer::kStyleRow));
  EXPECT_EQ(keys::PiecesStyle.get(), "3D");
  // Opening stored true for the possible moves, so this first tap switches them off.
  tap(control(SettingsLayer::kMovesRow));
  EXPECT_FALSE(keys::ShowPossibleMoves.get());
  tap(control(SettingsLayer::kStatusBarRow));
  EXPECT_FALSE(keys::StatusBar.get());
  tap(control(SettingsLayer::kStatusBarRow));
  EXPECT_TRUE(keys::StatusBar.get());
  // The whole list is compared, so it also proves that opening the screen sent the host nothing:
  // one hide for the tap to off, then one show for the tap back.
  EXPECT_EQ(host.statusBar, (std::vector<int>{platform::hostcode::hideStatusBar,
                                              platform::hostcode::showStatusBar}));
  ASSERT_FALSE(keys::Sound.get());  // the harness plays without sound
  EXPECT_FALSE(control(SettingsLayer::kSoundRow)->isOn());
  tap(control(SettingsLayer::kSoundRow));
  EXPECT_TRUE(keys::Sound.get());
  // Starts the harness afresh inside one test. The pair must stay complete and in this order,
  // because the framework still runs its own TearDown at the end.
  TearDown();
  SetUp();
  // Has to be stored before the screen is built, as the switch takes its first position from the
  // store.
  keys::Sound.set(true);
  openSettings();
  EXPECT_TRUE(control(SettingsLayer::kSoundRow)->isOn()) << "the switch shows the stored choice";
  tap(control(SettingsLayer::kSoundRow));
  EXPECT_FALSE(keys::Sound.get());
}

TEST_F(Settings, ModeChangeWithoutAGameInProgressIsStoredAtOnce) {
  openSettings();
  // With nothing stored the switch starts on the Puzzle side, so the first tap gives Arcade and
  // the second goes back.
  tap(control(SettingsLayer::kModeRow));
  EXPECT_EQ(store().getString("Mode", ""), "Arcade");
  EXPECT_EQ(settings()->getPopup(), nullptr);
  tap(control(SettingsLayer::kModeRow));
  EXPECT_EQ(store().getString("Mode", ""), "Puzzle");
}

TEST_F(Settings, ModeChangePopupCancelRestoresTheSwitch) {
  inProgressPuzzleModeDay(3);
  openSettings();
  tap(control(SettingsLayer::kModeRow));
  ASSERT_NE(settings()->getPopup(), nullptr);
  // While the question is open the new mode is only pending: the store keeps the old one and the
  // back button is off, so the screen cannot be left by it without an answer.
  EXPECT_FALSE(settings()->getBackButton()->isEnabled());
  EXPECT_EQ(store().getString("Mode", ""), "Puzzle");

  tapPopupButton("STRING_CANCEL_BTN_LABEL");
  EXPECT_EQ(settings()->getPopup(), nullptr);
  EXPECT_TRUE(control(SettingsLayer::kModeRow)->isOn());
  EXPECT_EQ(store().getString("Mode", ""), "Puzzle");
  EXPECT_TRUE(puzzle(3).isInProgress());
  EXPECT_TRUE(settings()->getBackButton()->isEnabled());
}

TEST_F(Settings, ModeChangePopupOkChangesTheModeAndEndsTheInterruptedAttempt) {
  inProgressPuzzleModeDay(3);
  // A second attempt, in the mode being switched to. It tells ending the interrupted puzzle apart
  // from ending every attempt in progress.
  keys::LastPlayedArcade.set(4);
  puzzle(4).setArcadeMode();
  puzzle(4).setInProgress();
  openSettings();
  tap(control(SettingsLayer::kModeRow));
  tapPopupButton("STRING_OK_BTN_LABEL");
  EXPECT_EQ(settings()->getPopup(), nullptr);
  EXPECT_EQ(store().getString("Mode", ""), "Arcade");
  EXPECT_FALSE(puzzle(3).isInProgress()) << "the interrupted puzzle";
  EXPECT_TRUE(puzzle(4).isInProgress()) << "the other mode's puzzle keeps its attempt";
}

TEST_F(Settings, SolvedOrUnknownLastPlayedSkipsTheCheck) {
  inProgressPuzzleModeDay(3);
  // The day is still the last one played, but being solved it has no attempt to lose, so the tap
  // must store the mode without asking.
  puzzle(3).setSolved();
  openSettings();
  tap(control(SettingsLayer::kModeRow));
  EXPECT_EQ(settings()->getPopup(), nullptr);
  EXPECT_EQ(store().getString("Mode", ""), "Arcade");

  // The first tap left the mode at Arcade, so it is now that mode's last played day that counts.
  // 777 stands for a day the game does not know, which must not raise the pop-up either.
  keys::LastPlayedArcade.set(777);
  tap(control(SettingsLayer::kModeRow));
  EXPECT_EQ(settings()->getPopup(), nullptr);
  EXPECT_EQ(store().getString("Mode", ""), "Puzzle");
}

TEST_F(Settings, ElevenLanguagePressesReachEveryTranslationAndComeBack) {
  openSettings();
  // The index counts from 1, while kLanguageCycle is an ordinary array from 0; hence the index - 1
  // when the name is looked up below.
  EXPECT_EQ(settings()->getLanguageIndex(), 1);
  // The values stored in Lang, in the order of the presses. They are language numbers and not
  // places in the cycle: the first press stores 4 while the index becomes 2.
  const int expected[] = {4, 12, 2, 5, 3, 8, 1, 10, 7, 6, 0};
  std::set<std::string> reached = {"en"};
  for (int press = 0; press < 11; ++press) {
    SCOPED_TRACE(press);
    tap(settings()->getLanguageButton());
    EXPECT_EQ(keys::Lang.get(), expected[press]);
    // Presses 0 to 9 lead to indexes 2 to 11; press 10 wraps round to 1, where the number stored
    // is 0.
    const int index = press == 10 ? 1 : press + 2;
    EXPECT_EQ(settings()->getLanguageIndex(), index);
    EXPECT_EQ(settings()->getLanguageLabel()->getString(),
              SettingsLayer::shortLanguageName(
                  LanguageManager::Translate(SettingsLayer::kLanguageCycle[index - 1].nameKey)));
    reached.insert(LanguageManager::getCurrentLang());
  }
  EXPECT_EQ(reached, (std::set<std::string>{"en", "zh", "fr", "it", "de", "es", "rus", "kr", "jp",
                                            "pt", "pl"}));
  EXPECT_EQ(LanguageManager::getCurrentLang(), "en");
  EXPECT_EQ(settings()->getTitle()->getString(), LanguageManager::Translate("STRING_SETTINGS"));
}

// The button names the language the screen is shown in, chosen or the device's.
TEST_F(Settings, LanguageButtonNamesTheLanguageInUse) {
  // A stored language wins over the device's: device 6 with 7 stored shows Korean. A stored -1
  // counts as no choice, so device 6 gives Russian, and device number 9 falls back to English.
  struct Case {
    int device;
    int stored;  // -2: nothing stored
    const char* nameKey;
  };
  const Case cases[] = {
      {6, -2, "STRING_RUSSIAN"},  {0, 6, "STRING_RUSSIAN"}, {6, -1, "STRING_RUSSIAN"},
      {8, -2, "STRING_JAPANESE"}, {6, 7, "STRING_KOREAN"},  {9, -2, "STRING_ENGLISH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.device) + "/" + std::to_string(c.stored));
    // Each case needs a fresh harness, or a language stored by the case before would hide the
    // device's. The device language is then set before the screen is opened, since its texts are
    // made while it is built.
    TearDown();
    SetUp();
    LanguageManager::setDeviceLanguageForTesting(c.device);
    if (c.stored != -2) keys::Lang.set(c.stored);
    openSettings();
    EXPECT_EQ(settings()->getLanguageLabel()->getString(),
              SettingsLayer::shortLanguageName(LanguageManager::Translate(c.nameKey)));
    EXPECT_EQ(settings()->getTitle()->getString(), LanguageManager::Translate("STRING_SETTINGS"));
  }
}

// A landscape screen is low: the rows go into two columns instead of shrinking, so their text
// stays at the size portrait gives it, and every row stays on the screen and answers a tap.
TEST_F(Settings, LandscapeRowsKeepPortraitPrintAndStayOnScreen) {
  keys::Lang.set(6);  // Russian: long captions
  // Sets the frame and then the design that belongs to it. Call it before openSettings(), so that
  // the rows are laid out for the new size.
  auto useFrame = [](float width, float height) {
    scene::Director::getInstance()->setFrameSize(width, height);
    DesignManager::useDesign(DesignManager::getDesignForFrame(width, height));
  };
  useFrame(768, 1024);
  openSettings();
  // The sizes are copied as plain numbers because the portrait screen is replaced by the landscape
  // ones before they are compared.
  float portrait[SettingsLayer::kRows];
  for (int row = 0; row < SettingsLayer::kRows; ++row) {
    portrait[row] = settings()->getCaption(row)->getFontSize();
  }
  for (const auto& [width, height] :
       {std::pair{1024.0f, 768.0f}, std::pair{1280.0f, 720.0f}, std::pair{1920.0f, 1080.0f}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    useFrame(width, height);
    openSettings();
    const scene::Rect screen = ui::visibleRect();
    for (int row = 0; row < SettingsLayer::kRows; ++row) {
      SCOPED_TRACE(row);
      const scene::Label* caption = settings()->getCaption(row);
      // Allows a row to be up to a tenth smaller than in portrait: a 30 point caption may go down
      // to 27.
      EXPECT_GE(caption->getFontSize(), 0.9f * portrait[row]);
      const scene::Rect box = caption->getBoundingBoxInWorld();
      // Two opposite corners are enough, as the box is upright and the screen is a rectangle.
      EXPECT_TRUE(screen.containsPoint({box.getMinX(), box.getMinY()}) &&
                  screen.containsPoint({box.getMaxX(), box.getMaxY()}));
    }
    for (int row : {SettingsLayer::kMovesRow, SettingsLayer::kSoundRow}) {
      // Compared with the state before the tap and not with a fixed value, because the choices
      // stored in one round carry over to the next size.
      const bool was = control(row)->isOn();
      tap(control(row));
      EXPECT_NE(control(row)->isOn(), was) << "row " << row;
    }
    const int language = settings()->getLanguageIndex();
    tap(settings()->getLanguageButton());
    EXPECT_NE(settings()->getLanguageIndex(), language);
    tap(settings()->getLanguageButton());
  }
}

TEST_F(Settings, LanguageChangeRebuildsTheScreenInTheNewLanguage) {
  openSettings();
  tap(settings()->getLanguageButton());  // German
  EXPECT_EQ(LanguageManager::Translate("STRING_SETTINGS"), settings()->getTitle()->getString());
  EXPECT_EQ(LanguageManager::getCurrentLang(), "de");
  // The default "missing" would not come back if any mode had been stored, so this covers both the
  // first build and the rebuild after the press.
  EXPECT_EQ(store().getString("Mode", "missing"), "missing") << "rebuilding ran no handler";
}

TEST_F(Settings, LongLanguageNamesAreCut) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // Names of up to 12 characters stay whole; a longer one keeps its first 10 and gets three dots,
  // so 13 letters become 10 and the dots. The accented names show that characters are counted, not
  // bytes: each of those letters takes two bytes in UTF-8.
  for (const Case& c :
       {Case{"Abcdefghijklm", "Abcdefghij..."}, Case{"Abcdefghijkl", "Abcdefghijkl"},
        Case{"Português", "Português"}, Case{"ÀÁÂÃÄÅÆÇÈÉÊËÌ", "ÀÁÂÃÄÅÆÇÈÉ..."}}) {
    EXPECT_EQ(SettingsLayer::shortLanguageName(c.name), c.shown) << c.name;
  }
}

TEST_F(Settings, ResetAnsweredNoChangesNothing) {
  // Values a reset would change, so that an unwanted one shows: the full reset brings the counter
  // to 0 and the last played day to -1.
  keys::GameStartCount.set(7);
  keys::LastPlayedPuzzle.set(2);
  puzzle(2).setSolved();
  openSettings();
  tap(control(SettingsLayer::kResetRow));
  ASSERT_NE(settings()->getPopup(), nullptr);
  tapPopupButton("STRING_RESET_NO");
  run(0.3f);
  EXPECT_EQ(settings()->getPopup(), nullptr);
  EXPECT_FALSE(control(SettingsLayer::kResetRow)->isOn());
  EXPECT_EQ(keys::GameStartCount.get(), 7);
  EXPECT_EQ(keys::LastPlayedPuzzle.get(), 2);
  EXPECT_TRUE(puzzle(2).isSolved());
  EXPECT_TRUE(settings()->getBackButton()->isEnabled());
}

TEST_F(Settings, FullResetRunsOnItsWorkerAndReportsBack) {
  // Each value differs from what the reset must leave, or must survive it like the 42 coins. Day 2
  // lies among the days that open again, while day 8 lies beyond them and is opened first so that
  // its locking can be seen.
  keys::GameStartCount.set(7);
  keys::ModeForMenus.set("Arcade");
  keys::LastPlayedArcade.set(8);
  keys::LastPlayedPuzzle.set(2);
  keys::CoinsAtStart.set(42);
  puzzle(2).setSolved();
  puzzle(8).setOpened();
  puzzle(8).setSolved();
  puzzle(3).setFirstHintUsed(true);
  manager().setFirstStartTime();
  openSettings();
  tap(control(SettingsLayer::kResetRow));
  tapPopupButton("STRING_RESET_YES");
  EXPECT_EQ(settings()->getPopup(), nullptr);
  ASSERT_NE(settings()->getIndicator(), nullptr);
  // Checked straight after the tap, before any game time is run: the answer itself must start the
  // worker, show the indicator and close the way back.
  EXPECT_TRUE(settings()->isResetRunning());
  EXPECT_TRUE(settings()->getIndicator()->isAnimating());
  EXPECT_FALSE(settings()->getBackButton()->isEnabled());

  // The back key is a separate way out from the button on the screen, so disabling the button does
  // not cover it.
  back();
  EXPECT_NE(running<SettingsScene>(), nullptr) << "the back key waits for the reset";

  // The completion arrives as "reset_puzzles" on the game thread once the worker is done
  // (the store writes every change durably, so that takes real time, not game time).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Each pass runs one frame, which lets the completion reach the game thread, then sleeps 5 ms of
  // real time for the worker to get on. The deadline keeps a stuck worker from hanging the test,
  // and the steady clock is not moved by changes to the system time.
  while (settings()->isResetRunning() && std::chrono::steady_clock::now() < deadline) {
    run(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The completion may arrive within the frame just run, so a stopped indicator is accepted once
    // the reset is no longer running.
    EXPECT_TRUE(settings()->getIndicator()->isAnimating() || !settings()->isResetRunning());
  }
  // The records belong to the worker until it reports back; only then may the game thread read
  // them. The counters are part of the same reset, stored with the records in one transaction.
  EXPECT_FALSE(puzzle(3).isFirstHintUsed());
  EXPECT_EQ(keys::GameStartCount.get(), 0);
  EXPECT_EQ(store().getString("Mode", ""), "Puzzle");
  EXPECT_EQ(keys::LastPlayedArcade.get(), -1);
  EXPECT_EQ(keys::LastPlayedPuzzle.get(), -1);
  ASSERT_FALSE(settings()->isResetRunning());
  EXPECT_FALSE(settings()->getIndicator()->isAnimating());
  EXPECT_TRUE(settings()->getBackButton()->isEnabled());
  // The switches must follow the reset without the screen being opened again: the reset row falls
  // back to off, and the mode row goes on because the stored mode is Puzzle again.
  EXPECT_FALSE(control(SettingsLayer::kResetRow)->isOn());
  EXPECT_TRUE(control(SettingsLayer::kModeRow)->isOn());
  EXPECT_TRUE(puzzle(2).isOpened()) << "days 1 to 5 open again";
  EXPECT_TRUE(puzzle(8).isLocked());
  EXPECT_TRUE(keys::FirstRun.get());
  EXPECT_EQ(keys::CoinsAtStart.get(), 42) << "the wallet is kept";
  EXPECT_FALSE(manager().getFirstStartTime().empty()) << "the calendar is kept";

  // The same key that was held back during the reset must work now; the half second gives the
  // change to the menu time to happen.
  back();
  run(0.5f);
  EXPECT_NE(running<MenuScene>(), nullptr);
}

TEST_F(Settings, BackButtonReturnsToTheMenu) {
  openSettings();
  // Leaves by the button on the screen, where the reset test leaves by the back key; both must end
  // at the menu.
  tap(settings()->getBackButton());
  run(0.5f);
  EXPECT_NE(running<MenuScene>(), nullptr);
}

}  // namespace
}  // namespace tarnwick
