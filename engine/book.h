// book.h: the opening book "book.bin": its reader, which picks weighted moves, and its writer.
#pragma once

#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/move.h"

namespace merlon {

class Board;

// File layout (little-endian): version byte (14), 16-bit index page count N; N index pages of
// 12 292 bytes (used-slot count, then 1024 slots: data page, first chain entry or 0xFFFF, key
// low and high words); then data pages of 9 224 bytes (first free entry, free count, then 1024
// entries: move index, next entry or 0xFFFF, weight, count). A position lives in index page
// key mod N and its chain in one data page. Keys are Board hash keys, so a book only fits an
// engine built with the same key tables.
namespace book {
constexpr int Version = 14;
constexpr int SlotsPerPage = 1024;
constexpr int EntriesPerPage = 1024;
constexpr int IndexPageBytes = 4 + SlotsPerPage * 12;
constexpr int DataPageBytes = 8 + EntriesPerPage * 9;
constexpr uint16_t NoEntry = 0xFFFF;

struct DataEntry {
  uint8_t index = 0;  // position of the move in the canonical move list
  uint16_t next = NoEntry;
  uint16_t weight = 0;
  uint32_t count = 0;
};
}  // namespace book

struct BookMove {
  Move move;
  int share;  // weight * 1024 / sum of weights
};

// One thread at a time.
class BookReader {
 public:
  BookReader();
  ~BookReader() { close(); }

  // False when already open, unreadable, or of another version (reported on `err`).
  bool open(const std::string& path, std::ostream& err);
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return file_.is_open(); }

  // The raw entries of the position: their number, or -1 when not open or a read fails.
  int lookup(const Board& board, std::vector<book::DataEntry>& entries);
  // The playable moves with their shares after the strength filter and the selectivity
  // reshaping; empty when the position occurred before.
  std::vector<BookMove> book_moves(const Board& board);
  // A random book move weighted by share, or the null move.
  Move pick(const Board& board);

  // Drops rare and zero-weight entries, sorts by weight and reshapes them by `selectivity`.
  static void filterAndNormalize(std::vector<book::DataEntry>& entries, int strength,
                                 int selectivity);

 private:
  std::ifstream file_;
  int indexPages_ = 0;
  std::mt19937 random_;
};

class BookFullException : public std::runtime_error {
 public:
  BookFullException() : std::runtime_error("too many moves in book, allocate more index space") {}
};

class BookWriter {
 public:
  explicit BookWriter(int indexPages);
  // Throws BookFullException when the position's index page has no free slot.
  void add(uint64_t key, int moveIndex, int weight, uint32_t count);
  bool write(const std::string& path) const;

 private:
  struct Slot {
    uint16_t page;
    uint16_t first;
    uint64_t key;
  };
  struct DataPage {
    std::vector<book::DataEntry> entries;
  };
  void appendTo(Slot& slot, const book::DataEntry& e);
  int indexPages_;
  std::vector<std::vector<Slot>> index_;
  std::vector<DataPage> data_;
};

}  // namespace merlon
