// book.cpp: reading, filtering and picking book moves; building and writing a book file.
#include "engine/book.h"

#include <algorithm>
#include <iostream>

#include "engine/board.h"
#include "engine/controller.h"
#include "engine/movegen.h"
#include "engine/options.h"

namespace merlon {

namespace {

// Handles both directions of one book format. The writer gathers moves per position key in memory
// and lays them out in fixed-size pages, so the reader can compute a page's offset instead of
// searching the file. A lookup goes from the key to an index slot, then along a chain of entries
// inside one data page; the entries are then filtered, reshaped, turned into shares of 1024 and
// drawn at random. The reader must be open before it yields moves, and nothing added reaches the
// disk until write is called.
uint32_t get32(const unsigned char* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
uint16_t get16(const unsigned char* b) {
  return uint16_t(b[0] | b[1] << 8);
}
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}

}  // namespace

BookReader::BookReader() : random_(unsigned(getCurrentTime())) {}

bool BookReader::open(const std::string& path) {
  return open(path, std::cerr);
}

bool BookReader::open(const std::string& path, std::ostream& err) {
  if (isOpen()) return false;
  file_.open(path, std::ios::binary);
  if (!file_) {
    file_.close();
    return false;
  }
  unsigned char header[3];
  if (!file_.read(reinterpret_cast<char*>(header), 3)) {
    close();
    return false;
  }
  if (header[0] != book::Version) {
    err << "expected book version " << book::Version << ", got " << int(header[0]) << std::endl;
    close();
    return false;
  }
  indexPages_ = get16(header + 1);
  // lookup takes the key modulo this count, so zero would divide by zero.
  if (indexPages_ == 0) {
    close();
    return false;
  }
  return true;
}

void BookReader::close() {
  if (file_.is_open()) file_.close();
  file_.clear();
  indexPages_ = 0;
}

int BookReader::lookup(const Board& board, std::vector<book::DataEntry>& entries) {
  entries.clear();
  if (!isOpen()) return -1;
  const uint64_t key = board.hashCode();
  const uint64_t page = key % uint64_t(indexPages_);
  std::vector<unsigned char> buf(book::IndexPageBytes);
  // An earlier failed read leaves the stream flags set, and the seek and read below would then do
  // nothing.
  file_.clear();
  // Index pages follow the 3 header bytes: with 2 index pages, key 5 falls in page 1, at 3 + 12292
  // = 12295.
  file_.seekg(std::streamoff(3 + page * book::IndexPageBytes));
  if (!file_.read(reinterpret_cast<char*>(buf.data()), book::IndexPageBytes)) return -1;
  // The count comes from the file, so it is capped to keep the slot offsets inside the buffer.
  const uint32_t used = std::min<uint32_t>(get32(buf.data()), book::SlotsPerPage);
  for (uint32_t i = 0; i < used; ++i) {
    const unsigned char* slot = buf.data() + 4 + i * 12;
    const uint64_t k = uint64_t(get32(slot + 4)) | uint64_t(get32(slot + 8)) << 32;
    if (k != key) continue;
    const uint16_t dataPage = get16(slot);
    uint16_t next = get16(slot + 2);
    if (next == book::NoEntry) return 0;
    std::vector<unsigned char> data(book::DataPageBytes);
    file_.seekg(std::streamoff(3 + uint64_t(indexPages_) * book::IndexPageBytes +
                               uint64_t(dataPage) * book::DataPageBytes));
    if (!file_.read(reinterpret_cast<char*>(data.data()), book::DataPageBytes)) return -1;
    // A damaged file could hold a cycle: a chain never has more entries than a page.
    for (int steps = 0;
         next != book::NoEntry && next < book::EntriesPerPage && steps < book::EntriesPerPage;
         ++steps) {
      const unsigned char* e = data.data() + 8 + next * 9;
      book::DataEntry entry;
      entry.index = e[0];
      entry.next = get16(e + 1);
      entry.weight = get16(e + 3);
      entry.count = get32(e + 5);
      entries.push_back(entry);
      next = entry.next;
    }
    return int(entries.size());
  }
  return 0;
}

void BookReader::filterAndNormalize(std::vector<book::DataEntry>& entries, int strength,
                                    int selectivity) {
  std::vector<book::DataEntry> kept;
  for (const auto& e : entries) {
    // The lower the strength, the more often a move must have been counted: 70 shifts by 3, so the
    // count must be at least 8; 0 shifts by 10 and needs 1024. From 100 up the count is not looked
    // at.
    if (strength < 100 && (e.count >> ((100 - strength) / 10)) == 0) continue;
    if (e.weight == 0) continue;
    kept.push_back(e);
  }
  std::stable_sort(
      kept.begin(), kept.end(),
      [](const book::DataEntry& a, const book::DataEntry& b) { return a.weight > b.weight; });
  if (!kept.empty()) {
    const int top = kept[0].weight;
    for (auto& e : kept) {
      if (e.weight == top) continue;
      double w = e.weight;
      // Below 50 weaker moves are raised, but not past the top; above 50 they shrink. With top
      // 1000 and weight 100, selectivity 20 gives 100 * 3.5 = 350, while 80 gives about 40. At 50
      // the weight stays as it is.
      if (selectivity < 50)
        w = std::min(double(top), w * (1.0 + (50.0 - selectivity) / 12.0));
      else if (selectivity > 50)
        w = w * (1.0 - 2.0 * (selectivity - 50) / 100.0);
      int reshaped = std::max(0, int(w));
      // The cut-off is in thousandths of the top weight: at selectivity 80 and top 1000 it is 80,
      // so the 40 above becomes 0. Zeroed entries stay in the list and get no share later.
      if (reshaped < top * selectivity / 1000) reshaped = 0;
      e.weight = uint16_t(reshaped);
    }
  }
  entries = kept;
}

std::vector<BookMove> BookReader::book_moves(const Board& board) {
  std::vector<BookMove> result;
  if (board.repCount(2) > 0) return result;
  std::vector<book::DataEntry> entries;
  if (lookup(board, entries) <= 0) return result;
  filterAndNormalize(entries, options.search.strength, options.book.selectivity);
  Move moves[MaxMoves];
  MoveGenerator gen(board);
  // Entry indexes refer to this generator's order, so a change in how moves are ordered would make
  // existing books name other moves.
  const int n = gen.generateAllMoves(moves, true);
  int total = 0;
  for (const auto& e : entries) total += e.weight;
  if (total == 0) return result;
  for (const auto& e : entries) {
    if (e.index >= n) continue;  // a book for another key table or a damaged file
    // Weights 300 and 100 give 768 and 256; weight 1 out of 2000 rounds to 0 and is left out.
    const int share = e.weight * 1024 / total;
    if (share > 0) result.push_back({ClearPhaseAndFlags(moves[e.index]), share});
  }
  return result;
}

Move BookReader::pick(const Board& board) {
  const std::vector<BookMove> moves = book_moves(board);
  int total = 0;
  for (const auto& m : moves) total += m.share;
  if (total == 0) return NullMove;
  // r runs from 0 to total - 1. With shares 768 and 256, 0 to 767 picks the first move and 768 to
  // 1023 the second.
  const int r = int(random_() % unsigned(total));
  int running = 0;
  for (const auto& m : moves) {
    running += m.share;
    if (running > r) return m.move;
  }
  return moves.back().move;
}

// The page count is clamped to what the 16-bit header field holds and to at least 1, because add
// takes the key modulo it.
BookWriter::BookWriter(int indexPages)
    : indexPages_(std::clamp(indexPages, 1, 65535)), index_(size_t(indexPages_)) {}

void BookWriter::appendTo(Slot& slot, const book::DataEntry& e) {
  // The chain lives in one data page: move it to the newest page when its own is full.
  const auto freeIn = [&](int page) {
    return int(data_[size_t(page)].entries.size()) < book::EntriesPerPage;
  };
  if (data_.empty() || !freeIn(int(data_.size()) - 1)) data_.push_back({});
  if (slot.first != book::NoEntry && !freeIn(slot.page)) {
    std::vector<book::DataEntry> chain;
    for (uint16_t i = slot.first; i != book::NoEntry; i = data_[slot.page].entries[i].next)
      chain.push_back(data_[slot.page].entries[i]);
    // The whole chain plus the new entry has to fit, since links are indexes within a single page.
    // A chain of 5 needs 6 free places.
    if (int(data_.back().entries.size()) + int(chain.size()) + 1 > book::EntriesPerPage)
      data_.push_back({});
    const uint16_t newPage = uint16_t(data_.size() - 1);
    slot.page = newPage;
    slot.first = book::NoEntry;
    uint16_t* link = &slot.first;
    for (auto c : chain) {
      auto& page = data_[newPage].entries;
      c.next = book::NoEntry;
      page.push_back(c);
      *link = uint16_t(page.size() - 1);
      link = &page.back().next;
    }
  }
  if (slot.first == book::NoEntry) slot.page = uint16_t(data_.size() - 1);
  // Taken after data_ has stopped growing, because push_back on it can move the pages.
  auto& page = data_[slot.page].entries;
  book::DataEntry copy = e;
  copy.next = book::NoEntry;
  page.push_back(copy);
  const uint16_t at = uint16_t(page.size() - 1);
  if (slot.first == book::NoEntry) {
    slot.first = at;
    return;
  }
  uint16_t i = slot.first;
  while (page[i].next != book::NoEntry) i = page[i].next;
  page[i].next = at;
}

void BookWriter::add(uint64_t key, int moveIndex, int weight, uint32_t count) {
  auto& slots = index_[key % uint64_t(indexPages_)];
  Slot* slot = nullptr;
  for (auto& s : slots)
    if (s.key == key) slot = &s;
  if (!slot) {
    if (int(slots.size()) >= book::SlotsPerPage) throw BookFullException();
    slots.push_back({0, book::NoEntry, key});
    slot = &slots.back();
  }
  // The first entry for a move wins: adding it again changes neither weight nor count.
  if (slot->first != book::NoEntry)
    for (uint16_t i = slot->first; i != book::NoEntry; i = data_[slot->page].entries[i].next)
      if (data_[slot->page].entries[i].index == moveIndex) return;
  if (data_.size() >= 0xFFFF) throw BookFullException();
  book::DataEntry e;
  e.index = uint8_t(moveIndex);
  e.weight = uint16_t(std::clamp(weight, 0, 0xFFFF));
  e.count = count;
  appendTo(*slot, e);
}

bool BookWriter::write(const std::string& path) const {
  std::string out;
  out.push_back(char(book::Version));
  put16(out, uint16_t(indexPages_));
  for (const auto& slots : index_) {
    put32(out, uint32_t(slots.size()));
    // Index pages are written at full size, since lookup computes their offsets instead of
    // scanning.
    for (int i = 0; i < book::SlotsPerPage; ++i) {
      if (i < int(slots.size())) {
        put16(out, slots[size_t(i)].page);
        put16(out, slots[size_t(i)].first);
        put32(out, uint32_t(slots[size_t(i)].key));
        put32(out, uint32_t(slots[size_t(i)].key >> 32));
      } else {
        out.append(12, '\0');
      }
    }
  }
  for (const auto& page : data_) {
    const uint32_t used = uint32_t(page.entries.size());
    put32(out, used);
    put32(out, uint32_t(book::EntriesPerPage) - used);
    for (int i = 0; i < book::EntriesPerPage; ++i) {
      if (i < int(used)) {
        const auto& e = page.entries[size_t(i)];
        out.push_back(char(e.index));
        put16(out, e.next);
        put16(out, e.weight);
        put32(out, e.count);
      } else {
        out.append(9, '\0');
      }
    }
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(out.data(), std::streamsize(out.size()));
  return bool(file);
}

}  // namespace merlon
