// search_book_test.cpp: "book.bin" round trip through the writer and reader, version check,
// filters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/book.h"
#include "engine/options.h"
#include "search_support.h"

namespace merlon {
namespace {

// Each test passes a file name of its own, so no test here reads a book written by another.
std::string tempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// BookWriter::add takes a move as its position in this generator's list, not as a Move. The index
// therefore holds only for board b and this way of generating; -1 means the text matched no move.
int canonicalIndex(const Board& b, const char* uci) {
  Move moves[MaxMoves];
  MoveGenerator gen(b);
  const int n = gen.generateAllMoves(moves, true);
  for (int i = 0; i < n; ++i)
    if (Notation::image(b, moves[i], Notation::UCI_OUT) == uci) return i;
  return -1;
}

TEST(BookTest, WriteThenReadRoundTrip) {
  const Board start;
  Board afterE4 = start;
  afterE4.doMove(Notation::value(afterE4, White, Notation::UCI_IN, "e2e4"));
  BookWriter writer(3);
  // The last two arguments are the weight and the count, as the expectations on entries show
  // further down.
  writer.add(start.hashCode(), canonicalIndex(start, "e2e4"), 600, 900);
  writer.add(start.hashCode(), canonicalIndex(start, "d2d4"), 300, 500);
  writer.add(start.hashCode(), canonicalIndex(start, "d2d4"), 999, 1);  // same move: unchanged
  writer.add(afterE4.hashCode(), canonicalIndex(afterE4, "c7c5"), 100, 50);
  // Many positions in one page exercise chains across data pages.
  for (uint64_t k = 1; k <= 600; ++k)
    for (int m = 0; m < 3; ++m) writer.add(k * 3, m, 10 + m, 5);
  const std::string path = tempPath("merlon_book_test.bin");
  ASSERT_TRUE(writer.write(path));

  BookReader reader;
  ASSERT_TRUE(reader.open(path));
  EXPECT_FALSE(reader.open(path));  // already open
  std::vector<book::DataEntry> entries;
  // Three adds for the start position leave two entries, because the repeated d2d4 made no new one
  // and left 300 and 500 in place.
  ASSERT_EQ(reader.lookup(start, entries), 2);
  EXPECT_EQ(entries[0].weight, 600);
  EXPECT_EQ(entries[1].weight, 300);
  EXPECT_EQ(entries[1].count, 500u);
  const auto moves = reader.book_moves(start);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(Notation::image(start, moves[0].move, Notation::UCI_OUT), "e2e4");
  // Shares are parts of 1024 of the total weight: 600 + 300 = 900, so e2e4 gets 614400 / 900 = 682
  // in whole numbers.
  EXPECT_EQ(moves[0].share, 600 * 1024 / 900);
  std::map<std::string, int> picks;
  for (int i = 0; i < 300; ++i)
    ++picks[Notation::image(afterE4, reader.pick(afterE4), Notation::UCI_OUT)];
  // c7c5 is the only book move after e2e4, so every draw must return it.
  EXPECT_EQ(picks["c7c5"], 300);
  for (int i = 0; i < 300; ++i)
    ++picks[Notation::image(start, reader.pick(start), Notation::UCI_OUT)];
  EXPECT_GT(picks["e2e4"], picks["d2d4"]);
  // With a third of the weight, d2d4 should come up about 100 times in 300. The bound of 30 leaves
  // ample room for chance.
  EXPECT_GT(picks["d2d4"], 30);
  Board other = searchtest::boardFrom("8/8/4k3/8/8/3K4/8/8 w - - 0 1");
  EXPECT_TRUE(IsNull(reader.pick(other)));
  std::filesystem::remove(path);
}

TEST(BookTest, WrongVersionIsRejected) {
  BookWriter writer(1);
  const std::string path = tempPath("merlon_book_v13.bin");
  ASSERT_TRUE(writer.write(path));
  {
    // Opening for both reading and writing keeps the existing content, so put replaces just the
    // first byte, which the reader takes as the version.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.put(char(13));
  }
  BookReader reader;
  std::ostringstream err;
  EXPECT_FALSE(reader.open(path, err));
  EXPECT_NE(err.str().find("expected book version 14, got 13"), std::string::npos) << err.str();
  EXPECT_FALSE(reader.isOpen());
  std::vector<book::DataEntry> entries;
  // A reader that is not open answers -1, which differs from the number of entries that a lookup
  // gives on an open book.
  EXPECT_EQ(reader.lookup(Board(), entries), -1);
  std::filesystem::remove(path);
}

TEST(BookTest, RepeatedPositionGetsNoBookMoves) {
  Board b;
  BookWriter writer(1);
  writer.add(b.hashCode(), canonicalIndex(b, "g1f3"), 100, 100);
  const std::string path = tempPath("merlon_book_rep.bin");
  ASSERT_TRUE(writer.write(path));
  BookReader reader;
  ASSERT_TRUE(reader.open(path));
  EXPECT_EQ(reader.book_moves(b).size(), 1u);
  // Both knights go out and come back, so after four plies the start position stands on the board
  // a second time. The book still holds its entry, yet book_moves must now return nothing.
  for (const char* t : {"g1f3", "g8f6", "f3g1", "f6g8"})
    b.doMove(Notation::value(b, b.sideToMove, Notation::UCI_IN, t));
  EXPECT_EQ(reader.book_moves(b).size(), 0u);
  std::filesystem::remove(path);
}

TEST(BookTest, SelectivityAndStrengthFilter) {
  using E = book::DataEntry;
  // Builds entries from pairs of weight and count, leaving their other fields alone.
  auto make = [](std::initializer_list<std::pair<int, int>> wc) {
    std::vector<E> v;
    for (auto [w, c] : wc) {
      E e;
      e.weight = uint16_t(w);
      e.count = uint32_t(c);
      v.push_back(e);
    }
    return v;
  };
  auto v = make({{100, 50}, {400, 50}, {0, 50}, {200, 50}});
  // At strength 100 and selectivity 50 the weights stay as they are. The entry of weight 0 is
  // dropped and the rest are sorted with the largest first.
  BookReader::filterAndNormalize(v, 100, 50);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].weight, 400);
  EXPECT_EQ(v[1].weight, 200);
  v = make({{100, 50}, {400, 50}});
  // Here the weaker entry stays in the vector with weight 0, whereas an entry that arrives with
  // weight 0 is removed, as above.
  BookReader::filterAndNormalize(v, 100, 100);
  EXPECT_EQ(v[1].weight, 0);  // only the top weight survives at selectivity 100
  v = make({{100, 50}, {400, 50}});
  // Selectivity below 50 lifts the weaker moves towards the top one. The 24 in the formula is 50 -
  // 26, so 100 becomes 300 while the top weight was 400.
  BookReader::filterAndNormalize(v, 100, 26);
  EXPECT_EQ(v[1].weight, 300);  // 100 x (1 + 24/12)
  v = make({{100, 1}, {400, 900}});
  BookReader::filterAndNormalize(v, 50, 50);
  ASSERT_EQ(v.size(), 1u);  // count 1 >> 5 is zero: a rare move disappears at low strength
}

}  // namespace
}  // namespace merlon
