// Prover.cpp: legality, key, cooks, Black token placement, answers, duals, "~" pairs and the rows.
#include "tools/catalogue/Prover.h"

#include <algorithm>
#include <set>

#include "play/rules/MoveRules.h"
#include "puzzle/MoveWord.h"
#include "tools/catalogue/ProblemSearch.h"

namespace tarnwick::catalogue {

using merlon::Board;
using merlon::Move;

// Cuts the text at each bar and keeps empty fields, so a bar at the very end still adds one empty
// field. The count must be even and at least two, for a board and a key followed by whole pairs:
// "b|k|x|y" gives four fields and one pair, while "b|k|x" gives three and is refused. Only the
// count is judged here; checkEntry tests what the fields hold.
bool parseEntry(std::string_view text, CatalogueEntry& out) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    fields.emplace_back(
        text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    // The last field has no bar after it, so the loop ends only after that field is stored. An
    // empty text therefore gives one empty field and fails the count below.
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (fields.size() < 2 || fields.size() % 2 != 0) return false;
  // Written only once the count is right, so a refused text leaves the caller's entry as it was.
  out = CatalogueEntry{fields[0], fields[1], {}};
  for (std::size_t i = 2; i + 1 < fields.size(); i += 2)
    out.pairs.emplace_back(fields[i], fields[i + 1]);
  return true;
}

// The inverse of parseEntry. solveBoard relies on this round trip, since it hands its entry to
// checkEntry as text.
std::string formatEntry(const CatalogueEntry& entry) {
  std::string text = entry.board + "|" + entry.key;
  for (const auto& [black, white] : entry.pairs) text += "|" + black + "|" + white;
  return text;
}

const char* verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Accepted:
      return "accepted";
    case Verdict::BadEntry:
      return "bad entry";
    case Verdict::IllegalPosition:
      return "illegal position";
    case Verdict::NoSolution:
      return "no mate in two";
    case Verdict::ShortMate:
      return "mate in one";
    case Verdict::KeyFails:
      return "key fails";
    case Verdict::Cooked:
      return "cooked";
    case Verdict::AmbiguousKey:
      return "ambiguous key";
    case Verdict::PromotionKey:
      return "promotion key";
    case Verdict::KeyNotOffered:
      return "key not offered";
    case Verdict::PairCount:
      return "pair count";
    case Verdict::MisplacedToken:
      return "misplaced Black token";
    case Verdict::AnswerFails:
      return "answer does not mate";
    case Verdict::Dual:
      return "dual";
    case Verdict::AnswerNotOffered:
      return "answer not offered";
    case Verdict::BadTilde:
      return "wrong tilde pair";
  }
  return "?";
}

// A quiet key costs more than a forcing one. With 30 first moves, a key that neither checks nor
// captures, and 5 replies, the result is 30 + 30 + 15 + 10 = 85; if the same key gave check it
// would be 55.
int difficulty(const EntryReport& report) {
  return report.whiteMoves + (report.keyChecks ? 0 : 30) + (report.keyCaptures ? 0 : 15) +
         2 * report.blackReplies;
}

