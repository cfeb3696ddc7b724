// ExceptionTables.h: the rows that reject a matching move made by the wrong piece, and wrong
// promotion choices.
#pragma once
#include <cstdint>
#include <span>

namespace tarnwick {

// The board layer matches a White move by destination and piece type only (checkLastMove).
// When another piece of the same type can reach the same square, these rows say which origin
// is wrong, so that piece's move is refused although destination and type match. The rows are
// generated from the catalogue by the catalogue tool (tools/catalogue) and belong to that
// catalogue: regenerate both together.
//
// Pieces are engine piece types (1 pawn .. 5 queen); squares are engine squares (a1 = 0);
// days run 1..200; a variation is the 1-based position of a pair in its puzzle's pair list
// (the variation number of the board layer). Variation sets are bit masks, bit v - 1 for
// variation v.

// A key move by `piece` from `origin` is wrong on `day` (checkIsFirstMoveIsCorrectFromTwo).
struct KeyException {
  int day;
  int piece;
  int origin;
  bool operator==(const KeyException&) const = default;
};

// An answer by `piece` from `origin` is wrong on `day` in the variations of the mask
// (checkIsCorrectFromTwo).
struct AnswerException {
  int piece;
  int origin;
  int day;
  std::uint32_t variations;
  bool operator==(const AnswerException&) const = default;
};

// Promoting to `wrongPiece` (5 queen or 2 knight) is the wrong choice on `day` in the
// variations of the mask; a mask of 0 means every variation (queenBtnCallback,
// knightBtnCallback).
struct PromotionException {
  int day;
  std::uint32_t variations;
  int wrongPiece;
  bool operator==(const PromotionException&) const = default;
};

constexpr std::uint32_t variationBit(int variation) {
  return variation >= 1 && variation <= 32 ? std::uint32_t{1} << (variation - 1) : 0;
}

// The compiled-in rows, ordered by day.
std::span<const KeyException> keyExceptions();
std::span<const AnswerException> answerExceptions();
std::span<const PromotionException> promotionExceptions();

// Lookups for the board layer. Each is false when no row applies, so a day or variation
// outside the tables accepts the move.
bool isKeyMoveRejected(int day, int piece, int origin);
bool isAnswerRejected(int day, int variation, int piece, int origin);
bool isPromotionWrong(int day, int variation, int chosenPiece);

}  // namespace tarnwick
