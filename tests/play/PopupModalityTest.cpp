// PopupModalityTest.cpp: every pop-up of a play holds every touch and key below it and keeps the
// board locked until it closes, proven once for all of them with real taps on what is visible
// around the pop-up.
#include <functional>

#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "scene/BackKeyDispatcher.h"
#include "tests/play/PlayHarness.h"

namespace tarnwick::testing {
namespace {

class PopupModality : public PlayHarness {
 protected:
  void pressNode(scene::Node* node) {
    const scene::Rect box = node->getBoundingBoxInWorld();
    tap(scene::Vec2(box.getMidX(), box.getMidY()));
  }
  void pressHint() { pressNode(layer()->getStarField()->getHintButton()); }
  void keyAndReply() {
    playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
    advance(1.2f);
  }
  // Arcade day 2 played to its end: the first solve's achievement pop-up is on show the first
  // time (the promotion case, which solves day 11, comes last).
  void solveToAchievement() {
    start(2);
    keyAndReply();
    playWord(layer()->getBlackPair()->getWhite());
    advance(0.7f);
  }
  // The first white piece whose square lies outside `popup` on the screen, or -1.
  int visibleWhitePiece(const scene::Node* popup) {
    const scene::Rect box = popup->getBoundingBoxInWorld();
    for (int s = 0; s < 64; ++s) {
      FieldInBoard* field = layer()->getFieldFromSquare(s);
      if (field && field->getPawn() && !field->getPawn()->isBlack() &&
          !box.containsPoint(centreOf(s))) {
        return s;
      }
    }
    return -1;
  }
};

TEST_F(PopupModality, EveryPopUpHoldsTouchesAndKeysUntilItCloses) {
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<scene::Node*(BoardChessLayer*)> popup;
    // The back key leaves to the menu (pop-ups that end the play), else it is held.
    bool backLeaves;
    // The button that closes the pop-up back to the board, or "" when it leaves the play.
    const char* closeKey;
  };
  const Case cases[] = {
      {"not enough coins",
       [this] {
         keys::CoinsAtStart.set(0);
         start(2, keys::kModePuzzle);
         pressHint();
       },
       [](BoardChessLayer* b) { return b->getStarField()->getCoinsPopup(); }, false,
       "STRING_CANCEL_BTN_LABEL"},
      {"hint offer",
       [this] {
         keys::CoinsAtStart.set(50);
         start(2, keys::kModePuzzle);
         pressHint();
       },
       [](BoardChessLayer* b) { return b->getStarField()->getHintPopup(); }, false,
       "STRING_CANCEL_BTN_LABEL"},
      {"hint display",
       [this] {
         keys::CoinsAtStart.set(50);
         start(2, keys::kModePuzzle);
         pressHint();
         tapButton("STRING_OK_BTN_LABEL");
       },
       [](BoardChessLayer* b) { return b->getStarField()->getHintPopup(); }, false,
       "STRING_OK_BTN_LABEL"},
      {"rules",
       [this] {
         start(2);
         layer()->showBasicRulez();
       },
       [](BoardChessLayer* b) { return b->getRulesPopup(); }, false, "STRING_OK_BTN_LABEL"},
      {"achievement", [this] { solveToAchievement(); },
       [](BoardChessLayer* b) { return b->getAchievementPopup(); }, false, "STRING_OK_BTN_LABEL"},
      {"success",
       [this] {
         solveToAchievement();
         if (layer()->getAchievementPopup()) tapButton("STRING_OK_BTN_LABEL");
         advance(0.3f);
       },
       [](BoardChessLayer* b) { return b->getSuccessPopup(); }, true, ""},
      {"no next puzzle yet",
       [this] {
         solveToAchievement();
         if (layer()->getAchievementPopup()) tapButton("STRING_OK_BTN_LABEL");
         advance(0.3f);
         tapButton("STRING_NEXT");
       },
       [](BoardChessLayer* b) { return b->getUnavailablePopup(); }, true, ""},
      {"failure",
       [this] {
         start(2, keys::kModePuzzle);
         auto [f, to] = someWrongMove(layer()->getCurrentPuzzle()->getFirstGoodMove(), Kind::Quiet);
         playMove(f, to);
         advance(1.2f);
         auto [f2, t2] =
             someWrongMove(layer()->getCurrentPuzzle()->getFirstGoodMove(), Kind::Quiet);
         playMove(f2, t2);
         advance(3.0f);
       },
       [](BoardChessLayer* b) { return b->getFailedPopup(); }, true, ""},
      {"promotion",
       [this] {
         start(11);
         keyAndReply();
         playWord(layer()->getBlackPair()->getWhite());
       },
       [](BoardChessLayer* b) { return b->getPromotionPopup(); }, false, "STRING_QUEEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Days 2 and 11 fresh and locked; start() opens the one played.
    for (int day : {2, 11}) puzzle(day)->reset();
    c.open();
    BoardChessLayer* board = layer();
    ASSERT_NE(board, nullptr);
    scene::Node* popup = c.popup(board);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(board->isLocked());
    EXPECT_FALSE(board->acceptsTouches());

    // A white piece beside the pop-up, then every square beside it: nothing is selected,
    // nothing moves.
    const std::string position = board->generateFEN();
    const int piece = visibleWhitePiece(popup);
    if (piece >= 0) {  // a large pop-up may cover every white piece
      FieldInBoard* selected = board->getSelection().selected();
      tapSquare(piece);
      EXPECT_EQ(board->getSelection().selected(), selected);
    }
    const scene::Rect box = popup->getBoundingBoxInWorld();
    for (int s = 0; s < 64; ++s) {
      if (!box.containsPoint(centreOf(s))) tapSquare(s);
    }
    advance(0.5f);
    EXPECT_EQ(board->generateFEN(), position);

    // The header's menu and the star bar's buttons beside the pop-up do nothing.
    pressNode(board->getStarField()->getHintButton());
    pressNode(board->getStarField()->getUndoButton());
    std::function<scene::MenuItem*(scene::Node*)> find = [&](scene::Node* at) -> scene::MenuItem* {
      if (at->getName() == "header_menu") return dynamic_cast<scene::MenuItem*>(at);
      for (scene::Node* child : at->getChildren()) {
        if (scene::MenuItem* found = find(child)) return found;
      }
      return nullptr;
    };
    scene::MenuItem* menu = find(board->getScoreField());
    ASSERT_NE(menu, nullptr);
    pressNode(menu);
    advance(0.5f);
    ASSERT_EQ(layer(), board) << "still the same play";
    EXPECT_EQ(c.popup(board), popup) << "the same pop-up on show";

    scene::Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey();
    advance(0.5f);
    if (c.backLeaves) {
      EXPECT_EQ(runningName(), "menu") << "the back key ends the play as its menu does";
      continue;
    }
    ASSERT_EQ(layer(), board) << "the back key is held by the pop-up";
    ASSERT_EQ(c.popup(board), popup);

    tapButton(c.closeKey);
    advance(0.5f);
    if (layer() == board) {
      EXPECT_NE(c.popup(board), popup) << "closed by its own button";
    }
  }
}

}  // namespace
}  // namespace tarnwick::testing
