// Prover.h: judges a catalogue entry under the game's rules and derives its exception rows.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "puzzle/ExceptionTables.h"

namespace tarnwick::catalogue {

// One entry split into its fields: board, key token, then (Black token or "~", White token).
struct CatalogueEntry {
  std::string board;
  std::string key;
  std::vector<std::pair<std::string, std::string>> pairs;
};

// Splits at '|' exactly as the puzzle record does; false when the field count is not odd
// (board, key, whole pairs) or there is no key.
bool parseEntry(std::string_view text, CatalogueEntry& out);
std::string formatEntry(const CatalogueEntry& entry);

// The first rule an entry breaks, checked in this order; Accepted when it breaks none.
enum class Verdict {
  Accepted,
  BadEntry,          // wrong field count, board text, token shape, repeated Black token
  IllegalPosition,   // kings, pawns on rank 1 or 8, Black in check with White to move
  NoSolution,        // no White first move forces mate in two
  ShortMate,         // the key (or the only solution) mates at once
  KeyFails,          // the stated key does not force mate in two
  Cooked,            // another White first move forces mate in two too
  AmbiguousKey,      // two pieces of the key's type make a forcing key to the same square
  PromotionKey,      // the key promotes: the choice would be made before Black's defence
  KeyNotOffered,     // the board layer's piece rules do not offer the key move
  PairCount,         // fewer than 1 or more than 19 pairs
  MisplacedToken,    // findStartMove puts a Black token on no piece or on one that cannot move so
  AnswerFails,       // a listed White answer does not mate
  Dual,              // another White move (another token) mates after a listed defence
  AnswerNotOffered,  // the board layer does not offer the mating answer
  BadTilde,          // a "~" pair whose White move does not mate after every unpaired reply
};
const char* verdictName(Verdict verdict);

// The rows one entry needs, with its day filled in.
struct EntryTables {
  std::vector<KeyException> keys;
  std::vector<AnswerException> answers;
  std::vector<PromotionException> promotions;
};

// What the proof found, with the measures used to order the catalogue.
struct EntryReport {
  Verdict verdict = Verdict::BadEntry;
  std::string detail;  // a short human explanation when not accepted
  EntryTables tables;
  int whiteMoves = 0;    // White's game moves in the start position
  int blackReplies = 0;  // Black's game moves after the key
  bool keyChecks = false;
  bool keyCaptures = false;
  std::int64_t nodes = 0;  // positions visited by the full-width search
};

// Judges `text` as the entry of `day` (the day only goes into the table rows).
EntryReport checkEntry(int day, std::string_view text);

// Builds an entry for a White-to-move board field: the only forcing key, then one pair for every
// distinct Black defence token that findStartMove places and that has exactly one mating answer
// token, king moves first, then by piece and destination; at most 19 pairs. The entry is then
// proved with checkEntry, whose report is returned together with it.
std::pair<CatalogueEntry, EntryReport> solveBoard(int day, std::string_view boardField);

// The White answer tokens that mate after `blackToken` (placed by findStartMove) follows the
// entry's key; empty when the key or the token cannot be played. Used for hints and fixtures.
std::vector<std::string> matingAnswers(std::string_view entryText, const std::string& blackToken);

// The difficulty measure that orders the catalogue: White's choice of first moves, plus 30 when
// the key gives no check and 15 when it captures nothing, plus 2 per Black defence.
int difficulty(const EntryReport& report);

}  // namespace tarnwick::catalogue
