// hash.cpp: transposition table storage, replacement, probing and the learning-file loader.
#include "engine/hash.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>

#include "engine/board.h"
#include "engine/notation.h"
#include "engine/options.h"

namespace merlon {

namespace {

// Stores search results in a table of 16-byte entries, each held as two atomic words. The low key
// bits pick the first of four neighbouring slots; the upper 48 bits are kept XORed with the
// entry's own data, so a probe checks key and data together. Threads read and write without locks:
// a pair of words mixed from two different writes will normally fail that check and count as a
// miss. Storing prefers an empty or matching slot, then the oldest and shallowest entry. Learned
// positions are loaded from a file after each clear and are not replaced by search results.
uint32_t word(const uint8_t* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void putWord(uint8_t* b, uint32_t w) {
  b[0] = uint8_t(w);
  b[1] = uint8_t(w >> 8);
  b[2] = uint8_t(w >> 16);
  b[3] = uint8_t(w >> 24);
}

// Writes bytes 2-7 from the key and the already written bytes 8-15.
void foldKey(HashEntry& e, uint64_t key) {
  const uint32_t w2 = word(e.bytes + 8);
  const uint32_t w3 = word(e.bytes + 12);
  // Key bits 16-31 are folded with bytes 10-11, depth and age. Bytes 8-15 must therefore be final
  // before this runs.
  const uint16_t hi = uint16_t(((key >> 16) & 0xFFFF) ^ (w2 >> 16));
  e.bytes[2] = uint8_t(hi);
  e.bytes[3] = uint8_t(hi >> 8);
  putWord(e.bytes + 4, uint32_t(key >> 32) ^ w3);
}

}  // namespace

// The eval is stored as its distance from NoValue, which leaves 0 free to mean that there is none.
int HashEntry::staticValue() const {
  const int v = int(bytes[0] | bytes[1] << 8);
  return v == 0 ? NoValue : v + NoValue;
}

bool HashEntry::empty() const {
  return word(bytes) == 0 && word(bytes + 4) == 0;
}

// Undoes the fold and compares key bits 16-63. The low 16 bits are not stored; they only take part
// in choosing the slot.
bool HashEntry::matches(uint64_t key) const {
  return ((word(bytes) ^ word(bytes + 8)) >> 16) == ((key >> 16) & 0xFFFF) &&
         (word(bytes + 4) ^ word(bytes + 12)) == uint32_t(key >> 32);
}

// Only squares and promotion are stored, so the board must be the position the entry belongs to;
// CreateMove gets it to complete the move.
Move HashEntry::bestMove(const Board& board) const {
  if (bytes[13] == InvalidSquare || bytes[13] > 63 || bytes[14] > 63) return NullMove;
  Move m = CreateMove(board, Square(bytes[13]), Square(bytes[14]), PieceType(bytes[15] & 7));
  if (bytes[12] & SingularReply) SetFlags(m, SingleReplyFlag);
  if (bytes[12] & TwoReplies) SetFlags(m, TwoRepliesFlag);
  return m;
}

HashEntry HashEntry::make(uint64_t key, int depth, int age, ValueType type, int score,
                          int staticEval, int flags, Move best) {
  // Built as the two little-endian words of the byte map (see Hash::storeHash).
  const uint64_t ev = staticEval == NoValue ? 0 : uint16_t(staticEval - NoValue);
  // The depth is stored plus 2, so -2 becomes 0 and 5 becomes 7. The type takes the low three bits
  // of its byte, and flags below bit 3 are dropped.
  uint64_t w1 = uint64_t(uint16_t(int16_t(score))) | uint64_t(uint8_t(depth + 2)) << 16 |
                uint64_t(uint8_t(age)) << 24 |
                uint64_t(uint8_t((int(type) & 7) | (flags & 0xF8))) << 32;
  if (IsNull(best))
    w1 |= uint64_t(InvalidSquare) << 40 | uint64_t(InvalidSquare) << 48;
  else
    w1 |= uint64_t(uint8_t(StartSquare(best))) << 40 | uint64_t(uint8_t(DestSquare(best))) << 48 |
          uint64_t(uint8_t(PromoteTo(best))) << 56;
  // Bytes 2-7 are key bits 16-63 folded with bytes 10-15, that is with the same bits of w1.
  const uint64_t w[2] = {ev | ((key ^ w1) & 0xFFFFFFFFFFFF0000ULL), w1};
  // A stored zero eval with a zero folded key would read as empty; key bit 16 or above is
  // practically never all zero together with it, and such an entry is only lost, never wrong.
  HashEntry e;
  std::memcpy(e.bytes, w, sizeof w);
  return e;
}

// The age byte is part of the fold, so changing it alone would make the entry stop matching its
// key.
void HashEntry::setAge(uint64_t key, int newAge) {
  bytes[11] = uint8_t(newAge);
  foldKey(*this, key);
}

// The two loads are independent, so the words may come from different stores; callers rely on the
// key check to notice.
HashEntry Hash::load(const Slot& s) {
  const uint64_t w[2] = {s.w[0].load(std::memory_order_relaxed),
                         s.w[1].load(std::memory_order_relaxed)};
  HashEntry e;
  std::memcpy(e.bytes, w, sizeof w);
  return e;
}

void Hash::save(Slot& s, const HashEntry& e) {
  uint64_t w[2];
  std::memcpy(w, e.bytes, sizeof w);
  s.w[0].store(w[0], std::memory_order_relaxed);
  s.w[1].store(w[1], std::memory_order_relaxed);
}

void Hash::initHash(size_t bytes) {
  // Also returns after a failed allocation; freeHash must reset the flag before another attempt.
  if (initDone_) return;
  initDone_ = true;
  // Finds the largest power of two that fits, so that a mask can replace a division: 100 bytes
  // give 4 entries of 16 bytes. Below 16 bytes there is no table, and stores and probes do
  // nothing.
  size_t n = 1;
  while (n * 2 * sizeof(HashEntry) <= bytes) n *= 2;
  if (n * sizeof(HashEntry) > bytes) n = 0;
  entries_ = n;
  if (n == 0) return;
  static_assert(sizeof(Slot) == sizeof(HashEntry));
  // The four extra slots let a bucket that starts at the last index run past it without wrapping.
  // They come on top of the requested bytes.
  table_ = new (std::align_val_t(128), std::nothrow) Slot[n + 4];
  if (!table_) {
    std::cerr << "hash table allocation failed!" << std::endl;
    entries_ = 0;
    return;
  }
  mask_ = n - 1;
  clearHash();
}

void Hash::resizeHash(size_t bytes) {
  freeHash();
  initHash(bytes);
}

void Hash::freeHash() {
  // The aligned allocation must be released with the same alignment.
  if (table_) ::operator delete[](table_, std::align_val_t(128));
  table_ = nullptr;
  entries_ = 0;
  mask_ = 0;
  emptyCount_ = 0;
  initDone_ = false;
}

void Hash::clearHash() {
  if (!table_) return;
  for (size_t i = 0; i < entries_ + 4; ++i) save(table_[i], HashEntry());
  emptyCount_ = entries_;
  // Clearing wipes the learned entries too, so they are read again.
  loadLearnInfo();
}

// The result is in thousandths: 256 used of 1024 entries give 250.
int Hash::pctFull() const {
  if (entries_ == 0) return 0;
  return int((entries_ - emptyCount_.load(std::memory_order_relaxed)) * 1000 / entries_);
}

// On the table's two little-endian words: w0 holds bytes 0-7, w1 bytes 8-15, so the key check of
// HashEntry::matches is one XOR over bits 16-63, the depth is bits 16-23 of w1, the age bits
// 24-31 and the flag byte bits 32-39.
static_assert(std::endian::native == std::endian::little,
              "the word view of an entry assumes little-endian words");
namespace {
constexpr uint64_t KeyBits = 0xFFFFFFFFFFFF0000ULL;
inline bool wordsMatch(uint64_t w0, uint64_t w1, uint64_t key) {
  return ((w0 ^ w1 ^ key) & KeyBits) == 0;
}
inline int wordDepth(uint64_t w1) {
  return int((w1 >> 16) & 0xFF) - 2;
}
inline int wordAge(uint64_t w1) {
  return int((w1 >> 24) & 0xFF);
}
inline bool wordProtected(uint64_t w1) {
  return ((w1 >> 32) & (HashEntry::TbEntry | HashEntry::LearnedEntry)) != 0;
}
}  // namespace

void Hash::storeHash(uint64_t key, int depth, int age, HashEntry::ValueType type, int score,
                     int staticEval, int flags, Move bestMove) {
  if (!table_) return;
  Slot* bucket = table_ + (uint32_t(key) & mask_);
  Slot* target = nullptr;
  bool wasEmpty = false;
  // An entry of the current age has priority minus its depth, so one of depth 248 or more is never
  // picked.
  int bestPriority = -248;
  for (int i = 0; i < 4; ++i) {
    const uint64_t w0 = bucket[i].w[0].load(std::memory_order_relaxed);
    const uint64_t w1 = bucket[i].w[1].load(std::memory_order_relaxed);
    if (w0 == 0) {
      target = bucket + i;
      wasEmpty = true;
      break;
    }
    if (wordsMatch(w0, w1, key)) {
      // A tablebase or learned entry for this key stays as it is, and the new result is dropped.
      if (wordProtected(w1)) return;
      target = bucket + i;
      break;
    }
    if (wordProtected(w1)) continue;
    const int entryDepth = wordDepth(w1), entryAge = wordAge(w1);
    if (entryDepth <= depth || entryAge != age) {
      // Age outweighs depth: at age 7, an entry of age 5 and depth 20 gets 8172, one of age 6 and
      // depth 2 gets 4094, so the first is replaced.
      const int priority = std::abs(entryAge - age) * 4096 - entryDepth;
      if (priority > bestPriority) {
        bestPriority = priority;
        target = bucket + i;
      }
    }
  }
  // All four slots are protected, or hold deeper results of this search.
  if (!target) return;
  if (wasEmpty) emptyCount_.fetch_sub(1, std::memory_order_relaxed);
  save(*target, HashEntry::make(key, depth, age, type, score, staticEval, flags, bestMove));
}

Hash::ProbeResult Hash::searchHash(uint64_t key, int depth, int age, HashEntry& out) {
  if (!table_) return NotFound;
  Slot* bucket = table_ + (uint32_t(key) & mask_);
  for (int i = 0; i < 4; ++i) {
    uint64_t w0 = bucket[i].w[0].load(std::memory_order_relaxed);
    uint64_t w1 = bucket[i].w[1].load(std::memory_order_relaxed);
    if (w0 == 0 || !wordsMatch(w0, w1, key)) continue;
    const int entryAge = wordAge(w1);
    // Age 0, which learned entries carry, is left alone. Other entries take the current age, so a
    // position still in use is not replaced as old.
    if (entryAge != 0 && entryAge != age) {
      // Refresh the age and fold the key again over the changed byte.
      w1 = (w1 & ~(uint64_t(0xFF) << 24)) | (uint64_t(age & 0xFF) << 24);
      w0 = (w0 & 0xFFFF) | ((key ^ w1) & KeyBits);
      bucket[i].w[0].store(w0, std::memory_order_relaxed);
      bucket[i].w[1].store(w1, std::memory_order_relaxed);
    }
    const uint64_t w[2] = {w0, w1};
    std::memcpy(out.bytes, w, sizeof w);
    // Too shallow for a cutoff, but out is already filled, so the caller can still use its move.
    if (wordDepth(w1) < depth) return NoHit;
    // The type is cast directly, so both enums must keep matching values.
    return ProbeResult(out.type());
  }
  return NotFound;
}

int Hash::loadLearnInfo() {
  if (!table_ || !options.learning.position_learning || learnFileName.empty()) return 0;
  return loadLearnInfo(learnFileName);
}

// Each line holds a hexadecimal key, a check number, score, depth and move; a line that fails a
// test is skipped and reading goes on.
int Hash::loadLearnInfo(const std::string& fileName) {
  if (!table_) return 0;
  std::ifstream in(fileName);
  if (!in) return 0;
  std::string line;
  int stored = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string keyText, moveText;
    int check = 0, score = 0, depth = 0;
    if (!(fields >> keyText >> check >> score >> depth >> moveText)) continue;
    char* end = nullptr;
    const uint64_t key = std::strtoull(keyText.c_str(), &end, 16);
    if (end == keyText.c_str() || *end != '\0') continue;
    // The depth bound keeps the stored byte in range: 63 * 4 + 2 is 254, while 64 would give 258.
    if (score < -MateScore || score > MateScore || depth < 0 || depth > 63) continue;
    // Move image: origin, '-' or 'x', destination, optional '=' and a promotion letter.
    if (moveText.size() != 5 && moveText.size() != 7) continue;
    const Square from = SquareValue(std::string_view(moveText).substr(0, 2));
    const Square to = SquareValue(std::string_view(moveText).substr(3, 2));
    if (from == InvalidSquare || to == InvalidSquare || (moveText[2] != '-' && moveText[2] != 'x'))
      continue;
    PieceType promotion = Empty;
    if (moveText.size() == 7) {
      if (moveText[5] != '=') continue;
      promotion = PieceCharValue(moveText[6]);
      if (promotion != Knight && promotion != Bishop && promotion != Rook && promotion != Queen)
        continue;
    }
    // No board is at hand, so the piece types stay Empty; the entry does not store them.
    const Move m = CreateMove(from, to, Empty, Empty, promotion);
    // The protected flag also means that, for a key listed twice, the first stored line stays.
    storeHash(key, depth * 4, 0, HashEntry::Valid, score, NoValue, HashEntry::LearnedEntry, m);
    ++stored;
    (void)check;
  }
  return stored;
}

}  // namespace merlon
