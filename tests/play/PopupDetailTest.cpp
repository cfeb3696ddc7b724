// PopupDetailTest.cpp: what the pop-ups and bars show: the wheel's segments, the success
// pop-up's toggle, cut captions, the puzzle number, the stars in each mode.
#include <algorithm>
#include <functional>
#include <tuple>

#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "play/popups/SuccessPopup.h"
#include "scene/Menu.h"
#include "tests/play/PlayHarness.h"
#include "widgets/MenuButton.h"
#include "widgets/UiKit.h"

namespace tarnwick::testing {
namespace {

class PopupDetail : public PlayHarness {
 protected:
  void solveCurrent() {
    playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
    advance(1.2f);
    playWord(layer()->getBlackPair()->getWhite());
    advance(0.7f);
    if (layer()->getAchievementPopup()) tapButton("STRING_OK_BTN_LABEL");
    advance(0.3f);
  }
};

TEST_F(PopupDetail, SevenVariationsThreeSolvedShowThreeSolvedSegmentsAt515DegreeSteps) {
  Puzzle* p = puzzle(2);
  const std::vector<MovePair*> pairs = p->getMovesHistory();
  ASSERT_EQ(pairs.size(), 7u);
  p->setOpened();
  pairs[1]->setSolved();
  pairs[2]->setSolved();
  forceVariation(2, 1);
  start(2);
  solveCurrent();
  ASSERT_NE(layer()->getSuccessPopup(), nullptr);
  scene::Node* wheel = layer()->getSuccessPopup()->getChildByName("wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(static_cast<scene::Label*>(wheel->getChildByName("count"))->getString(), "3/7");
  std::vector<float> solved, open;
  for (scene::Node* child : wheel->getChildren()) {
    if (child->getName() == "solved") solved.push_back(child->getRotation());
    if (child->getName() == "open") open.push_back(child->getRotation());
  }
  EXPECT_EQ(solved, (std::vector<float>{0.0f, 51.5f, 103.0f}));
  EXPECT_EQ(open.size(), 7u);
  EXPECT_EQ(layer()->getCurrentPuzzle()->getStars(), 2);
}

// The screen behind a pop-up is dimmed over the whole visible area, under the pop-up's frame.
TEST_F(PopupDetail, TheScreenDimsBehindEveryPopUp) {
  start(1);
  solveCurrent();
  scene::Sprite* popup = layer()->getSuccessPopup();
  ASSERT_NE(popup, nullptr);
  const scene::Node* dim = nullptr;
  for (const scene::Node* child : popup->getChildren()) {
    if (child->getChildByName("dim") != nullptr && child->getLocalZOrder() < 0) {
      dim = child->getChildByName("dim");
    }
  }
  ASSERT_NE(dim, nullptr) << "no dimming layer drawn before the frame";
  const scene::Rect covered = dim->getBoundingBoxInWorld();
  const scene::Rect visible = ui::visibleRect();
  EXPECT_LE(covered.getMinX(), visible.getMinX() + 0.5f);
  EXPECT_LE(covered.getMinY(), visible.getMinY() + 0.5f);
  EXPECT_GE(covered.getMaxX(), visible.getMaxX() - 0.5f);
  EXPECT_GE(covered.getMaxY(), visible.getMaxY() - 0.5f);
  EXPECT_GT(dim->getDisplayedOpacity(), 0);
  // Nothing under the pop-up looks pressable.
  for (scene::MenuItem* button :
       {layer()->getStarField()->getHintButton(), layer()->getStarField()->getUndoButton(),
        layer()->getScoreField()->getMenuButton()}) {
    SCOPED_TRACE(button->getName());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getOpacity(), StarField::kDisabledOpacity);
  }
}

// The success pop-up is laid out from its content in both modes: everything inside the frame's
// border, the title, score row, wheel and buttons one under the other without touching.
TEST_F(PopupDetail, TheSuccessPopUpStacksItsContentInsideTheFrame) {
  for (const char* mode : {keys::kModeArcade, keys::kModePuzzle}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    start(1, mode);
    solveCurrent();
    scene::Sprite* popup = layer()->getSuccessPopup();
    ASSERT_NE(popup, nullptr);
    const scene::Size size = popup->getContentSize();
    const float border = SuccessPopup::kBorderShare * size.height - 0.5f;
    std::vector<scene::Rect> stack;  // top to bottom
    for (const char* name : {"title", "score", "wheel"}) {
      if (const scene::Node* node = popup->getChildByName(name))
        stack.push_back(node->getBoundingBox());
    }
    std::vector<scene::Rect> buttons;
    std::function<void(const scene::Node*)> collect = [&](const scene::Node* node) {
      for (const scene::Node* child : node->getChildren()) {
        if (dynamic_cast<const MenuButton*>(child)) buttons.push_back(child->getBoundingBox());
        if (dynamic_cast<const scene::Menu*>(child)) collect(child);
      }
    };
    collect(popup);
    ASSERT_GE(buttons.size(), 3u);
    std::sort(buttons.begin(), buttons.end(),
              [](const scene::Rect& a, const scene::Rect& b) { return a.getMaxY() > b.getMaxY(); });
    stack.insert(stack.end(), buttons.begin(), buttons.end());
    EXPECT_EQ(stack.size(), buttons.size() + (std::string(mode) == keys::kModeArcade ? 3u : 2u));
    for (std::size_t i = 0; i < stack.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_GE(stack[i].getMinY(), border);
      EXPECT_LE(stack[i].getMaxY(), size.height - border);
      if (i > 0) {
        EXPECT_LE(stack[i].getMaxY(), stack[i - 1].getMinY() + 0.5f) << "touches the one above";
      }
    }
  }
}

// At the standard portrait size the board and its star bar are centred in the room under the
// header: the band left under the bar is the gap above the board.
TEST_F(PopupDetail, TheBoardAndItsBarAreCentredUnderTheHeader) {
  start(2);
  const scene::Rect header = layer()->getScoreField()->getBoundingBoxInWorld();
  const scene::Rect board = layer()->getBoardSprite()->getBoundingBoxInWorld();
  const scene::Rect bar = layer()->getStarField()->getBoundingBoxInWorld();
  const scene::Rect visible = ui::visibleRect();
  const float above = header.getMinY() - board.getMaxY();
  const float below = bar.getMinY() - visible.getMinY();
  EXPECT_GT(above, 0.0f);
  EXPECT_NEAR(below, above, 2.0f);
}

TEST_F(PopupDetail, TheToggleLowersThePopUpAndBringsItBack) {
  start(1);
  solveCurrent();
  scene::Sprite* popup = layer()->getSuccessPopup();
  ASSERT_NE(popup, nullptr);
  const scene::Vec2 centred = popup->getPosition();
  tapButton("toggle");
  EXPECT_LT(popup->getPositionY(), centred.y);
  // The top band with the toggle stays over the board picture.
  const float top =
      popup->getPositionY() + popup->getContentSize().height * popup->getScaleY() / 2.0f;
  EXPECT_GT(top, 0.0f);
  EXPECT_LT(top, layer()->getBoardSprite()->getContentSize().height);
  tapButton("toggle");
  EXPECT_EQ(popup->getPosition(), centred);
}

TEST_F(PopupDetail, LeavingASolvedPuzzleThroughTheMenuKeepsItsStars) {
  start(1);
  solveCurrent();
  EXPECT_EQ(findButton("header_menu"), nullptr) << "disabled under the pop-up";
  scene::Director::getInstance()->getBackKeyDispatcher()->dispatchBackKey();
  advance(0.5f);
  EXPECT_EQ(runningName(), "menu");
  EXPECT_TRUE(puzzle(1)->isSolved());
  EXPECT_EQ(puzzle(1)->getStars(), 3);
}

TEST_F(PopupDetail, StarsInPuzzleModeStayHiddenBelowTwo) {
  start(2, keys::kModePuzzle);
  StarField* bar = layer()->getStarField();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->getStar(i)->getOpacity(), 1);
  bar->setFullStars(0);
  bar->setFullStars(7);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(bar->isStarFull(i)) << "0 and 7 change nothing";
  bar->setFullStars(2);
  EXPECT_TRUE(bar->isStarFull(1));
  EXPECT_FALSE(bar->isStarFull(2));
}

TEST_F(PopupDetail, TallScreensGetSeparatorLinesAndTheHeaderStaysAtTheTop) {
  scene::Director* director = scene::Director::getInstance();
  for (const auto& [width, height, lines] :
       {std::tuple{768.0f, 1024.0f, 0}, std::tuple{576.0f, 1024.0f, 2}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(width)) + "x" +
                 std::to_string(static_cast<int>(height)));
    director->setFrameSize(width, height);
    director->setDesignResolutionSize(width, height, scene::ResolutionPolicy::FixedHeight);
    start(2);
    int found = 0;
    for (scene::Node* child : layer()->getChildren()) {
      auto* sprite = dynamic_cast<scene::Sprite*>(child);
      if (sprite && sprite != layer()->getBoardSprite() && sprite->getTexture() &&
          renderer.textureInfo(sprite->getTexture()->getId())->source.ends_with("line.png")) {
        ++found;
      }
    }
    EXPECT_EQ(found, lines);
    ScoreAndPuzzleField* header = layer()->getScoreField();
    const float top = director->getVisibleOrigin().y + director->getVisibleSize().height;
    EXPECT_FLOAT_EQ(header->getPositionY() + header->getScoreFieldHeight(), top);
    const float boardTop = layer()->getBoardSprite()->getBoundingBox().getMaxY();
    EXPECT_LE(boardTop, header->getPositionY()) << "the board sits below the header";
    EXPECT_LE(
        layer()->getStarField()->getPositionY() + layer()->getStarField()->getStarFieldHeight(),
        layer()->getBoardSprite()->getBoundingBox().getMinY() + 0.01f)
        << "the star bar sits below the board";
  }
}

TEST(PlayText, PuzzleNumbersHaveThreeDigits) {
  EXPECT_EQ(ScoreAndPuzzleField::puzzleNumberText(5), "005");
  EXPECT_EQ(ScoreAndPuzzleField::puzzleNumberText(42), "042");
  EXPECT_EQ(ScoreAndPuzzleField::puzzleNumberText(199), "199");
}

TEST(PlayText, CaptionsAreCutByCharactersNotBytes) {
  EXPECT_EQ(ui::cutCaption("Wiederholen!", 9), "Wiederhol...");
  EXPECT_EQ(ui::cutCaption("Retry", 9), "Retry");
  EXPECT_EQ(ui::cutCaption("Повторить ещё", 9), "Повторить...");
  EXPECT_EQ(ui::cutCaption("Débloquer", 6), "Débloq...");
  EXPECT_EQ(ui::cutCaption("anything", 0), "anything");
}

}  // namespace
}  // namespace tarnwick::testing