namespace {

// Squares count from a1 = 0 along each rank, so sq / 8 is 0 on rank 1 and 7 on rank 8. Type 6 is
// the king and type 1 the pawn, as in the letter table of moveToken. The reason is filled in only
// when the result is false.
bool legalPosition(const PlainBoard& plain, std::string& why) {
  int kings[2] = {0, 0};
  for (int sq = 0; sq < PlainBoard::kSquares; ++sq) {
    const int code = plain.at(sq);
    if (PlainBoard::typeOf(code) == 6) ++kings[PlainBoard::isWhitePiece(code) ? 0 : 1];
    if (PlainBoard::typeOf(code) == 1 && (sq / 8 == 0 || sq / 8 == 7)) {
      why = "pawn on rank 1 or 8";
      return false;
    }
  }
  // Tested before the check test below, which thus runs only with exactly one king on each side.
  if (kings[0] != 1 || kings[1] != 1) {
    why = "not one king a side";
    return false;
  }
  if (sideInCheck(plain, merlon::Black)) {
    why = "Black in check with White to move";
    return false;
  }
  return true;
}

// The White moves with this token (destination and moving type) among `moves`.
std::vector<Move> withToken(const Move* moves, int count, const std::string& token) {
  // Can return several moves: two rooks may reach the same square, and one pawn's promotions share
  // a token because the token names the pawn, not the piece it becomes.
  std::vector<Move> found;
  for (int i = 0; i < count; ++i)
    if (moveToken(moves[i]) == token) found.push_back(moves[i]);
  return found;
}

// Distinct tokens of a move list, in list order.
std::vector<std::string> tokensOf(const Move* moves, int count) {
  // Moves that share a token count once, so two pieces mating on one square, or two promotions of
  // one pawn, do not look like two different answers to the callers that test for a single one.
  std::vector<std::string> tokens;
  for (int i = 0; i < count; ++i) {
    const std::string t = moveToken(moves[i]);
    if (std::find(tokens.begin(), tokens.end(), t) == tokens.end()) tokens.push_back(t);
  }
  return tokens;
}

// The Black move the game plays for `token` after the key: findStartMove on the board layer's
// reloaded position, then the legal reply from that square. Null when there is none.
Move placeBlackToken(const Board& afterKey, const std::string& token) {
  // Reads three characters of the token without a length test, so callers must pass a well-formed
  // one: checkEntry and matingAnswers test it first, and solveBoard takes its tokens from
  // moveToken.
  const int type = pieceTypeFromLetter(token[0]);
  const int dest = squareFromPosition(token[1], token[2]);
  Board layerBoard;
  // The position is rebuilt from the squares alone, so nothing else in the engine's state reaches
  // findStartMove. The replies below come from the real position, which is why the origin found
  // here still has to match one of them.
  if (!loadEngineBoard(plainFromEngine(afterKey), merlon::Black, layerBoard))
    return merlon::NullMove;
  const int origin = findStartMove(layerBoard, dest, type, false);
  if (origin == kNoSquare) return merlon::NullMove;
  Move replies[merlon::MaxMoves];
  const int count = gameMoves(afterKey, replies);
  // If several replies share both squares, as promotions of one pawn do, the first in generator
  // order is taken.
  for (int i = 0; i < count; ++i)
    if (merlon::StartSquare(replies[i]) == origin && merlon::DestSquare(replies[i]) == dest)
      return replies[i];
  return merlon::NullMove;
}

// After White's answer position (White to move): which tokens mate, and for `token` the rows
// that reject its non-mating same-type pieces and a wrong promotion choice.
struct AnswerFacts {
  // Holds the tokens of all mating moves, not just the one asked about, because checkEntry needs
  // the others to detect a dual.
  std::vector<std::string> matingTokens;
  std::vector<int> wrongOrigins;  // same-type pieces the board offers the square that do not mate
  bool offered = false;           // some mating move of the token is offered by the board layer
  int wrongPromotion = 0;         // 5 or 2 when only the other promotion mates, else 0
};

// Compares two views of the same position: the mating moves found by the search, and the White
// pieces of the token's type that the board layer would let go to the square. A piece in both
// makes the answer playable; a piece only in the second becomes an exception row.
AnswerFacts answerFacts(Board& board, const std::string& token, SearchStats& stats) {
  AnswerFacts facts;
  Move mates[merlon::MaxMoves];
  const int mateCount = matingMoves(board, mates, stats);
  facts.matingTokens = tokensOf(mates, mateCount);
  const std::vector<Move> good = withToken(mates, mateCount, token);
  const int type = pieceTypeFromLetter(token[0]);
  const int dest = squareFromPosition(token[1], token[2]);
  const PlainBoard plain = plainFromEngine(board);
  std::set<int> matingOrigins;
  bool queenMates = false, knightMates = false;
  for (Move m : good) {
    matingOrigins.insert(merlon::StartSquare(m));
    if (merlon::PromoteTo(m) == merlon::Queen) queenMates = true;
    if (merlon::PromoteTo(m) == merlon::Knight) knightMates = true;
  }
  for (int sq = 0; sq < PlainBoard::kSquares; ++sq) {
    if (plain.at(sq) != PlainBoard::pieceCode(type, true)) continue;
    if (!possibleTargets(plain, sq).accepts(dest)) continue;
    // A mating piece that the board layer does not let go to the square never gets here, so
    // offered can stay false even though the search found the mate. checkEntry reports that as
    // AnswerNotOffered.
    if (matingOrigins.count(sq) != 0) {
      facts.offered = true;
      continue;
    }
    facts.wrongOrigins.push_back(sq);
  }
  // A row is needed only when exactly one of queen and knight mates. If only the queen mates, the
  // wrong choice is 2, the knight; if only the knight mates, it is 5, the queen. If both or
  // neither mate, the field stays 0.
  if (type == 1 && dest / 8 == 7 && queenMates != knightMates)
    facts.wrongPromotion = queenMates ? 2 : 5;
  return facts;
}

// Works on a copy and keeps the measures gathered so far, but clears the rows, so a rejected entry
// adds nothing to the exception tables.
EntryReport reject(EntryReport report, Verdict verdict, std::string detail) {
  report.verdict = verdict;
  report.detail = std::move(detail);
  report.tables = {};
  return report;
}

}  // namespace

