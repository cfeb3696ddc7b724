// KeyMove.cpp: finding the square the key move's piece stands on.
#include "tests/product/KeyMove.h"

#include <vector>

#include "engine/board.h"
#include "play/rules/MoveRules.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/MovePair.h"
#include "puzzle/Puzzle.h"

namespace tarnwick::product {
namespace {

// Turns a day's catalogue record into square names that a test can tap. A move word yields a piece
// type and a destination here, so the start square has to be searched for on the record's board.
// keyMoveSquares tries the play rules square by square, while fixedPlayLine asks the engine and
// plays each move before looking for the next. Squares count from a1 along the rows: 28 is e4, as
// 28 % 8 = 4 and 28 / 8 = 3.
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
    if (board.at(s) == movePieceType(key) &&
        possibleTargets(board, s).accepts(moveDestination(key))) {
      return {squareName(s), squareName(moveDestination(key))};
    }
  }
  return {};
}

PlayLine fixedPlayLine(int day) {
  Puzzle record;
  if (!record.initWithDay(day)) return {};
  const std::vector<MovePair*> pairs = record.getMovesHistory();
  if (pairs.empty() || pairs.size() > 2) return {};
  PlainBoard board;
  if (!PlainBoard::fromCatalogueField(record.getPawnsSet(), board)) return {};
  // The board is captured by reference, so each call sees the moves played so far. 127 lies
  // outside 0 to 63 and can stand for "no square".
  auto mover = [&board](merlon::ColorType side, MoveWord move) {
    merlon::Board engine;
    if (!loadEngineBoard(board, side, engine)) return 127;
    return findStartMove(engine, moveDestination(move), movePieceType(move), side == merlon::White);
  };
  const MoveWord key = record.getFirstGoodMove();
  const int keyFrom = mover(merlon::White, key);
  if (keyFrom == 127) return {};
  // Black's reply must be sought with the key already played, and White's answer after both.
  board.movePiece(keyFrom, moveDestination(key));
  const int blackFrom = mover(merlon::Black, pairs[0]->getBlack());
  if (blackFrom == 127) return {};
  board.movePiece(blackFrom, moveDestination(pairs[0]->getBlack()));
  const int answerFrom = mover(merlon::White, pairs[0]->getWhite());
  if (answerFrom == 127) return {};
  return {squareName(keyFrom), squareName(moveDestination(key)), squareName(answerFrom),
          squareName(moveDestination(pairs[0]->getWhite()))};
}

}  // namespace tarnwick::product
