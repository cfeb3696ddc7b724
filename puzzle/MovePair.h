// MovePair.h: one variation of a puzzle: Black's defence, White's answer and their stored flags.
#pragma once

#include <string>

#include "puzzle/MoveWord.h"

namespace tarnwick {

// A variation of a two-move problem. The four flags live in the settings store under
// "<prefix>_<day>_History_<fieldIndex>", where fieldIndex is the catalogue field number of the
// Black token (2, 4, 6, ...), never the pair's position: saved progress depends on those names,
// so they must not change when pairs are renumbered. Every setter writes its key before it
// returns. Owned by its Puzzle. Game thread only (or the progress-reset worker, alone).
class MovePair {
 public:
  // Builds the pair from its two tokens (Black may be "~": no defence in this variation) and
  // reads its four flags from the store (absent keys read false).
  MovePair(int day, int fieldIndex, const std::string& black, const std::string& white);

  const std::string& getBlackString() const { return blackString; }
  const std::string& getWhiteString() const { return whiteString; }
  // The null move when isTilde().
  MoveWord getBlack() const { return black; }
  MoveWord getWhite() const { return white; }
  bool isTilde() const { return tilde; }

  // Position in the puzzle's list, 0 first.
  void setIndex(int position) { index = static_cast<unsigned int>(position); }
  unsigned int getIndex() const { return index; }
  std::string getIndexStr() const { return std::to_string(index); }

  bool isSolved() const { return solved; }
  void setSolved();
  void setUnsolved();
  bool isUsed() const { return used; }
  void setUsed(bool value);
  bool isFirstHintUsed() const { return firstHintUsed; }
  void setFirstHintUsed(bool value);
  bool isSecondHintUsed() const { return secondHintUsed; }
  void setSecondHintUsed(bool value);

  const std::string& getSolvedKey() const { return solvedKey; }
  const std::string& getUsedKey() const { return usedKey; }
  const std::string& getFirstHintKey() const { return firstHintKey; }
  const std::string& getSecondHintKey() const { return secondHintKey; }

 private:
  std::string blackString;
  std::string whiteString;
  std::string solvedKey;
  std::string usedKey;
  std::string secondHintKey;
  std::string firstHintKey;
  unsigned int index = 0;
  MoveWord black = kNullMove;
  MoveWord white = kNullMove;
  bool used = false;
  bool solved = false;
  bool tilde = false;
  bool firstHintUsed = false;
  bool secondHintUsed = false;
};

}  // namespace tarnwick
