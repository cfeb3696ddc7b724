// MoveRules.cpp: target marks in the board layer's ray orders, engine-board loads, findStartMove.
#include "play/rules/MoveRules.h"

#include "engine/boardio.h"
#include "engine/move.h"
#include "engine/movegen.h"

namespace tarnwick {
namespace {

// (file, row-from-top) steps as the board layer writes them; row - 1 is towards rank 8.
struct Step {
  int da, db;
};
constexpr Step kKnightSteps[] = {{-1, -2}, {-2, -1}, {-2, 1}, {-1, 2},
                                 {1, 2},   {2, 1},   {2, -1}, {1, -2}};
constexpr Step kBishopRays[] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
constexpr Step kRookRays[] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
constexpr Step kKingSteps[] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                               {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};

constexpr bool exists(int a, int b) {
  return a >= 0 && a < 8 && b >= 0 && b < 8;
}
constexpr std::uint64_t bit(int square) {
  return std::uint64_t{1} << square;
}

// A capture mark when the target holds a piece of the other colour.
void markBeating(const PlainBoard& board, int to, TargetMarks& marks) {
  if (PlainBoard::isBlackPiece(board.at(to))) marks.beating |= bit(to);
}

void markRays(const PlainBoard& board, int a, int b, const Step* rays, int count,
              TargetMarks& marks) {
  for (int r = 0; r < count; ++r) {
    for (int k = 1;; ++k) {
      const int ta = a + rays[r].da * k, tb = b + rays[r].db * k;
      if (!exists(ta, tb)) break;
      const int to = PlainBoard::squareAt(ta, tb);
      if (board.at(to) == 0) {
        marks.possible |= bit(to);
        continue;
      }
      markBeating(board, to, marks);
      break;
    }
  }
}

}  // namespace

TargetMarks possibleTargets(const PlainBoard& board, int square) {
  TargetMarks marks;
  if (square < 0 || square >= PlainBoard::kSquares) return marks;
  const int code = board.at(square);
  if (!PlainBoard::isWhitePiece(code)) return marks;
  const int a = square % 8, b = 7 - square / 8;
  switch (PlainBoard::typeOf(code)) {
    case 1: {
      if (!exists(a, b - 1)) break;
      if (board.at(PlainBoard::squareAt(a, b - 1)) == 0)
        marks.possible |= bit(PlainBoard::squareAt(a, b - 1));
      if (b == 6 && board.at(PlainBoard::squareAt(a, 5)) == 0 &&
          board.at(PlainBoard::squareAt(a, 4)) == 0)
        marks.possible |= bit(PlainBoard::squareAt(a, 4));
      for (int da : {1, -1}) {
        if (!exists(a + da, b - 1)) continue;
        const int to = PlainBoard::squareAt(a + da, b - 1);
        if (PlainBoard::isBlackPiece(board.at(to))) {
          marks.possible |= bit(to);
          markBeating(board, to, marks);
        }
      }
      break;
    }
    case 2:
      for (const Step& s : kKnightSteps) {
        if (!exists(a + s.da, b + s.db)) continue;
        const int to = PlainBoard::squareAt(a + s.da, b + s.db);
        if (PlainBoard::isWhitePiece(board.at(to))) continue;
        marks.possible |= bit(to);
        markBeating(board, to, marks);
      }
      break;
    case 3:
      markRays(board, a, b, kBishopRays, 4, marks);
      break;
    case 4:
      markRays(board, a, b, kRookRays, 4, marks);
      break;
    case 5:
      markRays(board, a, b, kRookRays, 4, marks);
      markRays(board, a, b, kBishopRays, 4, marks);
      break;
    case 6:
      for (const Step& s : kKingSteps) {
        if (!exists(a + s.da, b + s.db)) continue;
        const int to = PlainBoard::squareAt(a + s.da, b + s.db);
        if (PlainBoard::isWhitePiece(board.at(to))) continue;
        if (blackAttacks(board, to)) continue;
        marks.possible |= bit(to);
        markBeating(board, to, marks);
      }
      break;
    default:
      break;
  }
  return marks;
}

bool loadEngineBoard(const PlainBoard& board, merlon::ColorType sideToMove,
                     merlon::Board& engineBoard) {
  if (!merlon::BoardIO::readFEN(engineBoard, board.generateFEN())) return false;
  if (engineBoard.sideToMove != sideToMove) {
    // The text always names Black; a White test flips the side and rebuilds the keys so the
    // cached check state never belongs to the other side.
    engineBoard.sideToMove = sideToMove;
    engineBoard.state.checkState = merlon::CheckUnknown;
    engineBoard.setSecondaryVars();
  }
  return true;
}

bool sideInCheck(const PlainBoard& board, merlon::ColorType side) {
  merlon::Board engineBoard;
  if (!loadEngineBoard(board, side, engineBoard)) return false;
  return engineBoard.checkStatus() == merlon::InCheck;
}

bool blackAttacks(const PlainBoard& board, int square) {
  merlon::Board engineBoard;
  if (!loadEngineBoard(board, merlon::White, engineBoard)) return false;
  return engineBoard.anyAttacks(square, merlon::Black);
}

int findStartMove(const merlon::Board& engineBoard, int destination, int type, bool white) {
  if (destination < 0 || destination >= PlainBoard::kSquares) return kNoSquare;
  const int wanted = PlainBoard::pieceCode(type, white);
  if (wanted == 0) return kNoSquare;
  int candidates[PlainBoard::kSquares];
  int count = 0;
  for (int sq = 0; sq < PlainBoard::kSquares; ++sq)
    if (engineBoard.squares[sq] == wanted) candidates[count++] = sq;
  if (count == 1) return candidates[0];
  // The word carries what the board says about the destination (the captured type, and a
  // pawn's promotion, always a queen for Black, whose pawns become queens on rank 1), and a
  // candidate must not leave its own king attacked: with the bare word a composed capture
  // would never find its piece, and a pinned piece would be taken before a free one.
  merlon::Board trial(engineBoard);
  for (int i = 0; i < count; ++i) {
    const bool lastRank = type == 1 && (white ? destination / 8 == 7 : destination / 8 == 0);
    const merlon::Move word = merlon::CreateMove(engineBoard, candidates[i], destination,
                                                 lastRank ? merlon::Queen : merlon::Empty);
    if (!merlon::validMove(engineBoard, word)) continue;
    const merlon::BoardState saved = trial.state;
    trial.doMove(word);
    const bool legal = trial.wasLegal(word);
    trial.undoMove(word, saved);
    if (legal) return candidates[i];
  }
  return kNoSquare;
}

}  // namespace tarnwick
