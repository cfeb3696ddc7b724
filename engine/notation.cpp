// notation.cpp: SAN and coordinate notation, written and read, and the square and piece names.
#include "engine/notation.h"

#include <cctype>
#include <sstream>

#include "engine/board.h"
#include "engine/movegen.h"

namespace merlon {

namespace {

// A piece type's number is its index here, so the order must match PieceType. The '?' at each end
// stands for values that are not pieces.
constexpr const char* kPieceLetters = "?PNBRQK?";

bool isFileChar(char c) {
  return c >= 'a' && c <= 'h';
}
bool isRankChar(char c) {
  return c >= '1' && c <= '8';
}
// The length is tested before any character is read, so i may lie at or past the end of the text
// and simply gives false.
bool isSquareAt(std::string_view t, size_t i) {
  return i + 1 < t.size() && isFileChar(t[i]) && isRankChar(t[i + 1]);
}
// Does no checks of its own: call isSquareAt for the same index first.
Square squareAt(std::string_view t, size_t i) {
  return MakeSquare(t[i] - 'a', t[i + 1] - '1');
}

// Whether making m leaves the mover's king unattacked (m must be pseudo-legal).
bool leavesKingSafe(const Board& board, Move m) {
  // The move is played on a copy, leaving the caller's board untouched. After doMove the side to
  // move is the opponent, which is why copy.sideToMove names the attacker while the king is looked
  // up by the original side.
  Board copy(board);
  copy.doMove(m);
  return !copy.anyAttacks(copy.kingPos[board.sideToMove], copy.sideToMove);
}

// The promotion part after the destination: "=Q", or for a pawn a bare letter. Returns false
// for text that names no promotion piece; `type` stays Empty when there is no promotion part.
bool readPromotion(std::string_view t, size_t pos, bool pawn, PieceType& type) {
  type = Empty;
  if (pos >= t.size()) return true;
  char c = t[pos];
  // An explicit '=' commits the text to a promotion: "e8=" or "Ne4=Q" fails, while "e8=q" is
  // accepted because the letter is raised to upper case.
  if (c == '=') {
    if (!pawn || pos + 1 >= t.size()) return false;
    c = char(std::toupper(static_cast<unsigned char>(t[pos + 1])));
  } else if (!pawn || !(c >= 'A' && c <= 'Z')) {
    return true;  // check marks, annotations: ignored
  }
  // The range test turns away letters that name no piece, as well as P and K, so "e8=K" is
  // refused.
  type = PieceCharValue(c);
  return type >= Knight && type <= Queen;
}

}  // namespace

Square SquareValue(std::string_view text) {
  if (text.size() < 2 || !isFileChar(text[0]) || !isRankChar(text[1])) return InvalidSquare;
  return squareAt(text, 0);
}

// The result points into one buffer per thread, which the next call on that thread overwrites.
// Copy the text before asking for a second square.
const char* SquareImage(Square sq) {
  thread_local char buf[3];
  if (!OnBoard(sq)) {
    buf[0] = buf[1] = '?';
  } else {
    buf[0] = FileImage(sq);
    buf[1] = RankImage(sq);
  }
  buf[2] = 0;
  return buf;
}

char PieceImage(PieceType t) {
  // The mask keeps the index within the eight letters of the table.
  return kPieceLetters[int(t) & 7];
}

// Matches upper case only, so callers raise the letter first where lower case is allowed. Anything
// else gives Empty.
PieceType PieceCharValue(char c) {
  for (int i = 1; i <= 6; ++i)
    if (kPieceLetters[i] == c) return PieceType(i);
  return Empty;
}

const char* ColorImage(ColorType c) {
  return c == White ? "White" : "Black";
}

void Notation::image(const Board& board, Move m, OutputFormat format, std::ostream& out) {
  if (format != SAN_OUT) {
    if (IsNull(m)) {
      out << (format == UCI_OUT ? "NULL" : "(null)");
      return;
    }
    if (format == LAN_OUT && IsCastling(m)) {
      out << (TypeOfMove(m) == KCastle ? "O-O" : "O-O-O");
      return;
    }
    // UCI castling also comes through here, written as the king's own step, such as e1g1.
    out << FileImage(StartSquare(m)) << RankImage(StartSquare(m)) << FileImage(DestSquare(m))
        << RankImage(DestSquare(m));
    if (IsPromotion(m))
      out << char(std::tolower(static_cast<unsigned char>(PieceImage(PromoteTo(m)))));
    return;
  }
  if (IsNull(m)) {
    out << "(null)";
    return;
  }
  const Square from = StartSquare(m), to = DestSquare(m);
  if (IsCastling(m)) {
    out << (TypeOfMove(m) == KCastle ? "O-O" : "O-O-O");
  } else if (PieceMoved(m) == Pawn) {
    if (IsCapture(m)) out << FileImage(from) << 'x';
    out << FileImage(to) << RankImage(to);
    if (IsPromotion(m)) out << '=' << PieceImage(PromoteTo(m));
  } else {
    out << PieceImage(PieceMoved(m));
    const ColorType side = board.sideToMove;
    // The moving piece is itself among these attackers, so a count above one means that another
    // piece of its kind also reaches the square.
    const Bitboard rivals = board.calcAttacks(to, side) & board.pieceBits(PieceMoved(m), side);
    if (rivals.bitCount() > 1) {
      // The file is preferred, then the rank, then both. With knights on b1 and f3 going to d2,
      // the b-file holds one of them, so the text is "Nbd2"; with knights on b1 and b3 the files
      // tie and the rank gives "N1d2".
      const int sameFile = (rivals & Attacks::file_mask[FileOf(from)]).bitCount();
      const int sameRank = (rivals & Attacks::rank_mask[RankOf(from)]).bitCount();
      if (sameFile == 1)
        out << FileImage(from);
      else if (sameRank == 1)
        out << RankImage(from);
      else
        out << FileImage(from) << RankImage(from);
    }
    if (IsCapture(m)) out << 'x';
    out << FileImage(to) << RankImage(to);
  }
  // The suffix depends on the position after the move, so it is played on a copy. generateEvasions
  // returns legal moves, hence zero of them while in check means mate.
  Board after(board);
  after.doMove(m);
  if (after.getCheckStatus() == InCheck) {
    Move evasions[MaxMoves];
    MoveGenerator gen(after);
    out << (gen.generateEvasions(evasions) > 0 ? '+' : '#');
  }
}

std::string Notation::image(const Board& board, Move m, OutputFormat format) {
  std::ostringstream s;
  image(board, m, format, s);
  return s.str();
}

// Builds the move from the text and side alone, without looking at the position. Zeros count as
// the letter O, and a check or mate sign is dropped before the comparison.
Move Notation::parseCastling(const Board& board, ColorType side, std::string_view text) {
  std::string t(text);
  for (char& c : t)
    if (c == '0') c = 'O';
  if (auto p = t.find('+'); p != std::string::npos) t.erase(p, 1);
  if (auto p = t.find('#'); p != std::string::npos) t.erase(p, 1);
  for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  // Squares count from a1 = 0 along the ranks, so 4 is e1 and 60 is e8; king + 2 is then g1 or g8.
  const Square king = side == White ? 4 : 60;
  if (t == "O-O") return CreateMove(king, king + 2, King, Empty, Empty, KCastle);
  if (t == "O-O-O") return CreateMove(king, king - 2, King, Empty, Empty, QCastle);
  return NullMove;
}

// Returns NullMove for text it cannot read. Castling is tried first whatever the format, then UCI
// coordinates, then SAN, where the destination is read before the origin is worked out from the
// board.
Move Notation::value(const Board& board, ColorType side, InputFormat format,
                     std::string_view text) {
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  std::string_view t = text.substr(start);
  if (t.empty() || !std::isalpha(static_cast<unsigned char>(t[0]))) return NullMove;
  // The legality tests below are made for the side to move, so a caller asking about the other
  // side gets the answer on a copy with that side to move.
  if (board.sideToMove != side) {
    Board turned(board);
    turned.sideToMove = side;
    // The en passant square and check state belonged to the other side's turn, so they are cleared
    // before the derived data is set up again. The recursion goes one level deep, since the copy
    // already has the requested side to move.
    turned.state.epSquare = InvalidSquare;
    turned.state.checkState = CheckUnknown;
    turned.setSecondaryVars();
    return value(turned, side, format, t);
  }
  if (t[0] == 'O') {
    // Castling text ends at white space.
    size_t end = 0;
    while (end < t.size() && !std::isspace(static_cast<unsigned char>(t[end]))) ++end;
    // parseCastling only reads the text; here it must also be a legal move.
    const Move castle = parseCastling(board, side, t.substr(0, end));
    if (IsNull(castle) || !validMove(board, castle) || !leavesKingSafe(board, castle))
      return NullMove;
    return castle;
  }

  if (format == UCI_IN) {
    if (t.size() < 4 || !isSquareAt(t, 0) || !isSquareAt(t, 2)) return NullMove;
    PieceType promo = Empty;
    if (t.size() >= 5 && !std::isspace(static_cast<unsigned char>(t[4]))) {
      promo = PieceCharValue(char(std::toupper(static_cast<unsigned char>(t[4]))));
      if (promo < Knight || promo > Queen) return NullMove;
    }
    // Only the form of the text has been checked on this path; the castling and SAN paths test
    // legality as well.
    return CreateMove(board, squareAt(t, 0), squareAt(t, 2), promo);
  }

  // SAN.
  PieceType moving = Pawn;
  size_t pos = 0;
  // Case separates bishop from b-pawn: "Bxc3" is a bishop move, "bxc3" a pawn capture. A leading P
  // is accepted too, so "Pe4" reads like "e4".
  if (std::isupper(static_cast<unsigned char>(t[0]))) {
    moving = PieceCharValue(t[0]);
    if (moving == Empty) return NullMove;
    pos = 1;
  } else if (!isFileChar(t[0])) {
    return NullMove;
  }

  Square from = InvalidSquare, to = InvalidSquare;
  int hintFile = -1, hintRank = -1;
  bool captureMark = false;
  if (moving == Pawn) {
    if (isSquareAt(t, pos)) {
      if (t.size() > pos + 4 && (t[pos + 2] == '-' || t[pos + 2] == 'x') &&
          isSquareAt(t, pos + 3)) {
        from = squareAt(t, pos);
        captureMark = t[pos + 2] == 'x';
        to = squareAt(t, pos + 3);
        pos += 5;
      } else {
        to = squareAt(t, pos);
        pos += 2;
      }
    } else if (isFileChar(t[pos]) && pos + 1 < t.size() && t[pos + 1] == 'x' &&
               isSquareAt(t, pos + 2)) {
      hintFile = t[pos] - 'a';
      captureMark = true;
      to = squareAt(t, pos + 2);
      pos += 4;
    } else {
      return NullMove;
    }
  } else {
    if (isSquareAt(t, pos)) {
      // The first square is an origin only if a second one follows, as in "Qh4xe1". Otherwise pos
      // stays put and the same square is read below as the destination, as in "Nf3+".
      size_t after = pos + 2;
      if (after < t.size() && (t[after] == 'x' || t[after] == '-')) ++after;
      if (t.size() > 4 && isSquareAt(t, after)) {
        from = squareAt(t, pos);
        pos = after;
      }
    } else if (pos < t.size() && isFileChar(t[pos])) {
      hintFile = t[pos++] - 'a';
    } else if (pos < t.size() && isRankChar(t[pos])) {
      hintRank = t[pos++] - '1';
    }
    if (pos < t.size() && (t[pos] == 'x' || t[pos] == '-')) {
      captureMark = t[pos] == 'x';
      ++pos;
    }
    if (!isSquareAt(t, pos)) return NullMove;
    to = squareAt(t, pos);
    pos += 2;
  }
  (void)captureMark;

  PieceType promo;
  if (!readPromotion(t, pos, moving == Pawn, promo)) return NullMove;
  // A promotion piece must be given exactly when the pawn reaches its last rank, so both "e8" and
  // "e4=Q" are refused for White.
  if (moving == Pawn && (promo != Empty) != (Ranks[RankOf(to)][side] == 8)) return NullMove;

  // The piece branch below relies on this test, because the attack set tells which pieces reach a
  // square, not whether a friend stands on it.
  const Piece target = board.squares[to];
  if (target != EmptyPiece && PieceColor(target) == side) return NullMove;

  if (moving == Pawn) {
    const int back = side == White ? -8 : 8;
    if (from == InvalidSquare) {
      if (hintFile >= 0) {
        // The origin lies one rank behind the destination, on the named file. For White's "exd5",
        // 35 - 8 = 27 is d4, whose rank with the e-file gives e4. The board test must come before
        // RankOf is used.
        from = to + back;
        if (!OnBoard(from)) return NullMove;
        from = MakeSquare(hintFile, RankOf(from));
      } else {
        // Tries a single step first and goes one square further only if that square is empty and
        // the pawn lands on its fourth rank. White's "e4" looks at e3 (20), then e2 (12).
        from = to + back;
        if (OnBoard(from) && board.squares[from] == EmptyPiece && Ranks[RankOf(to)][side] == 4)
          from += back;
      }
    }
    if (!OnBoard(from) || board.squares[from] != MakePiece(Pawn, side)) return NullMove;
    const Move m = CreateMove(board, from, to, promo);
    // The text must name a legal move, pawn moves included.
    if (!validMove(board, m) || !leavesKingSafe(board, m)) return NullMove;
    return m;
  }

  // Starts with every piece of this kind that reaches the square, then narrows by whatever origin
  // the text gave.
  Bitboard candidates = board.calcAttacks(to, side) & board.pieceBits(moving, side);
  if (from != InvalidSquare) candidates &= Bitboard::mask[from];
  if (hintFile >= 0) candidates &= Attacks::file_mask[hintFile];
  if (hintRank >= 0) candidates &= Attacks::rank_mask[hintRank];
  Move found = NullMove;
  int count = 0;
  Square sq;
  while (candidates.iterate(sq)) {
    const Move m = CreateMove(board, sq, to, Empty);
    // A pinned piece does not count as a rival: if two knights reach d2 but one is pinned, plain
    // "Nd2" still names the other.
    if (leavesKingSafe(board, m)) {
      found = m;
      ++count;
    }
  }
  // No candidate and several candidates both give NullMove; ambiguous text is never settled by
  // guessing.
  return count == 1 ? found : NullMove;
}

}  // namespace merlon