// The cheap tests of text and position come first, then the search over all first moves, then the
// pairs. The first failure ends the proof, so later steps may rely on what earlier ones
// established, such as a single key origin.
EntryReport checkEntry(int day, std::string_view text) {
  EntryReport report;
  SearchStats stats;
  CatalogueEntry entry;
  if (!parseEntry(text, entry)) return reject(report, Verdict::BadEntry, "field count");
  PlainBoard plain;
  if (!PlainBoard::fromCatalogueField(entry.board, plain))
    return reject(report, Verdict::BadEntry, "board field");
  if (!isWellFormedToken(entry.key)) return reject(report, Verdict::BadEntry, "key token");
  std::set<std::string> blackTokens;
  int tildes = 0;
  // The tilde is allowed only in Black's place. All Black tokens are collected before any pair is
  // proved, so the tilde pair can stand anywhere in the list and still knows which replies have
  // their own pair.
  for (const auto& [black, white] : entry.pairs) {
    if (!isWellFormedToken(white) || (black != "~" && !isWellFormedToken(black)))
      return reject(report, Verdict::BadEntry, "pair token");
    if (black == "~")
      ++tildes;
    else if (!blackTokens.insert(black).second)
      return reject(report, Verdict::BadEntry, "repeated Black token " + black);
  }
  // A tilde covers every reply without its own pair, so a second one would claim the same replies
  // again.
  if (tildes > 1) return reject(report, Verdict::BadEntry, "more than one tilde pair");
  std::string why;
  if (!legalPosition(plain, why)) return reject(report, Verdict::IllegalPosition, why);

  // Step 1. Every White first move, judged in full.
  Board board;
  if (!loadEngineBoard(plain, merlon::White, board))
    return reject(report, Verdict::IllegalPosition, "engine refuses it");
  Move firsts[merlon::MaxMoves];
  const int firstCount = gameMoves(board, firsts);
  report.whiteMoves = firstCount;
  std::vector<Move> keyMoves, otherSolutions;
  bool keyMatesAtOnce = false;
  // The loop does not stop at the first solution, because a cook or a second piece reaching the
  // key square may come later in the list.
  for (int i = 0; i < firstCount; ++i) {
    const FirstMoveResult r = judgeFirstMove(board, firsts[i], stats);
    const bool isKeyToken = moveToken(firsts[i]) == entry.key;
    if (r == FirstMoveResult::Fails) continue;
    if (isKeyToken) {
      keyMoves.push_back(firsts[i]);
      keyMatesAtOnce = keyMatesAtOnce || r == FirstMoveResult::MatesAtOnce;
    } else {
      otherSolutions.push_back(firsts[i]);
    }
  }
  report.nodes = stats.nodes;
  // Tells apart a board with no solution and one solved by another move. If the entry states Dh5
  // but only Sf7 forces mate, the verdict is KeyFails with "solution is Sf7".
  if (keyMoves.empty()) {
    if (otherSolutions.empty()) return reject(report, Verdict::NoSolution, "");
    return reject(report, Verdict::KeyFails, "solution is " + moveToken(otherSolutions[0]));
  }
  if (keyMatesAtOnce) return reject(report, Verdict::ShortMate, entry.key);
  if (!otherSolutions.empty())
    return reject(report, Verdict::Cooked, "also " + moveToken(otherSolutions[0]));
  // Compares origins rather than moves, because one pawn promoting in several ways gives several
  // moves from one square. That case passes here and is caught by the promotion test below.
  std::set<int> keyOrigins;
  for (Move m : keyMoves) keyOrigins.insert(merlon::StartSquare(m));
  if (keyOrigins.size() > 1) return reject(report, Verdict::AmbiguousKey, entry.key);
  const Move key = keyMoves[0];
  if (merlon::IsPromotion(key)) return reject(report, Verdict::PromotionKey, entry.key);
  const int keyOrigin = merlon::StartSquare(key);
  const int keyType = merlon::PieceMoved(key);
  const int keyDest = merlon::DestSquare(key);
  if (!possibleTargets(plain, keyOrigin).accepts(keyDest))
    return reject(report, Verdict::KeyNotOffered, entry.key);
  report.keyCaptures = merlon::IsCapture(key);
  {
    // The state must be copied before doMove, since undoMove needs it to put the position back.
    // Check is asked while the key stands on the board.
    const merlon::BoardState saved = board.state;
    board.doMove(key);
    report.keyChecks = board.inCheck();
    board.undoMove(key, saved);
  }
  // Every other White piece of the key's type that the board layer would let go to the key square
  // needs a row. With the key Td5 from d1 and a second rook on a5 that also reaches d5, the row
  // names square 32, which is a5.
  for (int sq = 0; sq < PlainBoard::kSquares; ++sq)
    if (sq != keyOrigin && plain.at(sq) == PlainBoard::pieceCode(keyType, true) &&
        possibleTargets(plain, sq).accepts(keyDest))
      report.tables.keys.push_back({day, keyType, sq});

  // Step 2. The pairs, in the position after the key.
  const int pairCount = static_cast<int>(entry.pairs.size());
  if (pairCount < 1 || pairCount > 19)
    return reject(report, Verdict::PairCount, std::to_string(pairCount));
  const merlon::BoardState beforeKey = board.state;
  // The key stays on the board from here on, so every return below goes through finish, which
  // takes it back and records the final node count.
  board.doMove(key);
  Move replies[merlon::MaxMoves];
  const int replyCount = gameMoves(board, replies);
  report.blackReplies = replyCount;
  std::vector<int> promotionWrong(static_cast<std::size_t>(pairCount), 0);
  auto finish = [&](EntryReport r) {
    board.undoMove(key, beforeKey);
    r.nodes = stats.nodes;
    return r;
  };
  for (int v = 1; v <= pairCount; ++v) {
    const auto& [black, white] = entry.pairs[static_cast<std::size_t>(v - 1)];
    std::vector<Move> defences;
    if (black != "~") {
      const Move placed = placeBlackToken(board, black);
      if (merlon::IsNull(placed)) return finish(reject(report, Verdict::MisplacedToken, black));
      defences.push_back(placed);
    } else {
      // Each unpaired reply is tested as a move of its own, and the single White answer must work
      // against all of them.
      for (int i = 0; i < replyCount; ++i)
        if (blackTokens.count(moveToken(replies[i])) == 0) defences.push_back(replies[i]);
      if (defences.empty())
        return finish(reject(report, Verdict::BadTilde, "every reply has its own pair"));
    }
    // A set, because a tilde pair can meet the same wrong piece after many replies and it must be
    // recorded once for the pair.
    std::set<int> wrong;
    for (Move defence : defences) {
      const merlon::BoardState beforeReply = board.state;
      board.doMove(defence);
      const AnswerFacts facts = answerFacts(board, white, stats);
      board.undoMove(defence, beforeReply);
      const bool mates = std::find(facts.matingTokens.begin(), facts.matingTokens.end(), white) !=
                         facts.matingTokens.end();
      const std::string after = black + " (" + moveToken(defence) + ")";
      if (!mates)
        return finish(reject(report, black == "~" ? Verdict::BadTilde : Verdict::AnswerFails,
                             white + " after " + after));
      // Only a different token makes a dual. Two pieces that mate on the same square share the
      // token and pass.
      if (facts.matingTokens.size() > 1) {
        std::string others;
        for (const auto& t : facts.matingTokens)
          if (t != white) others += " " + t;
        return finish(
            reject(report, black == "~" ? Verdict::BadTilde : Verdict::Dual, after + ":" + others));
      }
      if (!facts.offered)
        return finish(reject(report, Verdict::AnswerNotOffered, white + " after " + after));
      wrong.insert(facts.wrongOrigins.begin(), facts.wrongOrigins.end());
      if (facts.wrongPromotion != 0)
        promotionWrong[static_cast<std::size_t>(v - 1)] = facts.wrongPromotion;
    }
    const int type = pieceTypeFromLetter(white[0]);
    // Rows are shared between pairs: one piece on one square gets one row for the entry. If it is
    // wrong in pairs 1 and 3, the first adds the row and the third only adds its bit.
    for (int origin : wrong) {
      auto row = std::find_if(
          report.tables.answers.begin(), report.tables.answers.end(),
          [&](const AnswerException& a) { return a.piece == type && a.origin == origin; });
      if (row == report.tables.answers.end())
        report.tables.answers.push_back({type, origin, day, variationBit(v)});
      else
        row->variations |= variationBit(v);
    }
  }
  // One promotion row per wrong choice; "every variation" when all pairs share it.
  for (int wrongPiece : {5, 2}) {
    std::uint32_t mask = 0;
    for (int v = 1; v <= pairCount; ++v)
      if (promotionWrong[static_cast<std::size_t>(v - 1)] == wrongPiece) mask |= variationBit(v);
    // Skipped when no pair has this wrong choice. This also keeps a stored 0 free to mean every
    // variation.
    if (mask == 0) continue;
    // With three pairs this is 7, and a mask equal to it is stored as 0. The guard keeps the shift
    // below the width of the type, where it would be undefined.
    const std::uint32_t all = pairCount >= 32 ? ~0U : (std::uint32_t{1} << pairCount) - 1;
    report.tables.promotions.push_back({day, mask == all ? 0U : mask, wrongPiece});
  }
  // No two rows share both piece and origin, so this order is complete and the result does not
  // depend on the order in which pairs added them.
  std::sort(report.tables.answers.begin(), report.tables.answers.end(),
            [](const AnswerException& a, const AnswerException& b) {
              return a.piece != b.piece ? a.piece < b.piece : a.origin < b.origin;
            });
  report.verdict = Verdict::Accepted;
  return finish(report);
}

