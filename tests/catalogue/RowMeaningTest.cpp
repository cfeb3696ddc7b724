// RowMeaningTest.cpp: every compiled-in exception row, replayed on its own day's board, rejects a
// move that fails.
#include <gtest/gtest.h>

#include "engine/board.h"
#include "play/rules/MoveRules.h"
#include "puzzle/ExceptionTables.h"
#include "puzzle/MoveWord.h"
#include "puzzle/Puzzle.h"
#include "tools/catalogue/ProblemSearch.h"
#include "tools/catalogue/Prover.h"

namespace tarnwick::catalogue {
namespace {

// A day's start position on the engine board (White to move) and its parsed entry.
struct Day {
  CatalogueEntry entry;
  PlainBoard plain;
  // playToAnswer advances this board only. The plain board keeps the start position, so tests that
  // look at a later position must rebuild one from here.
  merlon::Board board;
};

// Days count from 1. Each step needs the result of the one before, so the chain stops at the first
// failure and may leave the output partly filled.
bool loadDay(int day, Day& out) {
  return parseEntry(Puzzle::dayPuzzle[day - 1], out.entry) &&
         PlainBoard::fromCatalogueField(out.entry.board, out.plain) &&
         loadEngineBoard(out.plain, merlon::White, out.board);
}

// The legal game move from `origin` to the token's square, optionally with a promotion choice.
merlon::Move moveFrom(const merlon::Board& board, int origin, const std::string& token,
                      int promotion = 0) {
  merlon::Move moves[merlon::MaxMoves];
  const int count = gameMoves(board, moves);
  // With promotion 0 the first match is returned, so for a promoting pawn the piece it turns into
  // depends on the order of the move list.
  for (int i = 0; i < count; ++i)
    if (merlon::StartSquare(moves[i]) == origin && moveToken(moves[i]) == token &&
        (promotion == 0 || merlon::PromoteTo(moves[i]) == promotion))
      return moves[i];
  return merlon::NullMove;
}

// Plays the key (the forcing move of the key token) and variation v's Black defence as the
// board layer would place it. False when either cannot be played.
bool playToAnswer(Day& d, int v) {
  merlon::Move moves[merlon::MaxMoves];
  const int count = gameMoves(d.board, moves);
  SearchStats stats;
  merlon::Move key = merlon::NullMove;
  // A token holds only a piece letter and a target square, so two pieces may fit it. Judging each
  // candidate picks the one that really forces mate.
  for (int i = 0; i < count && merlon::IsNull(key); ++i)
    if (moveToken(moves[i]) == d.entry.key &&
        judgeFirstMove(d.board, moves[i], stats) == FirstMoveResult::MatesInTwo)
      key = moves[i];
  if (merlon::IsNull(key)) return false;
  // The key stays on the board even if a later step returns false, so a Day is not reusable after
  // a failed call.
  d.board.doMove(key);
  // Variations count from 1 and pairs from 0; the caller must keep v between 1 and the number of
  // pairs.
  const std::string& black = d.entry.pairs[static_cast<std::size_t>(v - 1)].first;
  merlon::Board layer;
  if (black == "~" || !loadEngineBoard(plainFromEngine(d.board), merlon::Black, layer))
    return false;
  // The origin is chosen by the board layer's own rule on a separate copy, then matched against
  // the legal moves of the real board. For Kf5 the letter gives the piece, and f and 5 the square.
  const int origin = findStartMove(layer, squareFromPosition(black[1], black[2]),
                                   pieceTypeFromLetter(black[0]), false);
  const merlon::Move reply = moveFrom(d.board, origin, black);
  if (merlon::IsNull(reply)) return false;
  d.board.doMove(reply);
  return true;
}

bool mates(merlon::Board& board, merlon::Move move) {
  if (merlon::IsNull(move)) return false;  // not even a legal move: never a mate
  // undoMove needs the state from before the move, so it is copied first; the board is back as it
  // was on return.
  const merlon::BoardState saved = board.state;
  board.doMove(move);
  const bool mated = isMated(board);
  board.undoMove(move, saved);
  return mated;
}

// Whether any legal game move of the piece on `origin` to the token's square mates (either
// promotion of a pawn counts).
bool anyMateFrom(merlon::Board& board, int origin, const std::string& token) {
  merlon::Move moves[merlon::MaxMoves];
  const int count = gameMoves(board, moves);
  for (int i = 0; i < count; ++i)
    if (merlon::StartSquare(moves[i]) == origin && moveToken(moves[i]) == token &&
        mates(board, moves[i]))
      return true;
  return false;
}

TEST(ExceptionRowMeaning, KeyRowsNameOfferedPiecesWhoseMoveDoesNotSolve) {
  for (const KeyException& row : keyExceptions()) {
    Day d;
    ASSERT_TRUE(loadDay(row.day, d)) << row.day;
    const int dest = squareFromPosition(d.entry.key[1], d.entry.key[2]);
    EXPECT_EQ(d.plain.at(row.origin), PlainBoard::pieceCode(row.piece, true)) << row.day;
    EXPECT_EQ(pieceTypeFromLetter(d.entry.key[0]), row.piece) << row.day;
    EXPECT_TRUE(possibleTargets(d.plain, row.origin).accepts(dest))
        << row.day << ": the board offers it";
    const merlon::Move move = moveFrom(d.board, row.origin, d.entry.key);
    SearchStats stats;
    // The board may offer a move that is not legal. Such a move cannot solve the puzzle, so the
    // row already holds.
    if (!merlon::IsNull(move)) {
      EXPECT_EQ(judgeFirstMove(d.board, move, stats), FirstMoveResult::Fails) << row.day;
    }
  }
}

TEST(ExceptionRowMeaning, AnswerRowsNameOfferedPiecesThatDoNotMate) {
  for (const AnswerException& row : answerExceptions()) {
    for (int v = 1; v <= 19; ++v) {
      if ((row.variations & variationBit(v)) == 0) continue;
      // playToAnswer leaves its two moves on the board, so each variation starts from a freshly
      // loaded day.
      Day d;
      ASSERT_TRUE(loadDay(row.day, d)) << row.day;
      // Catches a mask bit beyond the day's pairs and also keeps the index into them within range.
      ASSERT_LE(v, static_cast<int>(d.entry.pairs.size())) << row.day;
      ASSERT_TRUE(playToAnswer(d, v)) << row.day << " variation " << v;
      const std::string& white = d.entry.pairs[static_cast<std::size_t>(v - 1)].second;
      const PlainBoard plain = plainFromEngine(d.board);
      EXPECT_EQ(plain.at(row.origin), PlainBoard::pieceCode(row.piece, true))
          << row.day << " variation " << v;
      EXPECT_TRUE(
          possibleTargets(plain, row.origin).accepts(squareFromPosition(white[1], white[2])))
          << row.day << " variation " << v;
      EXPECT_FALSE(anyMateFrom(d.board, row.origin, white)) << row.day << " variation " << v;
    }
  }
}

TEST(ExceptionRowMeaning, PromotionRowsNameTheChoiceThatDoesNotMate) {
  for (const PromotionException& row : promotionExceptions()) {
    Day probe;
    ASSERT_TRUE(loadDay(row.day, probe));
    const int pairs = static_cast<int>(probe.entry.pairs.size());
    for (int v = 1; v <= pairs; ++v) {
      // A mask of 0 covers every variation of the day, so only a nonzero mask can skip one.
      if (row.variations != 0 && (row.variations & variationBit(v)) == 0) continue;
      Day d;
      ASSERT_TRUE(loadDay(row.day, d));
      // A tilde pair has no fixed defence to play and fails here, so a row with mask 0 fits only a
      // day without such pairs.
      ASSERT_TRUE(playToAnswer(d, v)) << row.day << " variation " << v;
      const std::string& white = d.entry.pairs[static_cast<std::size_t>(v - 1)].second;
      ASSERT_EQ(white[0], 'B') << row.day << ": a promotion row needs a pawn answer";
      // Engine piece types 5 and 2 are the queen and the knight.
      const int right = row.wrongPiece == 5 ? 2 : 5;
      bool rightMates = false, wrongMates = false;
      // A promotion row stores no origin, so every square is tried. Squares without a matching
      // move give the null move, which counts as no mate.
      for (int sq = 0; sq < PlainBoard::kSquares; ++sq) {
        rightMates = rightMates || mates(d.board, moveFrom(d.board, sq, white, right));
        wrongMates = wrongMates || mates(d.board, moveFrom(d.board, sq, white, row.wrongPiece));
      }
      EXPECT_TRUE(rightMates) << row.day << " variation " << v;
      EXPECT_FALSE(wrongMates) << row.day << " variation " << v;
    }
  }
}

}  // namespace
}  // namespace tarnwick::catalogue
