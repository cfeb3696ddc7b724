// MovePair.cpp: building a variation from its tokens and storing its flags.
#include "puzzle/MovePair.h"

#include "platform/SettingsStore.h"

namespace tarnwick {
namespace {

// Turns the two tokens of a variation into move words and keeps its four progress flags both in
// memory and in the settings store. The constructor builds the store keys once from day and field
// index, decodes the tokens and loads the flags. The setters then change the member and write the
// same key, so the two stay in step. Day 12 and field 4 give "UsedPuzzle_12_History_4".
std::string historyKey(const char* prefix, int day, int fieldIndex) {
  return std::string(prefix) + std::to_string(day) + "_History_" + std::to_string(fieldIndex);
}

}  // namespace

MovePair::MovePair(int day, int fieldIndex, const std::string& blackToken,
                   const std::string& whiteToken)
    : blackString(blackToken),
      whiteString(whiteToken),
      solvedKey(historyKey("Puzzle_", day, fieldIndex)),
      usedKey(historyKey("UsedPuzzle_", day, fieldIndex)),
      secondHintKey(historyKey("SecondHintPuzzle_", day, fieldIndex)),
      firstHintKey(historyKey("FirstHintPuzzle_", day, fieldIndex)) {
  // The flag separates a variation without a defence from a token of the wrong length, which
  // moveFromToken also turns into the null move.
  if (blackString == "~") {
    tilde = true;
    black = kNullMove;
  } else {
    black = moveFromToken(blackString);
  }
  white = moveFromToken(whiteString);

  platform::SettingsStore& store = platform::settings();
  solved = store.getBool(solvedKey, false);
  used = store.getBool(usedKey, false);
  firstHintUsed = store.getBool(firstHintKey, false);
  secondHintUsed = store.getBool(secondHintKey, false);
}

void MovePair::setSolved() {
  solved = true;
  platform::settings().setBool(solvedKey, true);
}

// Stores false instead of removing the key; the constructor reads both the same way.
void MovePair::setUnsolved() {
  solved = false;
  platform::settings().setBool(solvedKey, false);
}

void MovePair::setUsed(bool value) {
  used = value;
  platform::settings().setBool(usedKey, value);
}

void MovePair::setFirstHintUsed(bool value) {
  firstHintUsed = value;
  platform::settings().setBool(firstHintKey, value);
}

void MovePair::setSecondHintUsed(bool value) {
  secondHintUsed = value;
  platform::settings().setBool(secondHintKey, value);
}

}  // namespace tarnwick
