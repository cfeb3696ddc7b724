// MateProof.cpp: legality, mate in one, key, cooks, the stated key, then the tree with threats and
// tries.
#include "puzzle/library/MateProof.h"

#include <sstream>
#include <vector>

#include "engine/boardio.h"
#include "engine/notation.h"
#include "puzzle/library/MateSearch.h"
#include "puzzle/library/SolutionText.h"

namespace tarnwick {

using merlon::Board;
using merlon::Move;
using merlon::Notation;

// Decides whether White, to move, has exactly one first move that forces mate in two, and writes
// out the solution if so. proveMateInTwo runs its checks in a fixed order and returns at the first
// that fails, so later steps can rely on a readable position with both kings, no mate in one and a
// single key. The solution tree is then built by playing moves on one board and taking them back.
// The helpers turn stored boards into FEN and give positions a comparable identity.
const char* verdictLabel(MateProof::Verdict verdict) {
  switch (verdict) {
    case MateProof::Verdict::Accepted:
      return "accepted";
    case MateProof::Verdict::Unreadable:
      return "unreadable position";
    case MateProof::Verdict::IllegalPosition:
      return "illegal position";
    case MateProof::Verdict::MateInOne:
      return "mate in one";
    case MateProof::Verdict::NoMate:
      return "no mate in two";
    case MateProof::Verdict::Cooked:
      return "cook";
    case MateProof::Verdict::WrongKey:
      return "stated key is not the key";
  }
  return "?";
}

// Keeps only the first two FEN fields, so positions that differ in castling, en passant or move
// counters count as the same problem. A missing side reads as White: a placement alone and the
// same placement with "w" give one identity. Blank text gives "".
std::string problemIdentity(std::string_view fen) {
  std::istringstream in{std::string(fen)};
  std::string placement, side;
  in >> placement >> side;
  if (placement.empty()) return "";
  return placement + " " + (side.empty() ? "w" : side);
}

// Walks the field in its own order, a8 to h1, which is also the order of FEN, and counts empty
// squares into digits. The rank "0000k00T" becomes "4k2R": four empties, the king, two empties,
// then T mapped to R by its index in the two parallel strings. A wrong length or an unknown letter
// gives "".
std::string fenFromBoardField(std::string_view field) {
  static constexpr std::string_view kGerman = "BSLTDKbsltdk";
  static constexpr std::string_view kFen = "PNBRQKpnbrqk";
  if (field.size() != 64) return "";
  std::string placement;
  for (int rank = 0; rank < 8; ++rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char c = field[static_cast<std::size_t>(rank * 8 + file)];
      if (c == '0') {
        ++empty;
        continue;
      }
      const std::size_t at = kGerman.find(c);
      if (at == std::string_view::npos) return "";
      if (empty != 0) placement += static_cast<char>('0' + empty);
      empty = 0;
      placement += kFen[at];
    }
    if (empty != 0) placement += static_cast<char>('0' + empty);
    if (rank != 7) placement += '/';
  }
  return placement + " w - - 0 1";
}

namespace {

std::string uci(const Board& board, Move m) {
  return Notation::image(board, m, Notation::UCI_OUT);
}
std::string san(const Board& board, Move m) {
  return Notation::image(board, m, Notation::SAN_OUT);
}

// Takes the proof by value and empties only the tree, so a failed proof still carries the FEN and
// node count gathered so far.
MateProof fail(MateProof proof, MateProof::Verdict verdict, std::string reason) {
  proof.verdict = verdict;
  proof.reason = std::move(reason);
  proof.tree = {};
  return proof;
}

// The mates White would have if Black could pass after the key: the threat. None when Black is
// in check (a checking key threatens nothing; Black must answer the check).
std::vector<std::string> threatsAfter(Board& afterKey, SearchStats& stats) {
  std::vector<std::string> threats;
  if (afterKey.inCheck()) return threats;
  std::ostringstream fen;
  merlon::BoardIO::writeFEN(afterKey, fen, false);
  std::string text = fen.str();
  // The placement field holds no spaces, so the first " b " is the side to move, and the letter to
  // replace is one past the match.
  const std::size_t side = text.find(" b ");
  if (side == std::string::npos) return threats;
  text[side + 1] = 'w';
  Board passed;
  if (!merlon::BoardIO::readFEN(passed, text)) return threats;
  Move mates[merlon::MaxMoves];
  const int n = matingMoves(passed, mates, stats);
  for (int i = 0; i < n; ++i) threats.push_back(uci(passed, mates[i]));
  return threats;
}

}  // namespace

