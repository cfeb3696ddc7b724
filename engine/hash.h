// hash.h: the transposition table shared by all search threads, with XOR-folded 16-byte entries.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/move.h"
#include "engine/scores.h"

namespace merlon {

class Board;

// One 16-byte entry, stored little-endian (see the byte map in Hash). The key is folded with
// the entry's own contents, so an entry torn by two racing writers fails its key check instead
// of handing out a foreign score: that is why the table needs no locks.
struct HashEntry {
  enum ValueType { Valid = 0, UpperBound = 1, LowerBound = 2, Eval = 3 };
  enum Flags { TbEntry = 0x08, LearnedEntry = 0x10, SingularReply = 0x20, TwoReplies = 0x40 };

  uint8_t bytes[16] = {};

  int staticValue() const;  // NoValue when none was stored
  int value() const { return int16_t(uint16_t(bytes[8] | bytes[9] << 8)); }
  int depth() const { return int(bytes[10]) - 2; }
  int age() const { return bytes[11]; }
  ValueType type() const { return ValueType(bytes[12] & 7); }
  int flags() const { return bytes[12] & 0xF8; }
  bool tablebase() const { return (bytes[12] & TbEntry) != 0; }
  bool learned() const { return (bytes[12] & LearnedEntry) != 0; }
  bool empty() const;
  bool matches(uint64_t key) const;
  // The stored move rebuilt on `board` with its check-reply flags; NullMove when none.
  Move bestMove(const Board& board) const;

  static HashEntry make(uint64_t key, int depth, int age, ValueType type, int score, int staticEval,
                        int flags, Move best);
  // Re-encodes the age byte and the key words folded with it.
  void setAge(uint64_t key, int age);
};
static_assert(sizeof(HashEntry) == 16);

// Byte map of an entry: 0-1 static eval - NoValue (0 none); 2-3 key bits 16-31 XOR (depth byte |
// age << 8); 4-7 key bits 32-63 XOR bytes 12-15; 8-9 score; 10 depth + 2; 11 age; 12 type and
// flags; 13-15 best move origin, destination, promotion. Buckets are 4 entries from index
// (low 32 key bits & mask).
//
// Thread rules: probe and store may run on any thread at once; the empty count and age refresh
// are racy by design (statistics and replacement priority only). init, resize, clear and free
// only while no search runs.
class Hash {
 public:
  enum ProbeResult { Valid = 0, UpperBound = 1, LowerBound = 2, Eval = 3, NoHit = 4, NotFound = 5 };

  Hash() = default;
  ~Hash() { freeHash(); }
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;

  // Largest power of two of entries that fits in `bytes`. No-op when already set up.
  void initHash(size_t bytes);
  void resizeHash(size_t bytes);
  void freeHash();
  // Zeroes the table and reloads the learning file when position learning is on.
  void clearHash();

  void storeHash(uint64_t key, int depth, int age, HashEntry::ValueType type, int score,
                 int staticEval, int flags, Move bestMove);
  ProbeResult searchHash(uint64_t key, int depth, int age, HashEntry& out);
  // Starts loading the bucket of `key` into the cache, so that the probe which follows a move a
  // little later finds it there. A hint only: no effect on any result.
  void prefetch(uint64_t key) const {
    if (!table_) return;
    const Slot* bucket = table_ + (uint32_t(key) & mask_);
    __builtin_prefetch(bucket);
    __builtin_prefetch(bucket + 3);  // a bucket may start inside one cache line and end in the next
  }

  // Loads `fileName` (one record a line: hex key, check flag, score, depth in plies, move
  // image). Returns the number of records stored; bad lines are skipped.
  int loadLearnInfo(const std::string& fileName);
  int loadLearnInfo();  // the global learning file, when learning is enabled

  size_t size() const { return entries_; }
  // Entries in use per mille.
  int pctFull() const;
  bool enabled() const { return entries_ != 0; }

 private:
  // An entry as two words, each read and written in one piece (relaxed atomics: no ordering
  // is needed, the folded key catches a pair of words from two different writers).
  struct Slot {
    std::atomic<uint64_t> w[2];
  };
  static HashEntry load(const Slot& s);
  static void save(Slot& s, const HashEntry& e);

  Slot* table_ = nullptr;
  size_t entries_ = 0;
  uint64_t mask_ = 0;
  std::atomic<size_t> emptyCount_{0};
  bool initDone_ = false;
};

}  // namespace merlon
