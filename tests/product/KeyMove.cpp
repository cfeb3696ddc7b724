// KeyMove.cpp: finding the square the key move's piece stands on.
#include "tests/product/KeyMove.h"

#include "play/rules/MoveRules.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/Puzzle.h"

namespace tarnwick::product {
namespace {

std::string squareName(int square) {
  return std::string(1, static_cast<char>('a' + square % 8)) + static_cast<char>('1' + square / 8);
}

}  // namespace

std::pair<std::string, std::string> keyMoveSquares(int day) {
  Puzzle record;
  if (!record.initWithDay(day)) return {};
  PlainBoard board;
  if (!PlainBoard::fromCatalogueField(record.getPawnsSet(), board)) return {};
  const MoveWord key = record.getFirstGoodMove();
  for (int s = 0; s < 64; ++s) {
    if (board.at(s) == movePieceType(key) && possibleTargets(board, s).accepts(moveDestination(key))) {
      return {squareName(s), squareName(moveDestination(key))};
    }
  }
  return {};
}

}  // namespace tarnwick::product
