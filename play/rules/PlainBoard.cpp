// PlainBoard.cpp: catalogue board fields in and out, and the board layer's FEN text.
#include "play/rules/PlainBoard.h"

namespace tarnwick {
namespace {

// Index = piece type; the catalogue letters are German, the FEN letters English.
constexpr std::string_view kCatalogueLetters = "0BSLTDK";
constexpr std::string_view kFenLetters = "pnbrqk";

// A lower-case letter is folded to upper case for the lookup, and its position in the letters is
// the piece type: 'd' is found at 5 and becomes 13, a black queen. Failure is -1 because 0 already
// means an empty square.
int codeFromCatalogueChar(char c) {
  if (c == '0') return 0;
  const bool black = c >= 'a' && c <= 'z';
  const char upper = black ? static_cast<char>(c - 'a' + 'A') : c;
  const auto type = kCatalogueLetters.find(upper);
  if (type == std::string_view::npos || type == 0) return -1;
  return PlainBoard::pieceCode(static_cast<int>(type), !black);
}

// Reading order of the field and of the FEN placement: index 0 is a8, index 63 is h1.
constexpr int squareOfReadingIndex(int index) {
  // Index 0 gives 7 * 8 + 0 = 56 (a8), index 63 gives 0 * 8 + 7 = 7 (h1).
  return (7 - index / 8) * 8 + index % 8;
}

}  // namespace

bool PlainBoard::fromCatalogueField(std::string_view field, PlainBoard& out) {
  out.clear();
  if (field.size() != kSquares) return false;
  // Filled aside and copied only at the end, so a bad character halfway leaves no partial position
  // in `out`.
  PlainBoard board;
  for (int i = 0; i < kSquares; ++i) {
    const int code = codeFromCatalogueChar(field[static_cast<std::size_t>(i)]);
    if (code < 0) return false;
    board.set(squareOfReadingIndex(i), code);
  }
  out = board;
  return true;
}

void PlainBoard::movePiece(int from, int to, int whitePromotion) {
  // Read before `from` is cleared, so a move onto its own square keeps the piece.
  int code = at(from);
  set(from, 0);
  if (code == pieceCode(1, false) && to / 8 == 0) code = pieceCode(5, false);
  if (code == pieceCode(1, true) && to / 8 == 7) code = pieceCode(whitePromotion, true);
  set(to, code);
}

std::string PlainBoard::generateFEN() const {
  std::string text;
  for (int row = 0; row < 8; ++row) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const int code = at(squareOfReadingIndex(row * 8 + file));
      if (code == 0) {
        ++empty;
        continue;
      }
      if (empty > 0) text += static_cast<char>('0' + empty);
      empty = 0;
      // These letters start at the pawn, without a "0" in front, hence type - 1. Empty squares
      // have already left the loop body, so the index cannot go below 0.
      const char letter = kFenLetters[static_cast<std::size_t>(typeOf(code) - 1)];
      text += isWhitePiece(code) ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    // A run that reaches the h file has no piece after it to write it out: "0000K000" becomes "4K"
    // above and gets its "3" here.
    if (empty > 0) text += static_cast<char>('0' + empty);
    if (row < 7) text += '/';
  }
  text += " b - - 0 1\n";
  return text;
}

std::string PlainBoard::catalogueField() const {
  std::string field;
  for (int i = 0; i < kSquares; ++i) {
    const int code = at(squareOfReadingIndex(i));
    if (code == 0) {
      field += '0';
      continue;
    }
    const char letter = kCatalogueLetters[static_cast<std::size_t>(typeOf(code))];
    field += isWhitePiece(code) ? letter : static_cast<char>(letter - 'A' + 'a');
  }
  return field;
}

}  // namespace tarnwick
