// FlowTest.cpp: the ways out of a play and back: undo, replay and next variant, next puzzle,
// the two menu buttons, re-entering a puzzle whose key was played.
#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "scene/ScrollView.h"
#include "tests/play/PlayHarness.h"

namespace tarnwick::testing {
namespace {

// Plays a day to a chosen point through simulated touches and advanced play time, leaves it
// through a button or the back key, and then checks what runs next and what the puzzle record
// kept. Leaving a play replaces its layer, so layer() is asked again after a scene change, while a
// Puzzle taken from the record can still be read from the menu. The waits matter: Black's reply
// has to arrive before the answer can be looked up, and the finish delay has to pass before a
// pop-up can be tapped.
class FlowPlay : public PlayHarness {
 protected:
  // Presses by position, at the middle of the node's world box, for buttons that are reached
  // through a getter and not through a text key as tapButton() does.
  void pressNode(scene::Node* node) {
    const scene::Rect box = node->getBoundingBoxInWorld();
    tap(scene::Vec2(box.getMidX(), box.getMidY()));
  }
  // Key, reply, answer, then past the first-solve achievement to the success pop-up.
  void solve() {
    playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
    // Outlasts Black's 0.8 s wait and 0.3 s move. The next line takes the answer from the black
    // pair, which belongs to the reply just played.
    advance(1.2f);
    playWord(layer()->getBlackPair()->getWhite());
    // Longer than the 0.5 s finish delay, so the first pop-up is up. If that is the achievement,
    // the success pop-up comes only after its OK; on a later solve there may be none to close.
    advance(0.7f);
    if (layer()->getAchievementPopup()) tapButton("STRING_OK_BTN_LABEL");
    ASSERT_NE(layer()->getSuccessPopup(), nullptr);
    advance(0.3f);  // the pop-up grows to its size
  }
};

TEST_F(FlowPlay, UndoAfterTheKeyStartsTheAttemptAgainAtOnce) {
  start(2);
  BoardChessLayer* board = layer();
  const std::string initial = board->generateFEN();
  EXPECT_FALSE(board->getStarField()->getUndoButton()->isEnabled());
  EXPECT_EQ(board->getStarField()->getUndoButton()->getOpacity(), StarField::kDisabledOpacity)
      << "it looks disabled at move 0";
  // The button is checked right after the key, before Black replies: White's move alone enables
  // undo.
  playWord(board->getCurrentPuzzle()->getFirstGoodMove());
  EXPECT_TRUE(board->getStarField()->getUndoButton()->isEnabled()) << "one White move made";
  EXPECT_EQ(board->getStarField()->getUndoButton()->getOpacity(), 255);
  advance(1.2f);
  pressNode(board->getStarField()->getUndoButton());
  // Two frames suffice because undo swaps the scene without a fade. From here on the old board
  // pointer serves only for the comparison of addresses.
  frames(2);
  ASSERT_NE(layer(), nullptr);
  EXPECT_NE(layer(), board);
  EXPECT_EQ(dynamic_cast<scene::TransitionScene*>(running()), nullptr) << "no transition";
  // Leaves time for a replay of a stored key to show itself, as happens when a puzzle with a
  // played key is entered again. An unchanged position then proves that undo dropped the key.
  advance(1.5f);
  EXPECT_EQ(layer()->generateFEN(), initial) << "nothing is replayed for an unsolved puzzle";
  EXPECT_FALSE(layer()->getCurrentPuzzle()->isFirstMoveCorrect());
  // Accepts 1797 to 1800: entering costs one point and the 1.5 s wait one or two more. Had the
  // key's 500 points survived the undo, the score would be near 2300.
  EXPECT_NEAR(layer()->getCurrentPuzzle()->getScore(), 1798.5, 1.5);
}

TEST_F(FlowPlay, ReplayVariantRestoresTheScoreOfTheAttemptsStartAndKeepsTheVariation) {
  start(2);
  const int variation = layer()->variationNumber();
  // Taken before any move, as the value the replay has to come back to.
  const int startScore = layer()->getCurrentPuzzle()->getPrevScore();
  ASSERT_GT(startScore, 0);
  // A hint and a penalty on the way make the solved score differ from the start.
  auto [f, t] = someWrongMove(layer()->getCurrentPuzzle()->getFirstGoodMove(), Kind::Quiet);
  // The wrong key costs 100 points and is taken back within the 0.5 s, so solve() starts from the
  // initial position.
  playMove(f, t);
  advance(0.5f);
  solve();
  tapButton("STRING_REPLAY_VARIANT");
  advance(0.5f);
  ASSERT_NE(layer(), nullptr);
  Puzzle* p = layer()->getCurrentPuzzle();
  // Allows startScore - 2 to startScore + 1, which covers the clock. The solved attempt stood near
  // startScore + 500 (100 lost, 500 for the key, 100 for the answer), so a score carried over
  // would fail here.
  EXPECT_NEAR(p->getScore(), startScore - 0.5, 1.5);
  EXPECT_EQ(layer()->variationNumber(), variation);
  EXPECT_FALSE(p->isSecondMoveCorrect());
}

TEST_F(FlowPlay, NextVariantPlaysAnotherVariation) {
  start(2);
  const int variation = layer()->variationNumber();
  solve();
  tapButton("STRING_NEXT_VARIANT");
  advance(0.5f);
  ASSERT_NE(layer(), nullptr);
  // Day 2 has several defences, so there is another one to move on to.
  EXPECT_NE(layer()->variationNumber(), variation);
  // The solve of the first variation stays on record while the next is played: one star for the
  // key and one for the answer, the third still open.
  EXPECT_TRUE(layer()->getCurrentPuzzle()->isSolved());
  EXPECT_EQ(layer()->getCurrentPuzzle()->getStars(), 2);
}

TEST_F(FlowPlay, NextVariantIsDisabledWithThreeStars) {
  start(1);  // one variation: solving it gives the third star
  solve();
  EXPECT_EQ(layer()->getCurrentPuzzle()->getStars(), 3);
  // findButton() finds no button that can be pressed under this text, which the test takes as
  // disabled.
  EXPECT_EQ(findButton("STRING_NEXT_VARIANT"), nullptr) << "disabled";
}

// Days 3 and 4 are not opened and day 2 has just been solved, so the search passes them by. Of the
// two opened days the lower one, 5, has to win over 7.
TEST_F(FlowPlay, NextPuzzleOpensTheFirstPlayablePuzzle) {
  puzzle(5)->setOpened();
  puzzle(7)->setOpened();
  start(2);
  solve();
  tapButton("STRING_NEXT");
  advance(0.5f);
  ASSERT_NE(layer(), nullptr);
  EXPECT_EQ(layer()->getCurrentPuzzle()->getDay(), 5);
}

// Through the cross-fade to the next puzzle the old board is still drawn, and still still.
TEST_F(FlowPlay, TheBoardStaysThroughTheCrossFade) {
  puzzle(5)->setOpened();
  start(2);
  solve();
  BoardChessLayer* old = layer();
  // The scene change gives up its own hold on the old layer. This reference keeps it alive for the
  // checks during the fade and is paired with the release() below.
  old->retain();
  tapButton("STRING_NEXT");
  // Stops inside the cross-fade. The later 0.4 s completes the 0.5 s that the other tests wait for
  // a finished change.
  advance(0.1f);
  ASSERT_NE(dynamic_cast<scene::TransitionScene*>(running()), nullptr) << "fading";
  EXPECT_EQ(old->getBoardSprite()->getParent(), old) << "the board is on show";
  EXPECT_TRUE(old->getBoardSprite()->isVisible());
  // The old board is still visible, but a touch during the fade must not move a piece on it.
  EXPECT_FALSE(old->acceptsTouches());
  advance(0.4f);
  old->release();
  ASSERT_NE(layer(), nullptr);
  EXPECT_EQ(layer()->getCurrentPuzzle()->getDay(), 5);
}

// No other day is opened here, so the search for a next puzzle comes up empty. The notice takes
// the place of the success pop-up in the same layer, with no scene change until the unlock button
// is tapped.
TEST_F(FlowPlay, WithNoPlayablePuzzleNextSaysNotYetAndUnlockGoesToTheList) {
  start(2);
  solve();
  tapButton("STRING_NEXT");
  ASSERT_NE(layer()->getUnavailablePopup(), nullptr);
  EXPECT_EQ(layer()->getSuccessPopup(), nullptr);
  tapButton("STRING_UNLOCK_1");
  advance(0.5f);
  EXPECT_EQ(runningName(), "list");
  // The list is told that it was entered from a play.
  EXPECT_EQ(ResourceManager::getInstance()->getSceneBefore(), "Game");
}

TEST_F(FlowPlay, TheBoardsMenuActionResetsAnUnsolvedPuzzleTheHeadersDoesNot) {
  start(2);
  playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
  advance(1.2f);
  Puzzle* p = puzzle(2);
  ASSERT_TRUE(p->isFirstMoveCorrect());
  pressNode(layer()->getScoreField()->getMenuButton());
  advance(0.5f);
  EXPECT_EQ(runningName(), "menu");
  EXPECT_TRUE(p->isFirstMoveCorrect()) << "the header's menu keeps the progress";
  EXPECT_EQ(p->getStars(), 1);

  // A second day is used so that the progress just kept for day 2 cannot affect the back-key half.
  start(3);
  playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
  advance(1.2f);
  Puzzle* q = puzzle(3);
  ASSERT_TRUE(q->isFirstMoveCorrect());
  scene::Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey();
  advance(0.5f);
  EXPECT_EQ(runningName(), "menu");
  EXPECT_FALSE(q->isFirstMoveCorrect()) << "the back key acts as the board's menu: reset";
  // The reset clears the moves but not the access: the day stays opened and in progress, so it can
  // be played again.
  EXPECT_TRUE(q->isOpened());
  EXPECT_TRUE(q->isInProgress());
}

TEST_F(FlowPlay, ReenteringAPuzzleReplaysTheStoredKeyAndBlacksReply) {
  start(2);
  playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
  advance(1.2f);
  const std::string afterReply = layer()->generateFEN();
  pressNode(layer()->getScoreField()->getMenuButton());
  advance(0.5f);
  ASSERT_EQ(runningName(), "menu");
  // A new launch: records are read back from the store.
  ResourceManager::destroyInstance();
  // Destroying the manager ends the life of the records it held, so the test keeps no Puzzle
  // pointer across this point. What the new manager knows comes from the store alone.
  ResourceManager::getInstance()->loadPuzzles();
  start(2);
  BoardChessLayer* board = layer();
  EXPECT_EQ(board->getPawnDelay() != nullptr, true) << "the stored first move is replayed";
  // Time for both the replayed key and Black's reply to it.
  advance(2.5f);
  // Day 2 has several defences and another reply would give another position, so equality also
  // shows that the same defence was played.
  EXPECT_EQ(board->generateFEN(), afterReply);
  EXPECT_TRUE(board->isWhiteTurn());
  EXPECT_FALSE(board->isLocked());
}

// The rules keep a readable size and scroll instead of shrinking; with large fonts they grow.
TEST_F(FlowPlay, TheRulesScrollAndGrowWithTheLargeFontSetting) {
  float sizes[2] = {0, 0};
  for (int large = 0; large < 2; ++large) {
    SCOPED_TRACE(large);
    // The fixture is set up once per test by the framework. Rebuilding it by hand gives the second
    // font size a fresh start.
    TearDown();
    SetUp();
    // Both settings have to be in place before start(), because the layer opens the rules on
    // entering.
    keys::LargeFont.set(large ? 1.3f : 1.0f);
    keys::ShowRulez.set(true);
    start(2);
    scene::Sprite* popup = layer()->getRulesPopup();
    ASSERT_NE(popup, nullptr);
    auto* scroll = dynamic_cast<scene::ScrollView*>(popup->getChildByName("rulesScroll"));
    ASSERT_NE(scroll, nullptr);
    auto* text = dynamic_cast<scene::Label*>(scroll->getContainer()->getChildByName("rulesText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getScale(), 1.0f) << "never shrunk to fit";
    sizes[large] = text->getFontSize();
    // The container must hold the whole text, or its end could not be scrolled into view.
    EXPECT_GE(scroll->getContainerSize().height, text->getContentSize().height);
    // The top of the text shows first; a drag over it scrolls to the rest.
    const scene::Rect view = scroll->getBoundingBoxInWorld();
    EXPECT_NEAR(text->getBoundingBoxInWorld().getMaxY(), view.getMaxY(), 1.0f);
    // If the text fits the view there is nothing to scroll, and the drag is left out; one point of
    // slack absorbs rounding.
    if (scroll->getContainerSize().height > scroll->getViewSize().height + 1) {
      const scene::Vec2 before = scroll->getContentOffset();
      const scene::Vec2 centre(view.getMidX(), view.getMidY());
      touchDown(centre);
      frames(1);
      // Moves upward in six steps of 10 points with a frame between them, 60 in all, so the view
      // sees a drag and not a single jump. Dragging up brings the lower text into view and raises
      // the offset.
      for (int i = 1; i <= 6; ++i) {
        touchMove(centre + scene::Vec2(0, 10.0f * static_cast<float>(i)));
        frames(1);
      }
      touchUp(centre + scene::Vec2(0, 60));
      frames(10);
      EXPECT_GT(scroll->getContentOffset().y, before.y) << "the drag reached the scroll view";
    }
  }
  EXPECT_GT(sizes[1], sizes[0]) << "large fonts make the rules larger, not smaller";
}

TEST_F(FlowPlay, TheRulesShowOnceAndBlockTheBoardUntilOk) {
  keys::ShowRulez.set(true);
  start(2);
  ASSERT_NE(layer()->getRulesPopup(), nullptr);
  // The flag is cleared when the rules open, not when they are closed, so leaving without OK would
  // not bring them back.
  EXPECT_FALSE(keys::ShowRulez.get());
  EXPECT_TRUE(layer()->isLocked());
  const int key = originFor(layer()->getCurrentPuzzle()->getFirstGoodMove());
  // A white piece away from the pop-up's button, so the touch reaches the board.
  const scene::Rect ok = findButton("STRING_OK_BTN_LABEL")->getBoundingBoxInWorld();
  int away = -1;
  // Takes the first square with a white piece whose centre is not under the OK button. Without
  // that test the tap could close the pop-up, and nothing would be learned about the board.
  for (int s = 0; s < 64 && away < 0; ++s) {
    PawnInBoard* piece = layer()->getFieldFromSquare(s)->getPawn();
    if (piece && !piece->isBlack() && !ok.containsPoint(centreOf(s))) away = s;
  }
  ASSERT_GE(away, 0);
  tapSquare(away);
  EXPECT_EQ(layer()->getSelection().selected(), nullptr)
      << "a touch under a pop-up is claimed and ignored";
  tapButton("STRING_OK_BTN_LABEL");
  EXPECT_EQ(layer()->getRulesPopup(), nullptr);
  // The same kind of touch now selects a piece, so the earlier refusal came from the pop-up and
  // not from the tap.
  tapSquare(key);
  EXPECT_NE(layer()->getSelection().selected(), nullptr);
  start(3);
  EXPECT_EQ(layer()->getRulesPopup(), nullptr);
}

}  // namespace
}  // namespace tarnwick::testing
