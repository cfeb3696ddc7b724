// MoveWord.cpp: decoding the catalogue's three-character move tokens.
#include "puzzle/MoveWord.h"

namespace tarnwick {

// Decodes a three-character token: the letter gives the piece type, file and rank give the square,
// and moveFromToken packs both into a move word. moveFromToken checks only the length, so
// isWellFormedToken has to come first for unchecked text.
int pieceTypeFromLetter(char letter) {
  switch (letter) {
    case 'B':
      return 1;
    case 'S':
      return 2;
    case 'L':
      return 3;
    case 'T':
      return 4;
    case 'D':
      return 5;
    case 'K':
      return 6;
    default:
      return 0;
  }
}

int squareFromPosition(char file, char rank) {
  // "e4" gives 4 + 3 * 8 = 28, but "i4" gives -1 + 24 = 23, which looks like a real square (h3).
  int fileIndex = (file >= 'a' && file <= 'h') ? file - 'a' : -1;
  return fileIndex + (rank - '1') * 8;
}

bool isWellFormedToken(std::string_view token) {
  return token.size() == 3 && pieceTypeFromLetter(token[0]) != 0 && token[1] >= 'a' &&
         token[1] <= 'h' && token[2] >= '1' && token[2] <= '8';
}

MoveWord moveFromToken(std::string_view token) {
  if (token.size() != 3) return kNullMove;
  return makeMoveWord(kNoSquare, squareFromPosition(token[1], token[2]),
                      pieceTypeFromLetter(token[0]));
}

}  // namespace tarnwick
