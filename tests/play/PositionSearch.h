// PositionSearch.h: finds catalogue positions with a wanted property (another mate, a stalemate)
// so plays can be scripted on real entries; the engine's move generator decides mate and stalemate.
#pragma once

#include <optional>

#include "engine/board.h"
#include "engine/movegen.h"
#include "play/rules/MoveRules.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/ExceptionTables.h"
#include "puzzle/MovePair.h"
#include "puzzle/Puzzle.h"

namespace tarnwick::testing {

enum class BlackState { HasMoves, Mated, Stalemated, Broken };

// Black to move on `board`: can Black move, and if not, is it mate or stalemate?
inline BlackState blackState(const PlainBoard& board) {
  merlon::Board engine;
  if (!loadEngineBoard(board, merlon::Black, engine)) return BlackState::Broken;
  const bool check = engine.checkStatus() == merlon::InCheck;
  merlon::MoveGenerator generator(engine);
  merlon::Move moves[256];
  const int n = generator.generateAllMoves(moves, false);
  for (int i = 0; i < n; ++i) {
    const merlon::BoardState saved = engine.state;
    engine.doMove(moves[i]);
    const bool legal = engine.wasLegal(moves[i]);
    engine.undoMove(moves[i], saved);
    if (legal) return BlackState::HasMoves;
  }
  return check ? BlackState::Mated : BlackState::Stalemated;
}

// The origin of a white move word on `board` by the layer's own target rules (first in square
// order that is not an exception row), or -1.
inline int whiteOrigin(const PlainBoard& board, MoveWord move) {
  for (int s = 0; s < 64; ++s) {
    if (board.at(s) != movePieceType(move)) continue;
    if (possibleTargets(board, s).accepts(moveDestination(move))) return s;
  }
  return -1;
}

struct Found {
  int day = 0;
  int variation = 0;  // 1-based
  int from = -1;
  int to = -1;
};

// After the key and the composed reply of some variation, a white move the board offers that
// leaves Black `wanted` and is not the composed answer (destination and type).
inline std::optional<Found> findAfterReply(BlackState wanted) {
  for (int day = 1; day <= Puzzle::kDays; ++day) {
    Puzzle record;
    if (!record.initWithDay(day)) continue;
    PlainBoard start;
    if (!PlainBoard::fromCatalogueField(record.getPawnsSet(), start)) continue;
    const int keyFrom = whiteOrigin(start, record.getFirstGoodMove());
    if (keyFrom < 0 || isKeyMoveRejected(day, movePieceType(record.getFirstGoodMove()), keyFrom))
      continue;
    PlainBoard afterKey = start;
    afterKey.movePiece(keyFrom, moveDestination(record.getFirstGoodMove()));
    const std::vector<MovePair*> pairs = record.getMovesHistory();
    for (std::size_t v = 0; v < pairs.size(); ++v) {
      if (pairs[v]->isTilde()) continue;
      merlon::Board engine;
      if (!loadEngineBoard(afterKey, merlon::Black, engine)) continue;
      const MoveWord reply = pairs[v]->getBlack();
      const int replyFrom =
          findStartMove(engine, moveDestination(reply), movePieceType(reply), false);
      if (replyFrom == kNoSquare) continue;
      PlainBoard afterReply = afterKey;
      afterReply.movePiece(replyFrom, moveDestination(reply));
      for (int s = 0; s < 64; ++s) {
        if (!PlainBoard::isWhitePiece(afterReply.at(s))) continue;
        const TargetMarks marks = possibleTargets(afterReply, s);
        for (int t = 0; t < 64; ++t) {
          if (!marks.accepts(t) || afterReply.at(t) == 14) continue;
          const int type = PlainBoard::typeOf(afterReply.at(s));
          if (type == 1 && t / 8 == 7) continue;  // no promotion question in these plays
          if (t == moveDestination(pairs[v]->getWhite()) &&
              type == movePieceType(pairs[v]->getWhite()))
            continue;
          PlainBoard after = afterReply;
          after.movePiece(s, t);
          // The board lets White ignore a check; such a "mate" is judged as no mate at all.
          if (sideInCheck(after, merlon::White)) continue;
          if (blackState(after) == wanted) return Found{day, static_cast<int>(v) + 1, s, t};
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace tarnwick::testing
