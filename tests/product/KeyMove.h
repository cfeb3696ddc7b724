// KeyMove.h: the key move of a day as the two square names a script taps ("e2", "e4"), found on
// the catalogue board with the play layer's own target rules.
#pragma once

#include <string>
#include <utility>

namespace tarnwick::product {

// {from, to}; both empty when the day's entry or its key cannot be read.
std::pair<std::string, std::string> keyMoveSquares(int day);

}  // namespace tarnwick::product
