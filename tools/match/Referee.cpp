// Referee.cpp: the game-ending rules and the score adjudication.
#include "tools/match/Referee.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/movegen.h"

namespace merlon::match {

// Decides whether a game is over, by the rules of chess from the board and its position keys, or
// by agreement between the two engines' recent scores. Both judges return a verdict whose result
// is None while the game should go on. They keep no state: the caller supplies the keys, the
// half-move count and the scores, and must have them up to date with the last move.
const char* resultText(Result r) {
  switch (r) {
    case Result::WhiteWins:
      return "1-0";
    case Result::BlackWins:
      return "0-1";
    case Result::Draw:
      return "1/2-1/2";
    default:
      return "*";
  }
}

bool insufficientMaterial(const Board& board) {
  int minors = 0, bishopsLight = 0, bishopsDark = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const Piece p = board.squares[sq];
    if (p == EmptyPiece) continue;
    switch (TypeOfPiece(p)) {
      case King:
        break;
      case Knight:
        ++minors;
        break;
      case Bishop:
        ++minors;
        ((FileOf(sq) + RankOf(sq)) % 2 ? bishopsLight : bishopsDark)++;
        break;
      default:
        return false;  // a pawn, rook or queen can still mate
    }
  }
  // Knights count as minors but not as bishops, so two knights, or a knight and a bishop, fail the
  // test below and the game continues.
  if (minors <= 1) return true;
  // Bishops only, all on one colour: no square of the other colour is ever attacked.
  return minors == bishopsLight + bishopsDark && (bishopsLight == 0 || bishopsDark == 0);
}

Verdict judgeByRules(GameRecord& record) {
  Board& b = record.board;
  Move moves[MaxMoves];
  // Mate comes before the draw rules, so a checkmate delivered on the hundredth half-move still
  // wins.
  if (GenerateLegalMoves(b, moves) == 0) {
    if (b.inCheck())
      return {b.sideToMove == White ? Result::BlackWins : Result::WhiteWins, "checkmate"};
    return {Result::Draw, "stalemate"};
  }
  if (!record.keys.empty()) {
    const uint64_t now = record.keys.back();
    // A position cannot recur across a capture or pawn move, so only the keys since then are
    // counted: 8 half-moves give the last 9 keys. The minimum is needed because an opening may
    // start with a counter larger than the recorded history.
    const size_t span = std::min(record.keys.size(), size_t(record.halfMoves) + 1);
    const auto from = record.keys.end() - long(span);
    if (std::count(from, record.keys.end(), now) >= 3)
      return {Result::Draw, "threefold repetition"};
  }
  if (record.halfMoves >= 100) return {Result::Draw, "fifty-move rule"};
  if (insufficientMaterial(b)) return {Result::Draw, "insufficient material"};
  return {};
}

Verdict judgeByScores(const std::vector<int>& scores, int fullMoveNumber, const ScoreRules& rules,
                      bool whiteMovedLast) {
  const size_t n = scores.size();
  auto known = [](int s) { return s != INT_MIN; };
  if (rules.resignScore > 0 && rules.resignMoves > 0 && n >= size_t(2 * rules.resignMoves)) {
    bool lastLoses = true, otherLoses = true;
    // Walks back from the newest score; even k belongs to the side that just moved, odd k to its
    // opponent. With resignScore 600 and resignMoves 3, the last six scores must alternate between
    // -600 or lower and 600 or higher.
    for (int k = 0; k < 2 * rules.resignMoves; ++k) {
      const int s = scores[n - 1 - size_t(k)];
      const bool lastMover = k % 2 == 0;
      // INT_MIN marks a move without a score, and a single one in the window rules out a
      // resignation for both sides.
      if (!known(s)) {
        lastLoses = otherLoses = false;
        break;
      }
      if (lastMover ? s > -rules.resignScore : s < rules.resignScore) lastLoses = false;
      if (lastMover ? s < rules.resignScore : s > -rules.resignScore) otherLoses = false;
    }
    const Result whiteLoses = Result::BlackWins, blackLoses = Result::WhiteWins;
    if (lastLoses)
      return {whiteMovedLast ? whiteLoses : blackLoses, "adjudicated on score (resign)"};
    if (otherLoses)
      return {whiteMovedLast ? blackLoses : whiteLoses, "adjudicated on score (resign)"};
  }
  if (rules.drawScore >= 0 && rules.drawMoves > 0 && fullMoveNumber >= rules.drawFromMove &&
      n >= size_t(2 * rules.drawMoves)) {
    bool level = true;
    for (int k = 0; k < 2 * rules.drawMoves && level; ++k) {
      const int s = scores[n - 1 - size_t(k)];
      // known() must come first, because the absolute value of INT_MIN does not fit in an int.
      level = known(s) && std::abs(s) <= rules.drawScore;
    }
    if (level) return {Result::Draw, "adjudicated on score (draw)"};
  }
  return {};
}

}  // namespace merlon::match
