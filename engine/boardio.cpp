// boardio.cpp: FEN reading and writing, and the stream operators built on them.
#include "engine/boardio.h"

#include <istream>

#include "engine/board.h"
#include "engine/notation.h"

namespace merlon {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

bool BoardIO::readFEN(Board& board, std::string_view text) {
  board.reset();
  board.makeEmpty();
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;

  // Placement, rank 8 first.
  int rank = 7, file = 0;
  bool kings[2] = {false, false};
  for (; i < text.size() && !isBlank(text[i]); ++i) {
    const char c = text[i];
    if (c == '/') {
      --rank;
      file = 0;
      if (rank < 0) return false;
      continue;
    }
    if (c >= '0' && c <= '9') {
      file += c - '0';
      if (file > 8) return false;
      continue;
    }
    const PieceType t = PieceCharValue(char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    if (t == Empty || !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    if (file > 7) return false;
    // A pawn on the first or last rank, or a second king, has no moves the generator could
    // make on the board, so such text is refused rather than searched.
    if (t == Pawn && (rank == 0 || rank == 7)) return false;
    const ColorType colour = c >= 'a' ? Black : White;
    if (t == King) {
      if (kings[colour]) return false;
      kings[colour] = true;
    }
    board.squares[MakeSquare(file, rank)] = MakePiece(t, colour);
    ++file;
  }

  // Side to move.
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i >= text.size()) return false;
  switch (text[i]) {
    case 'w':
    case 'W':
      board.sideToMove = White;
      break;
    case 'b':
    case 'B':
      board.sideToMove = Black;
      break;
    default:
      return false;
  }
  ++i;
  if (i < text.size() && !isBlank(text[i])) return false;

  // Castling rights; not checked against the king and rook positions.
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i >= text.size()) return false;
  bool wk = false, wq = false, bk = false, bq = false;
  if (text[i] == '-') {
    ++i;
  } else {
    for (; i < text.size() && !isBlank(text[i]); ++i) {
      switch (text[i]) {
        case 'K':
          wk = true;
          break;
        case 'Q':
          wq = true;
          break;
        case 'k':
          bk = true;
          break;
        case 'q':
          bq = true;
          break;
        default:
          return false;
      }
    }
  }
  auto stateOf = [](bool k, bool q) {
    return k && q ? CanCastleEitherSide
           : k    ? CanCastleKSide
           : q    ? CanCastleQSide
                  : CantCastleEitherSide;
  };
  board.state.castling[White] = stateOf(wk, wq);
  board.state.castling[Black] = stateOf(bk, bq);
  board.state.epSquare = InvalidSquare;
  board.state.checkState = CheckUnknown;
  board.setSecondaryVars();

  // En passant: the named square is the one passed over; we store the pawn's own square, and
  // only when a pawn of the side to move could take it.
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i >= text.size()) return false;
  if (text[i] != '-') {
    const Square passed = i + 1 < text.size() ? SquareValue(text.substr(i, 2)) : InvalidSquare;
    if (passed == InvalidSquare) return false;
    const ColorType mover = board.oppositeSide();
    const Square pawnSq = mover == White ? passed + 8 : passed - 8;
    if (OnBoard(pawnSq) && board.squares[pawnSq] == MakePiece(Pawn, mover) &&
        (Attacks::ep_mask[FileOf(pawnSq)][mover] & board.pawnBits[board.sideToMove]) &&
        Ranks[RankOf(pawnSq)][mover] == 4) {
      board.state.epSquare = pawnSq;
      board.state.hashKey = BoardHash::hashCode(board);
    }
  }
  board.state.halfMoves = 1;
  board.repTop = 0;
  board.repHistory[board.repTop++] = board.state.hashKey;
  return true;
}

void BoardIO::writeFEN(const Board& board, std::ostream& out, bool withCounters) {
  for (int rank = 7; rank >= 0; --rank) {
    int run = 0;
    for (int file = 0; file < 8; ++file) {
      const Piece p = board.squares[MakeSquare(file, rank)];
      if (p == EmptyPiece) {
        ++run;
        continue;
      }
      if (run) out << char('0' + run);
      run = 0;
      const char letter = PieceImage(TypeOfPiece(p));
      out << (PieceColor(p) == Black ? char(letter - 'A' + 'a') : letter);
    }
    if (run) out << char('0' + run);
    if (rank) out << '/';
  }
  out << (board.sideToMove == White ? " w " : " b ");
  const CastleType w = board.state.castling[White], b = board.state.castling[Black];
  bool any = false;
  if (w == CanCastleEitherSide || w == CanCastleKSide) out << 'K', any = true;
  if (w == CanCastleEitherSide || w == CanCastleQSide) out << 'Q', any = true;
  if (b == CanCastleEitherSide || b == CanCastleKSide) out << 'k', any = true;
  if (b == CanCastleEitherSide || b == CanCastleQSide) out << 'q', any = true;
  if (!any) out << '-';
  out << ' ';
  if (board.state.epSquare == InvalidSquare) {
    out << '-';
  } else {
    const Square behind = board.state.epSquare + (board.sideToMove == White ? 8 : -8);
    out << FileImage(behind) << RankImage(behind);
  }
  if (withCounters) out << " 0 1";
}

std::istream& operator>>(std::istream& in, Board& board) {
  // At most 127 characters, up to the end of the line or the fourth white space taken in.
  // Blank lines before the record are skipped; the line end after it is left in the stream so
  // that an EPD reader can tell where the record's operations stop.
  std::string buf;
  int blanks = 0;
  bool inBlank = false;
  while (true) {
    const int c = in.peek();
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
    in.get();
  }
  while (buf.size() < 127) {
    const int c = in.peek();
    if (c == std::char_traits<char>::eof() || c == '\n') break;
    in.get();
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!inBlank && !buf.empty() && ++blanks == 4) break;
      inBlank = true;
    } else {
      inBlank = false;
    }
    buf.push_back(char(c));
  }
  if (buf.empty()) {
    in.setstate(std::ios::failbit);
    return in;
  }
  if (!BoardIO::readFEN(board, buf)) in.setstate(std::ios::failbit);
  return in;
}

std::ostream& operator<<(std::ostream& out, const Board& board) {
  BoardIO::writeFEN(board, out, true);
  return out;
}

}  // namespace merlon
