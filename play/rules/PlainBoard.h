// PlainBoard.h: the 64 squares of a puzzle position as the board layer holds them, and its FEN
// text.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace tarnwick {

// Squares are engine squares (a1 = 0, h1 = 7, a8 = 56, h8 = 63). A square holds the engine's
// piece code: 0 empty, the type (1 pawn .. 6 king) for a white piece, type + 8 for a black one.
// The board layer can mirror its square nodes into one of these and ask the rules in
// MoveRules.h; nothing here knows about nodes, sprites or the scene.
class PlainBoard {
 public:
  static constexpr int kSquares = 64;

  // The engine square of the board layer's square (a, b): file a from the left, row b from the
  // top (b = 0 is rank 8).
  static constexpr int squareAt(int a, int b) { return a + 8 * (7 - b); }

  static constexpr int pieceCode(int type, bool white) {
    return type == 0 ? 0 : white ? type : type + 8;
  }
  static constexpr int typeOf(int code) { return code & 7; }
  static constexpr bool isWhitePiece(int code) { return code >= 1 && code <= 6; }
  static constexpr bool isBlackPiece(int code) { return code >= 9 && code <= 14; }

  // Reads a catalogue board field: exactly 64 characters from a8 to h8, a7 to h7, ... h1, each
  // "0" or a German piece letter (K D T L S B, lower case for Black). Any other length or
  // character gives false and leaves `out` empty; the reader never looks past the text's end.
  static bool fromCatalogueField(std::string_view field, PlainBoard& out);

  int at(int square) const { return squares_[static_cast<std::size_t>(square)]; }
  void set(int square, int code) { squares_[static_cast<std::size_t>(square)] = code; }
  void clear() { squares_.fill(0); }

  // Moves whatever stands on `from` to `to`, replacing what stood there; a black pawn that
  // arrives on rank 1 becomes a queen and a white pawn on rank 8 becomes `whitePromotion`
  // (queen or knight, the two the promotion pop-up offers). The board keeps no side to move.
  void movePiece(int from, int to, int whitePromotion = 5);

  // The position text of the board layer: placement from rank 8 down, empty runs as one digit,
  // letters "pnbrqk" (upper case White), then " b - - 0 1" and a line feed. It always names
  // Black to move, no castling and no en passant square, whatever the position.
  std::string generateFEN() const;

  // The same placement as a catalogue board field (64 characters).
  std::string catalogueField() const;

  bool operator==(const PlainBoard&) const = default;

 private:
  std::array<int, kSquares> squares_{};
};

}  // namespace tarnwick
