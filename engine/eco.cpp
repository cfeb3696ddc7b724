// eco.cpp: the compiled-in opening table and the game replay that classifies against it.
#include "engine/eco.h"

#include <sstream>

#include "engine/board.h"
#include "engine/gamelog.h"
#include "engine/notation.h"

namespace merlon {

namespace {

// Builds a map from position key to opening by replaying each table row on a board, then names a
// game by replaying its moves and looking up every position reached. Because the key is the
// position and not the move order, a game that transposes into a row's position can still match
// it. Both replays start from a default Board and use the same hashCode, so their keys agree. The
// map is filled only in the constructor; classification just reads it.
struct EcoRow {
  const char* code;
  const char* moves;  // SAN from the initial position
  const char* name;
};

// A selection of the classification; the code letter groups flank openings (A), semi-open
// games (B), open games and the French (C), closed games (D) and Indian defences (E).
constexpr EcoRow eco_codes[] = {
    {"A00", "g4", "Grob"},
    {"A01", "b3", "Nimzovich-Larsen attack"},
    {"A02", "f4", "Bird's opening"},
    {"A04", "Nf3", "Reti opening"},
    {"A10", "c4", "English opening"},
    {"A20", "c4 e5", "English opening"},
    {"A40", "d4", "Queen's pawn"},
    {"A45", "d4 Nf6", "Queen's pawn game"},
    {"A80", "d4 f5", "Dutch"},
    {"B00", "e4", "King's pawn opening"},
    {"B01", "e4 d5", "Scandinavian (centre counter) defence"},
    {"B02", "e4 Nf6", "Alekhine's defence"},
    {"B06", "e4 g6", "Robatsch (modern) defence"},
    {"B07", "e4 d6", "Pirc defence"},
    {"B10", "e4 c6", "Caro-Kann defence"},
    {"B20", "e4 c5", "Sicilian defence"},
    {"B27", "e4 c5 Nf3", "Sicilian defence"},
    {"B50", "e4 c5 Nf3 d6", "Sicilian"},
    {"B90", "e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6", "Sicilian: Najdorf"},
    {"C00", "e4 e6", "French defence"},
    {"C20", "e4 e5", "King's pawn game"},
    {"C23", "e4 e5 Bc4", "Bishop's opening"},
    {"C25", "e4 e5 Nc3", "Vienna game"},
    {"C30", "e4 e5 f4", "King's gambit"},
    {"C40", "e4 e5 Nf3", "King's knight opening"},
    {"C41", "e4 e5 Nf3 d6", "Philidor's defence"},
    {"C42", "e4 e5 Nf3 Nf6", "Petrov's defence"},
    {"C44", "e4 e5 Nf3 Nc6", "King's pawn game"},
    {"C45", "e4 e5 Nf3 Nc6 d4 exd4 Nxd4", "Scotch game"},
    {"C50", "e4 e5 Nf3 Nc6 Bc4", "King's pawn game"},
    {"C50", "e4 e5 Nf3 Nc6 Bc4 Bc5", "Giuoco Piano"},
    {"C55", "e4 e5 Nf3 Nc6 Bc4 Nf6", "Two knights defence"},
    {"C60", "e4 e5 Nf3 Nc6 Bb5", "Ruy Lopez (Spanish opening)"},
    {"C68", "e4 e5 Nf3 Nc6 Bb5 a6 Bxc6", "Ruy Lopez: exchange variation"},
    {"C70", "e4 e5 Nf3 Nc6 Bb5 a6 Ba4", "Ruy Lopez"},
    {"D00", "d4 d5", "Queen's pawn game"},
    {"D06", "d4 d5 c4", "Queen's Gambit"},
    {"D10", "d4 d5 c4 c6", "Queen's Gambit Declined Slav defence"},
    {"D20", "d4 d5 c4 dxc4", "Queen's gambit accepted"},
    {"D30", "d4 d5 c4 e6", "Queen's gambit declined"},
    {"E00", "d4 Nf6 c4 e6", "Queen's pawn game"},
    {"E12", "d4 Nf6 c4 e6 Nf3 b6", "Queen's Indian defence"},
    {"E20", "d4 Nf6 c4 e6 Nc3 Bb4", "Nimzo-Indian defence"},
    {"E60", "d4 Nf6 c4 g6", "King's Indian defence"},
    {"E61", "d4 Nf6 c4 g6 Nc3", "King's Indian defence"},
    {nullptr, nullptr, nullptr},
};

}  // namespace

// Runs until the row whose code is null, so that row must stay last in the table.
ECO::ECO() {
  for (const EcoRow* row = eco_codes; row->code; ++row) {
    Board b;
    std::istringstream moves(row->moves);
    std::string san;
    bool ok = true;
    while (moves >> san) {
      // SAN is read against the current position, so each move has to be played before the next
      // one is parsed.
      const Move m = Notation::value(b, b.sideToMove, Notation::SAN_IN, san);
      if (IsNull(m)) {
        ok = false;
        break;
      }
      b.doMove(m);
    }
    // A row with an unreadable move is left out whole. Rows that reach the same position share a
    // key, and the later one overwrites the earlier.
    if (ok) table_[b.hashCode()] = {row->code, row->name};
  }
}

// Each match overwrites the one before, so the deepest known position wins: e4 e5 Nf3 a6 passes
// B00 and C20, ends on C40, and the unlisted a6 changes nothing.
bool ECO::classify(const MoveArray& moves, std::string& code, std::string& name) const {
  Board b;
  bool found = false;
  for (const MoveRecord& r : moves) {
    if (IsNull(r.move)) break;
    b.doMove(r.move);
    const auto it = table_.find(b.hashCode());
    if (it != table_.end()) {
      code = it->second.code;
      name = it->second.name;
      found = true;
    }
  }
  return found;
}

}  // namespace merlon
