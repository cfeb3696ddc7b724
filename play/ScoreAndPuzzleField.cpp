// ScoreAndPuzzleField.cpp: the header's layout, its move and score labels and the score clock.
#include "play/ScoreAndPuzzleField.h"

#include <algorithm>

#include "play/BoardChessLayer.h"
#include "puzzle/Puzzle.h"
#include "scene/Director.h"
#include "state/LanguageManager.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {
// Shows the header above the board: a menu button, a frame with moves and score, and a badge with
// the puzzle number. initWithBoard builds these once, and layoutForWidth then only scales and
// places them, in one row or stacked. In arcade mode a scheduled timer takes points off the
// layer's current puzzle, and updateScore copies the result back into score and the label. The
// puzzle holds the real score; the field here is a copy that tells the timer when to stop. This
// key names that timer wherever it is started, stopped or queried.
constexpr const char* kTimerKey = "scoreTimer";
}

ScoreAndPuzzleField* ScoreAndPuzzleField::create(BoardChessLayer* layer) {
  return scene::createAutoreleasedWith<ScoreAndPuzzleField>(&ScoreAndPuzzleField::initWithBoard,
                                                            layer);
}

ScoreAndPuzzleField::~ScoreAndPuzzleField() {
  // The scheduled callback captures this, so it must not outlive the header.
  enableTimer(false);
}

std::string ScoreAndPuzzleField::puzzleNumberText(int day) {
  std::string text = std::to_string(day);
  // Pads to three digits: 7 gives "007", 42 gives "042", and 365 stays as it is.
  if (text.size() == 1) return "00" + text;
  if (text.size() == 2) return "0" + text;
  return text;
}

bool ScoreAndPuzzleField::initWithBoard(BoardChessLayer* owner) {
  if (!owner || !Layer::init()) return false;
  layer = owner;
  // The layer must have its puzzle before it makes this header: score, mode and day are all read
  // from it here.
  Puzzle* puzzle = layer->getCurrentPuzzle();
  score = puzzle->getScore();

  background = scene::Sprite::create("frame_ingame.png");
  if (!background) return false;
  menuButton = scene::MenuItemImage::create("button_menu_0.png", "button_menu_1.png",
                                            [this](scene::Ref* s) { menuBtnCallback(s); });
  badge = scene::Sprite::create("icon_level_number.png");
  if (!menuButton || !badge) return false;
  menuButton->setName("header_menu");

  menu = scene::Menu::create(menuButton);
  // With the menu at the origin, the positions layoutForWidth gives the button count from the same
  // corner as those of the frame and the badge.
  menu->setPosition(0.0f, 0.0f);
  addChild(menu, 2);
  addChild(background, 1);
  addChild(badge, 1);
  const float height = background->getContentSize().height;
  const scene::Size bgSize = background->getContentSize();
  if (scene::Sprite* separator = scene::Sprite::create("separator.png")) {
    separator->setPosition(bgSize.width / 2.0f, bgSize.height / 2.0f);
    background->addChild(separator, 1);
  }
  const scene::Color3B dark = ui::darkColour();
  const scene::Color3B light = ui::lightColour();
  // The labels are children of the frame and placed in its unscaled size, so they follow when
  // layoutForWidth scales it. This one stays blank until setWhiteMoves is called.
  moveLabel = ui::scaledLabel("", ui::kBoldFont, 0.375f * height, dark);
  moveLabel->setPosition(bgSize.width / 4.0f, bgSize.height / 2.0f);
  background->addChild(moveLabel, 2);
  scoreLabel =
      ui::scaledLabel(puzzle->isArcade() ? "1800" : "", ui::kBoldFont, 0.375f * height, dark);
  // Moves are centred in the left half and the score in the right, either side of the separator.
  scoreLabel->setPosition(bgSize.width * 3.0f / 4.0f, bgSize.height / 2.0f);
  background->addChild(scoreLabel, 2);

  const scene::Size badgeSize = badge->getContentSize();
  scene::Label* caption = ui::scaledLabel(LanguageManager::Translate("STRING_PUZZLE_NR"),
                                          ui::kBoldFont, 0.25f * height, light);
  caption->setPosition(badgeSize.width / 2.0f, badgeSize.height * 0.72f);
  badge->addChild(caption, 2);
  numberLabel =
      ui::scaledLabel(puzzleNumberText(puzzle->getDay()), ui::kBoldFont, 0.375f * height, dark);
  numberLabel->setPosition(badgeSize.width / 2.0f, badgeSize.height * 0.35f);
  badge->addChild(numberLabel, 2);
  // A caption in a script of taller lines (the CJK face) or in large print would reach down
  // into the number: it is shrunk to the room above it.
  const float room =
      badgeSize.height * (0.72f - 0.35f) - numberLabel->getContentSize().height / 2.0f;
  const float half = caption->getContentSize().height / 2.0f;
  // On a badge 100 high the two centres are 37 apart; a number 30 high leaves 22 of room. A
  // caption 50 high needs 25, so it is scaled by 0.88. One that fits is left alone, never
  // enlarged.
  if (room > 0.0f && half > room) caption->setScale(room / half);
  layoutForWidth(scene::Director::getInstance()->getVisibleSize().width);

  if (puzzle->isArcade()) {
    // Started first so that a score already at 0 stops it at once.
    enableTimer(true);
    timer();
  }
  return true;
}