// Does not judge the key: it plays the first move that carries the key's token and the placed
// Black move, then lists what mates. Nothing is undone because the board is local. An empty result
// can also mean that no move mates.
std::vector<std::string> matingAnswers(std::string_view entryText, const std::string& blackToken) {
  CatalogueEntry entry;
  PlainBoard plain;
  Board board;
  if (!parseEntry(entryText, entry) || !PlainBoard::fromCatalogueField(entry.board, plain) ||
      !isWellFormedToken(blackToken) || !loadEngineBoard(plain, merlon::White, board))
    return {};
  Move firsts[merlon::MaxMoves];
  // Both arguments are evaluated before the call, so gameMoves has filled the array by the time
  // withToken reads it.
  const std::vector<Move> keys = withToken(firsts, gameMoves(board, firsts), entry.key);
  if (keys.empty()) return {};
  board.doMove(keys[0]);
  const Move placed = placeBlackToken(board, blackToken);
  if (merlon::IsNull(placed)) return {};
  board.doMove(placed);
  SearchStats stats;
  Move mates[merlon::MaxMoves];
  return tokensOf(mates, matingMoves(board, mates, stats));
}

// Finds the key first, then collects pairs, and leaves the final judgement to checkEntry. Failures
// before the key is known return an entry with only its board filled in.
std::pair<CatalogueEntry, EntryReport> solveBoard(int day, std::string_view boardField) {
  CatalogueEntry entry{std::string(boardField), "", {}};
  EntryReport report;
  PlainBoard plain;
  if (!PlainBoard::fromCatalogueField(boardField, plain))
    return {entry, reject(report, Verdict::BadEntry, "board field")};
  std::string why;
  if (!legalPosition(plain, why)) return {entry, reject(report, Verdict::IllegalPosition, why)};
  SearchStats stats;
  Board board;
  if (!loadEngineBoard(plain, merlon::White, board))
    return {entry, reject(report, Verdict::IllegalPosition, "engine")};
  Move firsts[merlon::MaxMoves];
  const int firstCount = gameMoves(board, firsts);
  std::vector<Move> solutions;
  bool short_ = false;
  for (int i = 0; i < firstCount; ++i) {
    const FirstMoveResult r = judgeFirstMove(board, firsts[i], stats);
    if (r == FirstMoveResult::Fails) continue;
    solutions.push_back(firsts[i]);
    short_ = short_ || r == FirstMoveResult::MatesAtOnce;
  }
  report.nodes = stats.nodes;
  if (solutions.empty()) return {entry, reject(report, Verdict::NoSolution, "")};
  // One immediate mate among the solutions is enough to refuse the board, and it is reported ahead
  // of a cook.
  if (short_) return {entry, reject(report, Verdict::ShortMate, "")};
  std::set<std::string> keyTokens;
  for (Move m : solutions) keyTokens.insert(moveToken(m));
  // The set is sorted, so the detail names the first and last tokens in text order even when there
  // are more than two.
  if (keyTokens.size() > 1)
    return {entry,
            reject(report, Verdict::Cooked, *keyTokens.begin() + " and " + *keyTokens.rbegin())};
  // Several solutions may remain with this one token, from two pieces or from promotions.
  // checkEntry refuses those as AmbiguousKey or PromotionKey.
  const Move key = solutions[0];
  entry.key = moveToken(key);

  const merlon::BoardState saved = board.state;
  board.doMove(key);
  Move replies[merlon::MaxMoves];
  const int replyCount = gameMoves(board, replies);
  std::vector<std::string> tokens = tokensOf(replies, replyCount);
  // Higher types come first, so king moves (type 6) lead and pawn moves (type 1) end the list;
  // within a type the lower square index comes first.
  std::sort(tokens.begin(), tokens.end(), [](const std::string& a, const std::string& b) {
    const int ta = pieceTypeFromLetter(a[0]), tb = pieceTypeFromLetter(b[0]);
    if (ta != tb) return ta > tb;
    return squareFromPosition(a[1], a[2]) < squareFromPosition(b[1], b[2]);
  });
  for (const std::string& token : tokens) {
    // The same limit as in checkEntry. As the tokens are sorted, those dropped are the last ones,
    // pawn moves before others.
    if (entry.pairs.size() == 19) break;
    const Move placed = placeBlackToken(board, token);
    if (merlon::IsNull(placed)) continue;
    const merlon::BoardState before = board.state;
    board.doMove(placed);
    Move mates[merlon::MaxMoves];
    const int mateCount = matingMoves(board, mates, stats);
    const std::vector<std::string> mateTokens = tokensOf(mates, mateCount);
    board.undoMove(placed, before);
    // Defences with no mate or with several are left out rather than failing the board. This
    // function never writes a tilde pair.
    if (mateTokens.size() != 1) continue;
    entry.pairs.emplace_back(token, mateTokens[0]);
  }
  board.undoMove(key, saved);
  // A candidate pair that the proof refuses (a mate the board does not offer) is dropped, and
  // the entry proved again, until the proof accepts or no pair is left.
  for (;;) {
    EntryReport proved = checkEntry(day, formatEntry(entry));
    if (proved.verdict != Verdict::AnswerNotOffered || entry.pairs.empty()) return {entry, proved};
    // Reads the Black token out of the detail text built by checkEntry, so the two must change
    // together. In "Lg6 after Th5 (Th5)" the separator starts at index 3, and 3 + 7 = 10 is where
    // "Th5" begins.
    const std::string black = proved.detail.substr(proved.detail.find(" after ") + 7, 3);
    auto it = std::find_if(entry.pairs.begin(), entry.pairs.end(),
                           [&](const auto& p) { return p.first == black; });
    if (it == entry.pairs.end()) return {entry, proved};
    // Each round removes one pair, so the loop ends after at most 20 proofs. Once no pair is left,
    // checkEntry answers PairCount and the loop returns that.
    entry.pairs.erase(it);
  }
}

}  // namespace tarnwick::catalogue