// A side other than "w" ends the proof early: "b" is a legal FEN side but an illegal problem here,
// anything else is unreadable. A missing side passes as White.
MateProof proveMateInTwo(std::string_view fenText, std::string_view statedKey) {
  MateProof proof;
  std::istringstream in{std::string(fenText)};
  std::string placement, side;
  in >> placement >> side;
  if (placement.empty()) return fail(proof, MateProof::Verdict::Unreadable, "no position");
  if (!side.empty() && side != "w") {
    return fail(proof,
                side == "b" ? MateProof::Verdict::IllegalPosition : MateProof::Verdict::Unreadable,
                side == "b" ? "illegal position: Black to move"
                            : "unreadable position: side to move '" + side + "'");
  }
  // Castling and en passant fields of the input are dropped, so the proof depends on the placement
  // alone.
  proof.fen = placement + " w - - 0 1";
  Board board;
  if (!merlon::BoardIO::readFEN(board, proof.fen)) {
    // Cleared so that proof.fen is set only for a position the board could read.
    proof.fen.clear();
    return fail(proof, MateProof::Verdict::Unreadable, "unreadable position: " + placement);
  }
  if (board.kingSquare(merlon::White) == merlon::InvalidSquare ||
      board.kingSquare(merlon::Black) == merlon::InvalidSquare)
    return fail(proof, MateProof::Verdict::IllegalPosition, "illegal position: a king is missing");
  {
    // inCheck() speaks for the side to move, so Black's king is tested on a second board with
    // Black to move.
    Board blackToMove;
    if (merlon::BoardIO::readFEN(blackToMove, placement + " b - - 0 1") && blackToMove.inCheck())
      return fail(proof, MateProof::Verdict::IllegalPosition,
                  "illegal position: Black in check with White to move");
  }

  SearchStats stats;
  Move firsts[merlon::MaxMoves];
  const int firstCount = gameMoves(board, firsts);
  std::vector<Move> keys;
  for (int i = 0; i < firstCount; ++i) {
    // One mate in one ends the search, but mates in two are collected to the end, because a cook
    // message lists the other solutions.
    const FirstMoveResult r = judgeFirstMove(board, firsts[i], stats);
    if (r == FirstMoveResult::MatesAtOnce) {
      proof.nodes = stats.nodes;
      return fail(proof, MateProof::Verdict::MateInOne,
                  "mate in one: " + withMateSign(san(board, firsts[i])));
    }
    if (r == FirstMoveResult::MatesInTwo) keys.push_back(firsts[i]);
  }
  proof.nodes = stats.nodes;
  if (keys.empty()) return fail(proof, MateProof::Verdict::NoMate, "no mate in two");
  // The cook is named against the stated key when that is one of the solutions.
  std::size_t main = 0;
  // With no match, main stays 0, the first solution found.
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (!statedKey.empty() && uci(board, keys[i]) == statedKey) main = i;
  if (keys.size() > 1) {
    std::string also;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i == main) continue;
      // For solutions Qa1 and Rb2 and no stated key the reason reads "cook: Qa1, also Rb2"; with
      // Rb2 stated it reads "cook: also Qa1".
      also += (also.empty() ? "" : ", ") + san(board, keys[i]);
    }
    // Without a stated key the first solution found stands for the key.
    const std::string named = statedKey.empty() ? san(board, keys[main]) + ", " : "";
    return fail(proof, MateProof::Verdict::Cooked, "cook: " + named + "also " + also);
  }
  const Move key = keys[0];
  if (!statedKey.empty() && uci(board, key) != statedKey)
    return fail(proof, MateProof::Verdict::WrongKey,
                "stated key is not the key: the key is " + san(board, key));

  proof.tree.key = uci(board, key);
  // undoMove needs the state from before the move, so it is copied before each doMove, here and in
  // the loops below.
  const merlon::BoardState beforeKey = board.state;
  board.doMove(key);
  // Must run while the key stands on the board: threats are White's mates if Black passed in this
  // position.
  proof.tree.threats = threatsAfter(board, stats);
  Move replies[merlon::MaxMoves];
  const int replyCount = gameMoves(board, replies);
  for (int i = 0; i < replyCount; ++i) {
    Defence defence{uci(board, replies[i]), {}};
    const merlon::BoardState beforeReply = board.state;
    board.doMove(replies[i]);
    Move mates[merlon::MaxMoves];
    const int mateCount = matingMoves(board, mates, stats);
    // Every mate is listed, so a defence with several entries allows more than one answer.
    for (int m = 0; m < mateCount; ++m) defence.mates.push_back(uci(board, mates[m]));
    board.undoMove(replies[i], beforeReply);
    proof.tree.defences.push_back(std::move(defence));
  }
  board.undoMove(key, beforeKey);
  // The key has been taken back, so firsts again fits the board. A try is another first move with
  // exactly one refutation; room for two is enough to tell one from several.
  for (int i = 0; i < firstCount; ++i) {
    if (merlon::MovesEqual(firsts[i], key)) continue;
    Move refutation[2];
    if (refutationsOf(board, firsts[i], 2, refutation, stats) != 1) continue;
    const merlon::BoardState before = board.state;
    // The refutation is Black's move, so its text is made in the position after the try.
    board.doMove(firsts[i]);
    const std::string reply = uci(board, refutation[0]);
    board.undoMove(firsts[i], before);
    proof.tree.tries.push_back({uci(board, firsts[i]), reply});
  }
  // Counted again, since the threats, defences and tries added to the search after the first
  // total.
  proof.nodes = stats.nodes;
  proof.verdict = MateProof::Verdict::Accepted;
  return proof;
}

}  // namespace tarnwick
