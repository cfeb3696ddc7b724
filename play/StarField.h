// StarField.h: the bar below the board: the puzzle's stars, the hint button with its two-step
// offer, and undo.
#pragma once

#include <cstdint>

#include <string>

#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

namespace tarnwick {

class BoardChessLayer;

// Hints are sold in two steps per move to find (the key, then the current variation's answer):
// the piece to move, then piece and target square. Each new step costs 10 coins ("CoinsAtStart")
// and every display costs 100 points (Puzzle::hintBought). What has been bought is stored in the
// records (Puzzle for the key, the current MovePair for the answer), so the offer and display
// steps here are rebuilt from those flags on every press. Undo starts the attempt again through
// a new game scene. Pop-ups go on the board layer. Game thread only.
class StarField : public scene::Layer {
 public:
  static constexpr int kHintPrice = 10;

  static StarField* create(BoardChessLayer* layer);
  bool initWithBoard(BoardChessLayer* layer);

  // The first n stars (1..3) full; any other n changes nothing.
  void setFullStars(int n);
  float getStarFieldHeight() const;
  // The width of the bar's pictures side by side at their own size.
  float getNaturalWidth() const;
  // Lays the bar out `width` points wide (the screen's width, or a side panel's): one row, or
  // below kStackBelowShare of the natural width two (the stars over the buttons).
  void layoutForWidth(float width);
  static constexpr float kStackBelowShare = 0.6f;
  // Puts the hint and coins pop-ups back over the board after it moved.
  void placePopups();
  float getBarScale() const { return barScale; }
  void setButtonsEnabled(bool on);
  // Before each black reply: enabled at opacity 255 when on, else disabled at 100.
  void setUndoEnabled(bool on);
  // The opacity of a button that does nothing at the moment.
  static constexpr std::uint8_t kDisabledOpacity = 100;

  void hintBtnCallback(scene::Ref* sender);
  void okBtnCallback(scene::Ref* sender);
  void showSecondHint();
  void cancelBtnCallback(scene::Ref* sender);
  void notEnoughCoins();
  void undoBtnCallback(scene::Ref* sender);
  void showButtonStates();
  // Reads the piece letter and target square of a move text ("Sf3", "Dxe7", "Ba7").
  void setSpriteStrForHint(const std::string& moveText);

  scene::MenuItem* getHintButton() const { return hintButton; }
  scene::MenuItem* getUndoButton() const { return undoButton; }
  scene::Sprite* getStar(int i) const { return stars[i]; }
  bool isStarFull(int i) const { return full[i]; }
  scene::Sprite* getHintPopup() const { return hintPopup; }
  scene::Sprite* getCoinsPopup() const { return coinsPopup; }
  // The label of the hint display (piece name, with the next-move wording in step 0).
  scene::Label* getHintLabel() const { return hintLabel; }
  scene::Label* getHintSquareLabel() const { return hintSquareLabel; }
  const std::string& getHintPieceName() const { return pieceName; }
  const std::string& getHintPiecePicture() const { return piecePicture; }
  const std::string& getHintSquare() const { return squareText; }
  int getOfferStep() const { return offerStep; }
  int getDisplayStep() const { return displayStep; }

 public:
  // For scene::createAutoreleasedWith; create... is the way to make one.
  StarField() = default;

 private:
  void openOffer();
  bool openHintFrame(const char* name);
  void removeHintPopup();
  bool buyStep(bool firstUsed, bool secondUsed, bool& boughtFirst, bool& boughtSecond);

  BoardChessLayer* layer = nullptr;  // owner
  std::string skin;
  scene::Sprite* background = nullptr;
  scene::Sprite* stars[3] = {nullptr, nullptr, nullptr};
  bool full[3] = {false, false, false};
  std::string emptyStar;
  std::string fullStar;
  scene::Menu* menu = nullptr;
  scene::MenuItem* hintButton = nullptr;
  scene::MenuItem* undoButton = nullptr;
  bool buttonsOn = true;     // no pop-up holds the board
  bool undoAllowed = false;  // a White move of this attempt stands
  float barScale = 1.0f;
  int offerStep = 0;
  int displayStep = 0;
  bool secondPhaseStarted = false;
  bool backAndNext = false;
  std::string piecePicture;
  std::string pieceName;
  std::string squareText;
  scene::Sprite* hintPopup = nullptr;   // child of the board layer while shown
  scene::Sprite* coinsPopup = nullptr;  // child of the board layer while shown
  scene::Label* hintLabel = nullptr;
  scene::Label* hintSquareLabel = nullptr;
  float popupFontSize = 34.0f;
};

}  // namespace tarnwick
