// ResizeTest.cpp: a window turned while the player is in the middle of something keeps it: the
// selected piece, a piece on its way, the score clock, an open pop-up, the grid's scroll place.
#include <gtest/gtest.h>

#include <utility>

#include "engine/board.h"
#include "play/BoardChessLayer.h"
#include "play/FieldInBoard.h"
#include "play/GameScene.h"
#include "play/ScoreAndPuzzleField.h"
#include "play/rules/MoveRules.h"
#include "puzzle/MovePair.h"
#include "puzzle/MoveWord.h"
#include "screens/MenuButtonsLayer.h"
#include "screens/MenuScene.h"
#include "screens/NewLevelSelectLayer.h"
#include "screens/NewLevelSelectScene.h"
#include "screens/Relayout.h"
#include "state/DesignManager.h"
#include "tests/layout/LayoutProbe.h"
#include "tests/screens/ScreensHarness.h"

namespace tarnwick::testing {
namespace {

class Resize : public ScreensHarness {
 protected:
  void SetUp() override {
    ScreensHarness::SetUp();
    keys::ShowRulez.set(false);
  }

  // The window takes `width` x `height` pixels as the application handles it.
  void turnTo(int width, int height) {
    scene::Director* director = scene::Director::getInstance();
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    const Design design =
        DesignManager::getDesignForFrame(static_cast<float>(width), static_cast<float>(height));
    director->setDesignResolutionSize(design.designSize.width, design.designSize.height,
                                      design.policy);
  }

  // A tap on the centre of an engine square, which must be on show.
  void tapSquare(BoardChessLayer* layer, int square) {
    FieldInBoard* field = layer->getFieldFromSquare(square);
    ASSERT_NE(field, nullptr);
    const float side = layer->getSquareSide();
    const scene::Vec2 centre = layer->getGameboard()->convertToWorldSpace(
        scene::Vec2(field->getX() + side / 2.0f, field->getY() + side / 2.0f));
    ASSERT_TRUE(scene::Director::getInstance()->getVisibleRect().containsPoint(centre))
        << "square " << square << " is off the frame at (" << centre.x << ", " << centre.y << ")";
    tapAt(centre);
  }

