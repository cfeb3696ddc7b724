// ScoreAndPuzzleField.h: the bar above the board: puzzle number, move counter, score and its clock.
#pragma once

#include <string>

#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

namespace tarnwick {

class BoardChessLayer;

// Shows the puzzle number ("007"), "Move n" and, in arcade mode, the running score, and holds
// the menu button. In arcade mode it runs the score clock: one point off the puzzle's score per
// second (a timer of this node), the first point at set-up, until the puzzle is finished
// (enableTimer(false)) or the score is 0. The clock does not pause under a pop-up. Its menu
// button leaves for the main menu without resetting the puzzle (the board layer's own menu
// action does reset an unsolved one). Game thread only.
class ScoreAndPuzzleField : public scene::Layer {
 public:
  static constexpr float kTickSeconds = 1.0f;

  static ScoreAndPuzzleField* create(BoardChessLayer* layer);
  bool initWithBoard(BoardChessLayer* layer);
  ~ScoreAndPuzzleField() override;

  // "<Translate(STRING_MOVE)> n".
  void setWhiteMoves(int n);
  void updateScore();
  void timer();
  void enableTimer(bool on);
  bool isTimerEnabled() const;
  void setButtonsEnabled(bool on);
  // The bar's height as laid out (design points).
  float getScoreFieldHeight() const;
  // The width of the bar's pictures side by side at their own size.
  float getNaturalWidth() const;
  // Lays the bar out `width` points wide (the screen's width, or a side panel's): one row, or
  // below kStackBelowShare of the natural width two (buttons over the frame).
  void layoutForWidth(float width);
  static constexpr float kStackBelowShare = 0.6f;
  float getContentScale() const { return contentScale; }
  void menuBtnCallback(scene::Ref* sender);

  int getDisplayedScore() const { return score; }
  scene::Label* getMoveLabel() const { return moveLabel; }
  scene::Label* getScoreLabel() const { return scoreLabel; }
  scene::Label* getNumberLabel() const { return numberLabel; }
  scene::MenuItem* getMenuButton() const { return menuButton; }

  // "7" -> "007", "42" -> "042", "120" -> "120".
  static std::string puzzleNumberText(int day);

 public:
  // For scene::createAutoreleasedWith; create... is the way to make one.
  ScoreAndPuzzleField() = default;

 private:
  BoardChessLayer* layer = nullptr;  // owner
  scene::Sprite* background = nullptr;
  scene::Sprite* badge = nullptr;
  scene::Label* moveLabel = nullptr;
  scene::Label* scoreLabel = nullptr;
  scene::Label* numberLabel = nullptr;
  scene::MenuItem* menuButton = nullptr;
  scene::Menu* menu = nullptr;
  float contentScale = 1.0f;
  int score = 0;
};

}  // namespace tarnwick
