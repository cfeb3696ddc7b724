// KeyMove.h: the key move of a day as the two square names a script taps ("e2", "e4"), found on
// the catalogue board with the play layer's own target rules.
#pragma once

#include <string>
#include <utility>

namespace tarnwick::product {

// {from, to}; both empty when the day's entry or its key cannot be read.
std::pair<std::string, std::string> keyMoveSquares(int day);

// The whole first-play solution of a day whose Black defence cannot vary: the key and White's
// mating answer to the first variation, as four square names; empty when the day has more than
// two variations (a first play then picks one at random) or the squares cannot be found.
struct PlayLine {
  std::string keyFrom, keyTo, answerFrom, answerTo;
};
PlayLine fixedPlayLine(int day);

}  // namespace tarnwick::product
