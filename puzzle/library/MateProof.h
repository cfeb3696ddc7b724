// MateProof.h: proves a White-to-move position a sound mate in two under the game's rules.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "puzzle/library/SolutionTree.h"

namespace tarnwick {

struct MateProof {
  enum class Verdict {
    Accepted,
    Unreadable,       // not a FEN position the engine reads
    IllegalPosition,  // kings, Black to move or in check
    MateInOne,        // White mates at once: not a two-mover
    NoMate,           // no first move forces mate in two
    Cooked,           // more than one first move forces it
    WrongKey,         // the source names another key than the only one
  };
  Verdict verdict = Verdict::Unreadable;
  // The reason as the import and the report print it, e.g. "cook: also Qxf7"; "" when accepted.
  std::string reason;
  // The placement with White to move and no castling or en passant: what the game plays, and
  // what two problems share when they are the same problem.
  std::string fen;
  SolutionTree tree;  // filled when accepted
  std::int64_t nodes = 0;
};

// The short name of a verdict for counts and tables ("cook", "no mate in two", ...).
const char* verdictLabel(MateProof::Verdict verdict);

// Proves the position of `fen` (its castling and en-passant fields are dropped, as the game has
// neither; it must have White to move). `statedKey`, in coordinates, is the source's claim: when
// given, the only key must be that move. Full width, no pruning; tries are the first moves that
// fail to exactly one Black reply.
MateProof proveMateInTwo(std::string_view fen, std::string_view statedKey = {});

// The FEN (White to move) of a catalogue board field (64 squares a8..h1, German letters); ""
// when the field is not 64 known characters.
std::string fenFromBoardField(std::string_view field);

// The placement field and side of a FEN, the part that identifies a problem; "" when there is none.
std::string problemIdentity(std::string_view fen);

}  // namespace tarnwick