void ScoreAndPuzzleField::setWhiteMoves(int n) {
  moveLabel->setString(LanguageManager::Translate("STRING_MOVE") + " " + std::to_string(n));
}

void ScoreAndPuzzleField::updateScore() {
  Puzzle* puzzle = layer->getCurrentPuzzle();
  // The clamp keeps a negative score off the label and makes the next tick stop the timer.
  score = std::max(0, puzzle->getScore());
  if (puzzle->isArcade()) scoreLabel->setString(std::to_string(score));
}

void ScoreAndPuzzleField::timer() {
  if (score <= 0) {
    enableTimer(false);
    return;
  }
  layer->getCurrentPuzzle()->decrementScore();
  --score;
  // Reads the puzzle again, so its value replaces the local count and the two cannot drift apart.
  updateScore();
}

void ScoreAndPuzzleField::enableTimer(bool on) {
  if (on) {
    schedule([this](float) { timer(); }, kTickSeconds, kTimerKey);
  } else {
    unschedule(kTimerKey);
  }
}

bool ScoreAndPuzzleField::isTimerEnabled() const {
  return isScheduled(kTimerKey);
}

void ScoreAndPuzzleField::setButtonsEnabled(bool on) {
  if (!menuButton) return;
  menuButton->setEnabled(on);
  menuButton->setOpacity(on ? 255 : 100);  // dimmed while a pop-up holds the board
}

float ScoreAndPuzzleField::getScoreFieldHeight() const {
  return getContentSize().height;
}

float ScoreAndPuzzleField::getNaturalWidth() const {
  return background->getContentSize().width + menuButton->getContentSize().width +
         badge->getContentSize().width;
}

void ScoreAndPuzzleField::layoutForWidth(float width) {
  const float bgWidth = background->getContentSize().width;
  const float height = background->getContentSize().height;
  const float menuWidth = menuButton->getContentSize().width;
  const float badgeWidth = badge->getContentSize().width;
  if (width >= kStackBelowShare * getNaturalWidth()) {
    // Menu button on the left, the frame with moves | score in the middle, the number badge
    // right, all at one scale that fills `width`.
    contentScale = getNaturalWidth() / width;
    // Parts 100, 400 and 140 wide make 640; for a width of 480, contentScale is 1.33 and
    // everything is drawn at 0.75. The badge is then centred at 427.5 and ends exactly at 480.
    const float scale = 1.0f / contentScale;
    setContentSize(scene::Size(width, height * scale));
    menuButton->setScale(scale);
    menuButton->setPosition(menuWidth * scale / 2.0f, height * scale / 2.0f);
    background->setScale(scale);
    background->setPosition((menuWidth + bgWidth / 2.0f) * scale, height * scale / 2.0f);
    badge->setScale(scale);
    badge->setPosition((menuWidth + bgWidth + badgeWidth / 2.0f) * scale, height * scale / 2.0f);
    return;
  }
  // Too narrow for one row (a side panel): the menu button and the badge above, each as large
  // as half the width allows, and the frame under them across the whole width.
  const float buttonScale = std::min(1.0f, width / (menuWidth + badgeWidth));
  // The button and badge share one factor, capped at 1, so side by side they never exceed the
  // width; the frame has its own and may grow. At width 200, parts of 100 and 140 get 0.83 and a
  // frame of 400 gets 0.5. contentScale follows the frame alone.
  const float frameScale = width / bgWidth;
  contentScale = 1.0f / frameScale;
  const float buttonsHeight =
      std::max(menuButton->getContentSize().height, badge->getContentSize().height) * buttonScale;
  const float frameHeight = height * frameScale;
  constexpr float kRowGap = 6.0f;
  setContentSize(scene::Size(width, frameHeight + kRowGap + buttonsHeight));
  background->setScale(frameScale);
  background->setPosition(width / 2.0f, frameHeight / 2.0f);
  // y grows upwards, so the upper row starts above the frame and the gap: a frame 40 high and
  // buttons 50 high put this centre at 71.
  const float buttonsY = frameHeight + kRowGap + buttonsHeight / 2.0f;
  menuButton->setScale(buttonScale);
  menuButton->setPosition(menuWidth * buttonScale / 2.0f, buttonsY);
  badge->setScale(buttonScale);
  badge->setPosition(width - badgeWidth * buttonScale / 2.0f, buttonsY);
}

void ScoreAndPuzzleField::menuBtnCallback(scene::Ref*) {
  ui::playClick();
  layer->showMainMenu();
}

}  // namespace tarnwick
