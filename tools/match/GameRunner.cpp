// GameRunner.cpp: the move loop of one game.
#include "tools/match/GameRunner.h"

#include <climits>
#include <sstream>

#include "engine/boardio.h"
#include "engine/movegen.h"
#include "engine/notation.h"

namespace merlon::match {

// Plays one game by asking the side to move for a move, charging its clock, checking legality and
// updating the board, until a verdict exists. playGame keeps the board, position keys and
// half-move count in a GameRecord for the rules, and the scores in a parallel list for
// adjudication. Failures by a player go through lossFor, which may turn the loss into a draw. The
// start position is sent with the full move list in every request, so the list must match the
// board at all times.
std::string TimeControl::pgnText() const {
  std::ostringstream out;
  out << baseMs / 1000.0 << "+" << incMs / 1000.0;
  return out.str();
}

namespace {

std::string fenOf(const Board& b, int halfMoves, int fullMove) {
  std::ostringstream out;
  BoardIO::writeFEN(b, out, false);
  out << ' ' << halfMoves << ' ' << fullMove;
  return out.str();
}

// A flag fall or a bad move loses, unless the winner could never mate: a bare king, or a lone
// minor piece against a bare king.
Verdict lossFor(ColorType loser, const Board& board, const std::string& why) {
  // Kings are left out of the counts. A winner with a lone knight draws against a bare king, but
  // wins if the loser still has a pawn; a lone rook wins in either case.
  int winnerPieces = 0, winnerMinors = 0, loserPieces = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const Piece p = board.squares[sq];
    if (p == EmptyPiece || TypeOfPiece(p) == King) continue;
    if (PieceColor(p) == loser) {
      ++loserPieces;
    } else {
      ++winnerPieces;
      if (TypeOfPiece(p) == Knight || TypeOfPiece(p) == Bishop) ++winnerMinors;
    }
  }
  if (winnerPieces == 0 || (winnerPieces == 1 && winnerMinors == 1 && loserPieces == 0))
    return {Result::Draw, why + ", and the opponent cannot mate"};
  return {loser == White ? Result::BlackWins : Result::WhiteWins, why};
}

}  // namespace

GameResult playGame(Player& white, Player& black, const std::string& startFen,
                    const GameSettings& settings) {
  GameResult game;
  game.startFen = startFen;
  game.whiteName = white.config().name;
  game.blackName = black.config().name;
  GameRecord record;
  if (!BoardIO::readFEN(record.board, startFen)) {
    game.verdict = {Result::Draw, "unreadable start position"};
    return game;
  }
  std::istringstream fields(startFen);
  std::string skip;
  int fullMove = 1;
  // Skips the four position fields to reach the counters. If the string ends there, fullMove keeps
  // its initial 1.
  fields >> skip >> skip >> skip >> skip >> record.halfMoves >> fullMove;
  if (fullMove < 1) fullMove = 1;
  record.keys.push_back(record.board.hashCode());

  int64_t clock[2] = {settings.clock.baseMs, settings.clock.baseMs};
  std::vector<int> scores;  // per ply, from the mover's side
  std::vector<std::string> moveList;
  const int timeoutGrace = 1000;
  for (int ply = 0;; ++ply) {
    // The rules come first, so a finished position outranks score adjudication, and that outranks
    // the ply limit.
    Verdict v = judgeByRules(record);
    if (v.result == Result::None && ply > 0)
      v = judgeByScores(scores, fullMove, settings.scores, record.board.sideToMove == Black);
    if (v.result == Result::None && ply >= settings.maxPlies) v = {Result::Draw, "move limit"};
    if (v.result != Result::None) {
      game.verdict = v;
      break;
    }
    const ColorType side = record.board.sideToMove;
    Player& mover = side == White ? white : black;
    MoveRequest request;
    request.startFen = startFen;
    request.moves = moveList;
    request.white = side == White;
    request.myMs = clock[side];
    request.theirMs = clock[OppositeColor(side)];
    request.incMs = settings.clock.incMs;
    request.baseMs = settings.clock.baseMs;
    // Waits longer than the clock check allows, so a slightly late move still arrives and is
    // judged by its elapsed time: 10000 ms left with a 200 ms margin waits 11200 ms.
    request.timeoutMs = int(clock[side] + settings.clock.marginMs + timeoutGrace);
    const SearchAnswer a = mover.play(request);
    if (a.resigned) {
      game.verdict = {side == White ? Result::BlackWins : Result::WhiteWins,
                      ColorImage(side) + std::string(" resigns")};
      break;
    }
    if (a.move.empty()) {
      game.verdict =
          lossFor(side, record.board, mover.running() ? "no move in time" : "engine ended");
      break;
    }
    clock[side] -= a.elapsedMs;
    // With a margin of 200, a clock at -200 plays on and one at -201 loses.
    if (clock[side] < -settings.clock.marginMs) {
      game.verdict = lossFor(side, record.board, "loses on time");
      break;
    }
    // Lateness within the margin is forgiven before the increment is added, so it does not reduce
    // the next move's time.
    if (clock[side] < 0) clock[side] = 0;
    clock[side] += settings.clock.incMs;
    const Move m = Notation::value(record.board, side, Notation::UCI_IN, a.move);
    if (IsNull(m) || !validMove(record.board, m)) {
      game.verdict = lossFor(side, record.board, "illegal move " + a.move);
      break;
    }
    PlayedMove played;
    played.uci = a.move;
    // SAN depends on the position before the move, so this must run ahead of doMove.
    played.san = Notation::image(record.board, m, Notation::SAN_OUT);
    played.scoreCp = a.scoreCp;
    played.hasScore = a.hasScore;
    played.depth = a.depth;
    played.ms = a.elapsedMs;
    game.moves.push_back(played);
    // INT_MIN marks a move without a score, which keeps the list at one entry per ply.
    scores.push_back(a.hasScore ? a.scoreCp : INT_MIN);
    // Must be worked out before doMove, while the moving piece and any captured piece still stand
    // on their squares.
    const bool irreversible = TypeOfPiece(record.board.squares[StartSquare(m)]) == Pawn ||
                              record.board.squares[DestSquare(m)] != EmptyPiece || IsEnPassant(m);
    record.board.doMove(m);
    record.halfMoves = irreversible ? 0 : record.halfMoves + 1;
    // No earlier position can recur after a pawn move or capture, so the keys restart with the new
    // position.
    if (irreversible) record.keys.clear();
    record.keys.push_back(record.board.hashCode());
    if (side == Black) ++fullMove;
    moveList.push_back(a.move);
  }
  // Each verdict inside the loop ends up here. After an illegal or missing move the FEN shows the
  // position before it.
  game.finalFen = fenOf(record.board, record.halfMoves, fullMove);
  return game;
}

}  // namespace merlon::match
