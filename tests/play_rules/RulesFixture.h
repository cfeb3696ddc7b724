// RulesFixture.h: positions for the rules tests written as a short piece list.
#pragma once
#include <sstream>
#include <string>
#include "play/rules/PlainBoard.h"

namespace tarnwick::testing {

// "Ke1 Pa2 kd8 rb3": English letters PNBRQK, upper case White, then the square.
inline PlainBoard boardOf(const std::string& pieces) {
  static constexpr std::string_view kLetters = "PNBRQK";
  PlainBoard board;
  std::istringstream in(pieces);
  std::string item;
  while (in >> item) {
    const bool white = item[0] >= 'A' && item[0] <= 'Z';
    const char upper = white ? item[0] : static_cast<char>(item[0] - 'a' + 'A');
    const int type = static_cast<int>(kLetters.find(upper)) + 1;
    const int square = (item[1] - 'a') + (item[2] - '1') * 8;
    board.set(square, PlainBoard::pieceCode(type, white));
  }
  return board;
}

constexpr int sq(const char* name) {
  return (name[0] - 'a') + (name[1] - '1') * 8;
}

}  // namespace tarnwick::testing
