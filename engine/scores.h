// scores.h: the score scale shared by the search, the evaluation and the hash table.
#pragma once

namespace merlon {

// Scores are centipawns from the side to move's view. The side to move mated at distance ply
// scores ply - MateScore (mated at the root: -MateScore); mating in n plies scores MateScore - n.
constexpr int MateScore = 10000;
// A score at least this far from zero is a mate score: mates up to 256 plies away.
constexpr int MateRange = MateScore - 256;
// Returned by a child reached by an illegal move (its king could be taken): the parent discards
// the move. Never a real score.
constexpr int Illegal = MateScore + 1;
// "No score": a static evaluation not computed, a hash entry without one.
constexpr int NoValue = -Illegal;

// The deepest ply of a search: a node there returns the static evaluation, so per-ply arrays
// hold MaxPly + 1 entries (plies 0..MaxPly).
constexpr int MaxPly = 61;

inline constexpr bool IsMateScore(int s) {
  return s >= MateRange || s <= -MateRange;
}

// The hash table keeps a mate as its distance from the stored node, so that the entry holds
// wherever the node is met again; the search scores it from the root. A mate score found at
// `ply` goes in moved away from zero by the ply and comes out moved back by the ply of the
// node that reads it; other scores pass unchanged.
inline constexpr int toHashScore(int score, int ply) {
  if (score >= MateRange) return score + ply;
  if (score <= -MateRange) return score - ply;
  return score;
}
inline constexpr int fromHashScore(int score, int ply) {
  if (score >= MateRange) return score - ply;
  if (score <= -MateRange) return score + ply;
  return score;
}

}  // namespace merlon
