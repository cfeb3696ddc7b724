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
constexpr const char* kTimerKey = "scoreTimer";
}

ScoreAndPuzzleField* ScoreAndPuzzleField::create(BoardChessLayer* layer) {
  auto* field = new ScoreAndPuzzleField();
  if (!field->initWithBoard(layer)) {
    field->release();
    return nullptr;
  }
  field->autorelease();
  return field;
}

ScoreAndPuzzleField::~ScoreAndPuzzleField() { enableTimer(false); }

std::string ScoreAndPuzzleField::puzzleNumberText(int day) {
  std::string text = std::to_string(day);
  if (text.size() == 1) return "00" + text;
  if (text.size() == 2) return "0" + text;
  return text;
}

bool ScoreAndPuzzleField::initWithBoard(BoardChessLayer* owner) {
  if (!owner || !Layer::init()) return false;
  layer = owner;
  Puzzle* puzzle = layer->getCurrentPuzzle();
  score = puzzle->getScore();

  background = scene::Sprite::create("frame_ingame.png");
  if (!background) return false;
  menuButton = scene::MenuItemImage::create("button_menu_0.png", "button_menu_1.png",
                                            [this](scene::Ref* s) { menuBtnCallback(s); });
  scene::Sprite* badge = scene::Sprite::create("icon_level_number.png");
  if (!menuButton || !badge) return false;
  menuButton->setName("header_menu");

  const scene::Size visible = scene::Director::getInstance()->getVisibleSize();
  const float bgWidth = background->getContentSize().width;
  const float height = background->getContentSize().height;
  contentScale = (bgWidth + menuButton->getContentSize().width + badge->getContentSize().width) / visible.width;
  const float scale = 1.0f / contentScale;
  setContentSize(scene::Size(visible.width, height * scale));

  // Menu button on the left, the frame with moves | score in the middle, the number badge right.
  const float menuWidth = menuButton->getContentSize().width * scale;
  menuButton->setScale(scale);
  menuButton->setPosition(menuWidth / 2.0f, height * scale / 2.0f);
  menu = scene::Menu::create(menuButton);
  menu->setPosition(0.0f, 0.0f);
  addChild(menu, 2);

  background->setScale(scale);
  background->setPosition(menuWidth + bgWidth * scale / 2.0f, height * scale / 2.0f);
  addChild(background, 1);
  const scene::Size bgSize = background->getContentSize();
  if (scene::Sprite* separator = scene::Sprite::create("separator.png")) {
    separator->setPosition(bgSize.width / 2.0f, bgSize.height / 2.0f);
    background->addChild(separator, 1);
  }
  const scene::Color3B dark = ui::darkColour();
  const scene::Color3B light = ui::lightColour();
  moveLabel = ui::scaledLabel("", ui::kBoldFont, 0.375f * height, dark);
  moveLabel->setPosition(bgSize.width / 4.0f, bgSize.height / 2.0f);
  background->addChild(moveLabel, 2);
  scoreLabel = ui::scaledLabel(puzzle->isArcade() ? "1800" : "", ui::kBoldFont, 0.375f * height, dark);
  scoreLabel->setPosition(bgSize.width * 3.0f / 4.0f, bgSize.height / 2.0f);
  background->addChild(scoreLabel, 2);

  badge->setScale(scale);
  badge->setPosition(menuWidth + bgWidth * scale + badge->getContentSize().width * scale / 2.0f,
                     height * scale / 2.0f);
  addChild(badge, 1);
  const scene::Size badgeSize = badge->getContentSize();
  scene::Label* caption = ui::scaledLabel(LanguageManager::Translate("STRING_PUZZLE_NR"), ui::kBoldFont,
                                        0.25f * height, light);
  caption->setPosition(badgeSize.width / 2.0f, badgeSize.height * 0.72f);
  badge->addChild(caption, 2);
  numberLabel = ui::scaledLabel(puzzleNumberText(puzzle->getDay()), ui::kBoldFont, 0.375f * height, dark);
  numberLabel->setPosition(badgeSize.width / 2.0f, badgeSize.height * 0.35f);
  badge->addChild(numberLabel, 2);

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
  updateScore();
}

void ScoreAndPuzzleField::enableTimer(bool on) {
  if (on) {
    schedule([this](float) { timer(); }, kTickSeconds, kTimerKey);
  } else {
    unschedule(kTimerKey);
  }
}

bool ScoreAndPuzzleField::isTimerEnabled() const { return isScheduled(kTimerKey); }

void ScoreAndPuzzleField::setButtonsEnabled(bool on) {
  if (!menuButton) return;
  menuButton->setEnabled(on);
  menuButton->setOpacity(on ? 255 : 100);  // dimmed while a pop-up holds the board
}

float ScoreAndPuzzleField::getScoreFieldHeight() const { return getContentSize().height; }

void ScoreAndPuzzleField::menuBtnCallback(scene::Ref*) {
  ui::playClick();
  layer->showMainMenu();
}

}  // namespace tarnwick
