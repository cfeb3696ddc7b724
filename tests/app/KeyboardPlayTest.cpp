// KeyboardPlayTest.cpp: the keys as a player without a mouse uses them, on the real play scene,
// the settings screen and the storage pop-up: the ring shows where Enter lands, a pop-up keeps
// the keys to itself, switches turn, a rebuilt button keeps the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/KeyboardPlay.h"
#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "scene/ScrollView.h"
#include "screens/MenuButtonsLayer.h"
#include "screens/MenuScene.h"
#include "screens/NewLevelSelectLayer.h"
#include "screens/NewLevelSelectScene.h"
#include "screens/SettingsLayer.h"
#include "screens/SettingsScene.h"
#include "tests/play/PlayHarness.h"
#include "widgets/FocusRing.h"
#include "widgets/StoragePopup.h"
#include "widgets/UiKit.h"

namespace tarnwick::testing {
namespace {

using scene::Key;

// Keys and text go straight to the KeyboardPlay singleton, Escape through the director's
// dispatcher. Each helper then runs two frames, so a test looks at the scene after it has reacted.
class Keys : public PlayHarness {
 protected:
  void SetUp() override {
    PlayHarness::SetUp();
    // As the application sets it at launch.
    backKeys()->setFirstHandler([] { return KeyboardPlay::instance().backPressed(); });
  }
  void TearDown() override {
    // The handler and the notification node hang on the director, which outlives the test. Both
    // are let go before the base tears down, so that neither this handler nor a leftover pop-up
    // meets the next test.
    backKeys()->setFirstHandler(nullptr);
    scene::Director::getInstance()->setNotificationNode(nullptr);
    PlayHarness::TearDown();
  }
  static scene::BackKeyDispatcher* backKeys() {
    return scene::Director::getInstance()->getBackKeyDispatcher();
  }
  // Escape, as the window delivers it.
  void back() {
    backKeys()->dispatchBackKey();
    frames(2);
  }
  // The storage pop-up above every scene, as the storage watcher shows it.
  scene::Node* showStorageNotice() {
    scene::Node* watcher = scene::Node::create();
    scene::Director::getInstance()->setNotificationNode(watcher);
    scene::Sprite* notice = ui::makeStoragePopup("cannot save: disk full", "storageNotice");
    // The pop-up may come back null; it is then not added, and the null is returned for the caller
    // to assert on.
    if (notice != nullptr) watcher->addChild(notice);
    frames(2);
    return notice;
  }
  static KeyboardPlay& player() { return KeyboardPlay::instance(); }
  bool press(Key key) {
    // The answer is taken before the frames run, so it tells whether the key was used, not what
    // came of it.
    const bool used = player().keyPressed(key);
    frames(2);
    return used;
  }
  bool type(const std::string& text) {
    bool used = true;
    // The call stands left of &&, so every character is sent even after one was refused. "Qh5"
    // goes out as "Q", "h" and "5", and the result is true only if all three were used; an empty
    // text gives true.
    for (char c : text) used = player().textTyped(std::string(1, c)) && used;
    frames(2);
    return used;
  }
  // The node carrying the focus ring, or null when it is on nothing.
  static scene::Node* ringed(scene::Node* root) {
    if (root == nullptr) return nullptr;
    for (scene::Node* child : root->getChildren()) {
      // The ring is a child of the node it marks, so the parent is the answer. The search goes
      // depth first and stops at the first ring it meets.
      if (child->getName() == ui::kFocusRingName) return root;
      if (scene::Node* below = ringed(child)) return below;
    }
    return nullptr;
  }
  // Depth-first search below root; the name of root itself is not tested.
  static const scene::Node* findNamed(const scene::Node* root, const std::string& name) {
    for (const scene::Node* child : root->getChildren()) {
      if (child->getName() == name) return child;
      if (const scene::Node* below = findNamed(child, name)) return below;
    }
    return nullptr;
  }
  // A node counts as within itself. A null node gives false, so a check on ringed() also fails
  // when nothing has the focus.
  static bool within(const scene::Node* node, const scene::Node* ancestor) {
    for (; node != nullptr; node = node->getParent())
      if (node == ancestor) return true;
    return false;
  }
};

TEST_F(Keys, APopUpKeepsTheKeysAndItsOneButtonClosesOnEnter) {
  start(1);
  ASSERT_TRUE(press(Key::Tab));
  scene::Node* onBoard = ringed(running());
  ASSERT_NE(onBoard, nullptr) << "Tab shows no ring";
  EXPECT_EQ(onBoard, layer()->getScoreField()->getMenuButton()) << "the first in reading order";

  layer()->showBasicRulez();
  frames(2);
  scene::Node* rules = layer()->getRulesPopup();
  ASSERT_NE(rules, nullptr);
  // Position and cursor are noted with the rules already open; the keys that follow must leave
  // both as they are, even though the typed text is reported as used.
  const std::string position = layer()->generateFEN();
  const int cursor = player().cursor();
  // Typed moves, arrows and Tab reach neither the squares nor the buttons under it.
  EXPECT_TRUE(type("Qh5"));
  press(Key::Left);
  press(Key::Up);
  EXPECT_EQ(layer()->generateFEN(), position);
  EXPECT_EQ(player().cursor(), cursor);
  EXPECT_EQ(layer()->getRulesPopup(), rules);
  press(Key::Tab);
  ASSERT_TRUE(within(ringed(running()), rules)) << "the focus left the pop-up";
  // With a single button in the pop-up, the second Tab has to come round to it again instead of
  // going on to the board.
  press(Key::Tab);
  EXPECT_TRUE(within(ringed(running()), rules)) << "the focus left the pop-up";

  // Enter presses OK; with no focus, Enter on a one-button pop-up does the same.
  press(Key::Enter);
  EXPECT_EQ(layer()->getRulesPopup(), nullptr);
  layer()->showBasicRulez();
  frames(2);
  ASSERT_NE(layer()->getRulesPopup(), nullptr);
  press(Key::Enter);
  EXPECT_EQ(layer()->getRulesPopup(), nullptr);
  EXPECT_EQ(layer()->generateFEN(), position) << "Enter tapped a square under the pop-up";
  EXPECT_TRUE(layer()->acceptsTouches());

  // Back on the board the typed key move plays.
  EXPECT_TRUE(type("Qh5"));
  advance(0.5f);
  // The same text that changed nothing under the rules now moves a piece, which shows that the
  // pop-up held it back and not that the move was unplayable.
  EXPECT_NE(layer()->generateFEN(), position);
}

TEST_F(Keys, ThePromotionQuestionTakesALetterAndEnterOnlyFocuses) {
  start(11);
  // The question needs three half-moves: the solution's first move, the reply that comes during
  // the 1.2 seconds, and the white answer, which is the promotion.
  playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
  advance(1.2f);
  playWord(layer()->getBlackPair()->getWhite());
  ASSERT_NE(layer()->getPromotionPopup(), nullptr);
  // Unlike the one-button rules, this pop-up offers a choice, so Enter without a focus may only
  // put the ring on one of its buttons.
  press(Key::Enter);
  ASSERT_NE(layer()->getPromotionPopup(), nullptr) << "Enter chose a piece unseen";
  EXPECT_TRUE(within(ringed(running()), layer()->getPromotionPopup()));
  type("q");
  EXPECT_EQ(layer()->getPromotionPopup(), nullptr) << "Q did not answer the question";
  ASSERT_NE(layer()->getLastMovedPiece(), nullptr);
  EXPECT_EQ(layer()->getLastMovedPiece()->getType(), kQueen);
}

TEST_F(Keys, APromotionTypedWithItsPieceAnswersTheQuestionWhenItComes) {
  start(11);  // the answer to the key's reply is the pawn's a8=Q
  playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
  advance(1.2f);
  // The whole text is typed before any question is open, so the Q has to be kept until the pawn
  // arrives and then answer in the player's place.
  type("a8=Q");
  advance(1.0f);
  EXPECT_EQ(layer()->getPromotionPopup(), nullptr) << "the typed Q did not answer the question";
  // The piece is read from the square a8 itself, so the check covers where the pawn went as well
  // as what it became.
  const PawnInBoard* promoted = layer()->getFieldFromSquare(sq("a8"))->getPawn();
  ASSERT_NE(promoted, nullptr) << "a8=Q was not played";
  EXPECT_EQ(promoted->getType(), kQueen);
}

TEST_F(Keys, EnterOnTheHintOfferFocusesCancelAndSpendsNothing) {
  // A known balance, set before the scene starts; the same 50 at the end proves that no hint was
  // paid for.
  keys::CoinsAtStart.set(50);
  start(2, keys::kModePuzzle);
  layer()->getStarField()->hintBtnCallback(nullptr);
  frames(2);
  ASSERT_NE(layer()->getStarField()->getHintPopup(), nullptr);
  press(Key::Enter);
  ASSERT_NE(layer()->getStarField()->getHintPopup(), nullptr) << "Enter bought a hint unseen";
  // The cast gives null both when nothing is ringed and when the ringed node is no MenuButton, so
  // one assertion covers both.
  const auto* cancel = dynamic_cast<const MenuButton*>(ringed(running()));
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(cancel->getCaption(), nullptr);
  // Compared with the translated label, so the check does not depend on the language in use.
  EXPECT_EQ(cancel->getCaption()->getString(),
            LanguageManager::Translate("STRING_CANCEL_BTN_LABEL"));
  // The first Enter only moved the focus to Cancel; this one presses it.
  press(Key::Enter);
  EXPECT_EQ(layer()->getStarField()->getHintPopup(), nullptr);
  EXPECT_EQ(keys::CoinsAtStart.get(), 50);
}

TEST_F(Keys, TheStoragePopUpAboveTheSceneTakesTheFocusFirst) {
  start(1);
  scene::Node* watcher = scene::Node::create();
  scene::Director::getInstance()->setNotificationNode(watcher);
  scene::Sprite* notice = ui::makeStoragePopup("cannot save: disk full", "storageNotice");
  ASSERT_NE(notice, nullptr);
  watcher->addChild(notice);
  frames(2);
  press(Key::Tab);
  // The notice hangs under the notification node and not in the running scene, so the ring is
  // looked for from the watcher.
  EXPECT_TRUE(within(ringed(watcher), notice)) << "the board kept the focus";
  press(Key::Enter);
  EXPECT_EQ(watcher->getChildByName("storageNotice"), nullptr);
  // The Enter that closed the notice must not have gone on to the board and opened something
  // there.
  EXPECT_EQ(layer()->getRulesPopup(), nullptr);
  EXPECT_FALSE(layer()->hasOpenPopup());
}

TEST_F(Keys, EscapeClosesTheStoragePopUpThenTheGridsOfferThenLeaves) {
  keys::CoinsAtStart.set(50);
  NewLevelSelectScene* grid = NewLevelSelectScene::create();
  ASSERT_NE(grid, nullptr);
  scene::Director::getInstance()->runWithScene(grid);
  frames(2);
  Puzzle* locked = nullptr;
  // Counts down from the last day, because the first run opens days 1 to 5, and stops at the first
  // locked record it finds.
  for (int day = Puzzle::kDays; day >= 1 && locked == nullptr; --day)
    if (puzzle(day)->isLocked()) locked = puzzle(day);
  ASSERT_NE(locked, nullptr);
  // The offer opens first and the storage notice after it, so the two Escapes below must take them
  // off in the opposite order.
  grid->getLayer()->createUnlockPopup(locked);
  ASSERT_NE(showStorageNotice(), nullptr);
  // Looked up by name at each call, since a kept pointer would be no use once the pop-up is closed
  // and removed.
  const auto offer = [grid] {
    return grid->getLayer()->getChildByName(NewLevelSelectLayer::kUnlockPopupName);
  };
  ASSERT_NE(offer(), nullptr);

  back();
  EXPECT_EQ(scene::Director::getInstance()->getNotificationNode()->getChildByName("storageNotice"),
            nullptr)
      << "the storage pop-up on top stayed";
  ASSERT_EQ(running(), grid) << "the screen under the pop-ups heard Escape";
  EXPECT_NE(offer(), nullptr) << "one Escape closed two pop-ups";

  back();
  ASSERT_EQ(running(), grid);
  EXPECT_EQ(offer(), nullptr);
  EXPECT_TRUE(locked->isLocked()) << "Escape unlocked the day";
  EXPECT_EQ(keys::CoinsAtStart.get(), 50);

  back();  // no pop-up left: the screen's own back, to the menu
  // Leaving takes time, so a second is run before asking which scene is up.
  advance(1.0f);
  EXPECT_NE(running(), grid);
}

TEST_F(Keys, EscapeAnswersAMenuScreensPopUpWithNothingSpent) {
  struct Case {
    const char* what;
    // Only one of the two pointers is set in a case: the settings row gets a null menu layer, the
    // menu rows a null settings layer. Each lambda may touch only the layer of its own screen.
    std::function<void(SettingsLayer*, MenuButtonsLayer*)> open;
    std::function<bool(SettingsLayer*, MenuButtonsLayer*)> isOpen;
  };
  const Case cases[] = {
      {"settings' reset question", [](SettingsLayer* s, MenuButtonsLayer*) { s->showResetPopup(); },
       [](SettingsLayer* s, MenuButtonsLayer*) { return s->getPopup() != nullptr; }},
      {"menu's network message",
       [](SettingsLayer*, MenuButtonsLayer* m) { m->showConnectionInfo("No connection"); },
       [](SettingsLayer*, MenuButtonsLayer* m) { return m->isPopupShow(); }},
      {"menu's rating question", [](SettingsLayer*, MenuButtonsLayer* m) { m->showRateThisApp(); },
       [](SettingsLayer*, MenuButtonsLayer* m) { return m->isPopupShow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, so that a true value after Escape could only come from that case.
    keys::Rated.set(false);
    // The label also picks the screen. Searching back from position 0 matches only at the start:
    // "settings' reset question" gives 0, while "menu's rating question" gives npos. A new row for
    // the settings screen must therefore begin with "settings".
    const bool onSettings = std::string(c.what).rfind("settings", 0) == 0;
    SettingsScene* settings = onSettings ? SettingsScene::create() : nullptr;
    MenuScene* menu = onSettings ? nullptr : MenuScene::create();
    scene::Scene* screen = onSettings ? static_cast<scene::Scene*>(settings) : menu;
    ASSERT_NE(screen, nullptr);
    scene::Director* director = scene::Director::getInstance();
    // Nothing runs in the first case, so its scene starts the director; the later ones replace the
    // scene left by the case before.
    if (director->getRunningScene() != nullptr) {
      director->replaceScene(screen);
    } else {
      director->runWithScene(screen);
    }
    frames(2);
    SettingsLayer* s = settings ? settings->getLayer() : nullptr;
    MenuButtonsLayer* m = menu ? menu->getButtonsLayer() : nullptr;
    c.open(s, m);
    frames(2);
    ASSERT_TRUE(c.isOpen(s, m));
    back();
    ASSERT_EQ(running(), screen) << "the screen under the pop-up heard Escape";
    EXPECT_FALSE(c.isOpen(s, m)) << "Escape left the pop-up open";
    EXPECT_FALSE(keys::Rated.get());
    if (s != nullptr) {
      EXPECT_FALSE(s->getSwitch(SettingsLayer::kResetRow)->isOn()) << "Escape answered Yes";
    }
  }
}

TEST_F(Keys, OnTheBoardEscapeClosesTheStoragePopUpAndTheRulesHoldIt) {
  start(1);
  layer()->showBasicRulez();
  frames(2);
  ASSERT_NE(layer()->getRulesPopup(), nullptr);
  ASSERT_NE(showStorageNotice(), nullptr);
  // The storage notice lies above the rules, so it takes the first Escape alone.
  back();
  EXPECT_EQ(scene::Director::getInstance()->getNotificationNode()->getChildByName("storageNotice"),
            nullptr);
  EXPECT_NE(layer()->getRulesPopup(), nullptr) << "one Escape closed two pop-ups";
  // Now the rules are on top. Unlike the unlock offer on the grid, they neither close on Escape
  // nor let it through to the board.
  back();
  advance(1.0f);
  // Checked first because the next line reads through layer(), which is null if the board was
  // left.
  ASSERT_NE(layer(), nullptr) << "Escape under the rules left the board";
  EXPECT_NE(layer()->getRulesPopup(), nullptr);
}

TEST_F(Keys, SwitchesTurnInReadingOrderAndTheLanguageButtonKeepsTheFocus) {
  // Set before the screen is built, so the language it starts in does not depend on an earlier
  // test.
  keys::Lang.set(0);
  SettingsScene* settings = SettingsScene::create();
  ASSERT_NE(settings, nullptr);
  scene::Director::getInstance()->runWithScene(settings);
  frames(2);
  SettingsLayer* screen = settings->getLayer();
  press(Key::Tab);  // the back button, top left
  press(Key::Tab);
  scene::ControlSwitch* mode = screen->getSwitch(SettingsLayer::kModeRow);
  ASSERT_EQ(ringed(settings), mode) << "the first row's switch follows the back button";
  const bool wasOn = mode->isOn();
  press(Key::Enter);
  EXPECT_NE(mode->isOn(), wasOn) << "Enter did not turn the switch";
  EXPECT_EQ(ringed(settings), mode) << "a turned switch keeps the focus";

  // The focus is on the second stop: the first BackTab goes to the back button, the second wraps
  // from there to the end.
  press(Key::BackTab);
  press(Key::BackTab);  // round to the last row: the language button
  ASSERT_EQ(ringed(settings), screen->getLanguageButton());
  // Two rounds, because the button rebuilt by the first press must itself be able to take the next
  // Enter.
  for (int i = 0; i < 2; ++i) {
    const int before = keys::Lang.get();
    press(Key::Enter);
    advance(0.6f);
    EXPECT_NE(keys::Lang.get(), before) << "press " << i;
    // The button is asked for again after the rebuild; a pointer taken before the press would name
    // the old one.
    ASSERT_EQ(ringed(settings), screen->getLanguageButton()) << "the rebuilt button lost it";
  }
}

TEST_F(Keys, TabGoesOnDownThePuzzleGridPastTheRowsInView) {
  NewLevelSelectScene* grid = NewLevelSelectScene::create();
  ASSERT_NE(grid, nullptr);
  scene::Director::getInstance()->runWithScene(grid);
  frames(2);
  // Tiles are named "day" + the day; the grid builds the rows in view only.
  const auto day = [](const scene::Node* node) {
    const std::string& name = node->getName();
    // "day37" gives 37, and any other name gives 0, which no real day has. A name that starts with
    // "day" needs digits after it, or stoi throws.
    return name.rfind("day", 0) == 0 ? std::stoi(name.substr(3)) : 0;
  };
  int lastBuilt = 0;
  // A std::function, because the lambda calls itself; it walks the whole scene and keeps the
  // highest day built so far.
  std::function<void(const scene::Node*)> collect = [&](const scene::Node* node) {
    lastBuilt = std::max(lastBuilt, day(node));
    for (const scene::Node* child : node->getChildren()) collect(child);
  };
  collect(grid);
  ASSERT_GT(lastBuilt, 0);
  // If day 12 is the last one built, this makes 20 Tabs: the eight to spare allow for stops that
  // are not tiles and still carry the focus beyond day 12.
  for (int i = 0; i < lastBuilt + 8; ++i) press(Key::Tab);
  const scene::Node* focused = ringed(grid);
  ASSERT_NE(focused, nullptr);
  EXPECT_GT(day(focused), lastBuilt) << "the focus went round the first rows only";
  // The middle of the tile is tested, so one cut by the edge of the view still passes if its
  // centre shows.
  const scene::Rect box = focused->getBoundingBoxInWorld();
  EXPECT_TRUE(scene::Director::getInstance()->getVisibleRect().containsPoint(
      {box.getMidX(), box.getMidY()}))
      << "the focused tile is out of view";
  // A locked day: Enter asks to unlock it, as a tap does, with the answer that spends nothing
  // in focus after the next Enter.
  ASSERT_TRUE(puzzle(day(focused))->isLocked());
  advance(0.4f);  // the grid takes no tap while it has just scrolled
  press(Key::Enter);
  const scene::Node* offer = findNamed(grid, NewLevelSelectLayer::kUnlockPopupName);
  ASSERT_NE(offer, nullptr) << "Enter on a tile did nothing";
  press(Key::Enter);
  ASSERT_NE(ringed(grid), nullptr);
  EXPECT_EQ(ringed(grid)->getName(), "cancel");
}

TEST_F(Keys, UpAndDownScrollAListOfText) {
  scene::Scene* page = scene::Scene::create();
  // A content 1600 high in a view of 400 leaves 1200 to scroll, so there is room for Down to move
  // it.
  scene::ScrollView* text = ui::makeVerticalScrollView({600, 400}, 1600);
  ASSERT_NE(text, nullptr);
  page->addChild(text);
  scene::Director::getInstance()->runWithScene(page);
  frames(2);
  // The starting offset is kept as the reference, as the text opens at its top; y grows as it
  // scrolls on.
  const float top = text->getContentOffset().y;
  EXPECT_TRUE(press(Key::Down));
  EXPECT_GT(text->getContentOffset().y, top) << "Down did not scroll the text on";
  EXPECT_TRUE(press(Key::Up));
  EXPECT_FLOAT_EQ(text->getContentOffset().y, top);
  // At the top Up is still reported as used, though the offset stays where it is.
  EXPECT_TRUE(press(Key::Up));
  EXPECT_FLOAT_EQ(text->getContentOffset().y, top) << "scrolled past the top";
}

}  // namespace
}  // namespace tarnwick::testing