  // The white move to `move`'s destination on the board as it stands: (from, to).
  static std::pair<int, int> whiteMove(BoardChessLayer* layer, MoveWord move) {
    merlon::Board engine;
    EXPECT_TRUE(loadEngineBoard(layer->plainBoard(), merlon::White, engine));
    return {findStartMove(engine, moveDestination(move), movePieceType(move), true),
            moveDestination(move)};
  }
};

TEST_F(Resize, APuzzleStartedInPortraitIsFinishedInLandscapeWithItsSelectionMoveAndClock) {
  keys::ModeForPlay.set(keys::kModeArcade);
  GameScene* game = start(GameScene::createWithDay(1));
  run(0.3f);
  BoardChessLayer* layer = game->getBoardLayer();
  ASSERT_NE(layer, nullptr);
  const auto key = whiteMove(layer, layer->getCurrentPuzzle()->getFirstGoodMove());
  ASSERT_NE(key.first, 127);

  tapSquare(layer, key.first);
  FieldInBoard* selected = layer->getSelection().selected();
  ASSERT_NE(selected, nullptr) << "the key's piece is not selected";
  ScoreAndPuzzleField* header = layer->getScoreField();
  const int scoreBefore = header->getDisplayedScore();
  turnTo(1280, 720);
  run(0.1f);
  EXPECT_EQ(scene::Director::getInstance()->getRunningScene(), game)
      << "a new game scene was built";
  EXPECT_EQ(game->getBoardLayer(), layer);
  EXPECT_EQ(layer->getSelection().selected(), selected) << "the selection was lost";
  EXPECT_EQ(layer->getScoreField(), header);
  EXPECT_TRUE(header->isTimerEnabled()) << "the score clock stopped";
  run(2.0f);
  EXPECT_LE(header->getDisplayedScore(), scoreBefore - 2)
      << "the clock stood still across the turn";
  EXPECT_EQ(layer->getSelection().selected(), selected);
  expectPlayableLayout(game, true, {"header_menu", "hint"});
  // Landscape: the board at the full height, the header beside it, not over it.
  const scene::Rect board = layer->getBoardSprite()->getBoundingBoxInWorld();
  EXPECT_GT(board.size.height, 0.9f * scene::Director::getInstance()->getVisibleSize().height);
  EXPECT_GE(layer->getScoreField()->getBoundingBoxInWorld().getMinX(), board.getMaxX() - 0.5f);

  // The key lands while the window turns back: the piece on its way arrives and is judged.
  tapSquare(layer, key.second);
  run(0.05f);
  turnTo(768, 1024);
  run(2.0f);
  EXPECT_TRUE(layer->getFirstMoveDone()) << "the key played across the turn was not taken";
  ASSERT_NE(layer->getBlackPair(), nullptr);
  turnTo(1280, 720);
  run(0.1f);
  const auto answer = whiteMove(layer, layer->getBlackPair()->getWhite());
  ASSERT_NE(answer.first, 127);
  tapSquare(layer, answer.first);
  tapSquare(layer, answer.second);
  run(1.5f);
  EXPECT_TRUE(layer->getCurrentPuzzle()->isSolved())
      << "the answer played on the turned board did not mate";
  ASSERT_NE(layer->getOpenPopup(), nullptr) << "no end of the puzzle on show";
  expectPlayableLayout(layer->getOpenPopup(), false);
}

TEST_F(Resize, AnOpenPopUpStaysOpenAndItsButtonsWork) {
  GameScene* game = start(GameScene::createWithDay(1));
  run(0.3f);
  BoardChessLayer* layer = game->getBoardLayer();
  layer->showBasicRulez();
  scene::Node* popup = layer->getOpenPopup();
  ASSERT_NE(popup, nullptr);
  turnTo(1280, 720);
  run(0.1f);
  EXPECT_EQ(layer->getOpenPopup(), popup);
  // The dim follows the new shape: all of the screen stays under it, the credit line beside
  // the board too.
  const scene::Node* dim = ui::findNamed(popup, "dim");
  ASSERT_NE(dim, nullptr);
  const scene::Rect dimmed = dim->getBoundingBoxInWorld();
  const scene::Rect visible = scene::Director::getInstance()->getVisibleRect();
  const auto covers = [&dimmed](const scene::Rect& box) {
    return dimmed.getMinX() <= box.getMinX() + 0.5f && dimmed.getMaxX() >= box.getMaxX() - 0.5f &&
           dimmed.getMinY() <= box.getMinY() + 0.5f && dimmed.getMaxY() >= box.getMaxY() - 0.5f;
  };
  EXPECT_TRUE(covers(visible)) << "dimmed " << dimmed.getMinX() << ".." << dimmed.getMaxX()
                               << " of " << visible.getMinX() << ".." << visible.getMaxX();
  const scene::Node* credit = layer->getChildByName("credit");
  ASSERT_NE(credit, nullptr);
  EXPECT_TRUE(covers(credit->getBoundingBoxInWorld()));
  const std::vector<Touchable> shown = expectPlayableLayout(popup, false);
  ASSERT_EQ(shown.size(), 1u) << "the rules pop-up has its one button";
  tap(shown[0].node);
  EXPECT_EQ(layer->getOpenPopup(), nullptr) << "its OK did not close it";
  EXPECT_TRUE(layer->acceptsTouches());

  // The main menu's question is built anew with the menu and is still asked.
  MenuScene* menu = start(MenuScene::create());
  menu->getButtonsLayer()->showUnavailableNextPuzzle();
  turnTo(768, 1024);
  run(0.1f);
  ASSERT_NE(menu->getButtonsLayer()->getRateOrUnavailablePopup(), nullptr);
  EXPECT_NE(ui::findNamed(menu->getButtonsLayer()->getRateOrUnavailablePopup(), "message"),
            nullptr);
  EXPECT_FALSE(menu->getButtonsLayer()->getItem(MenuButtonsLayer::kPlayTag)->isEnabled())
      << "the menu under the question took touches again";
}

TEST_F(Resize, TheGridKeepsTheRowsInViewAcrossATurn) {
  NewLevelSelectScene* grid = start(NewLevelSelectScene::create());
  run(0.5f);
  scene::TableView* table = grid->getLayer()->getTable();
  ASSERT_NE(table, nullptr);
  // Scrolled so that day 41's row is the top one in view.
  const float row = grid->getLayer()->getTileSide() + NewLevelSelectLayer::kMargin;
  table->setContentOffset(scene::Vec2(0, table->getMinContainerOffset().y + 10 * row));
  run(0.1f);
  auto topDay = [&] {
    const NewLevelSelectLayer* layer = grid->getLayer();
    const scene::Rect view = layer->getTable()->getBoundingBoxInWorld();
    for (int day = 1; day <= 200; day += 4) {
      const scene::Node* tile = ui::findNamed(layer->getTable(), "day" + std::to_string(day));
      if (tile == nullptr) continue;
      const scene::Rect box = tile->getBoundingBoxInWorld();
      if (box.getMaxY() <= view.getMaxY() + 1.0f) return day;
    }
    return 0;
  };
  EXPECT_EQ(topDay(), 41);
  turnTo(1280, 720);
  run(0.1f);
  EXPECT_EQ(topDay(), 41) << "the grid jumped";
  expectPlayableLayout(grid, false);
  turnTo(360, 640);
  run(0.1f);
  EXPECT_EQ(topDay(), 41) << "the grid jumped";
}

}  // namespace
}  // namespace tarnwick::testing
