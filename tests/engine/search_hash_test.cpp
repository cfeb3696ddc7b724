// search_hash_test.cpp: transposition table store, probe and replacement; the learning file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/hash.h"
#include "search_support.h"

namespace merlon {
namespace {

// Keys that share a bucket: equal low 32 bits, different high bits.
constexpr uint64_t key(uint64_t n) {
  return (n << 32) | 0x1230000ULL;
}

struct HashFixture : ::testing::Test {
  Hash hash;
  void SetUp() override { hash.initHash(1 << 16); }
};

TEST_F(HashFixture, StoreThenProbeRoundTrips) {
  EXPECT_EQ(hash.size(), 4096u);
  const Board b;
  const Move e2e4 = CreateMove(b, 12, 28);
  hash.storeHash(key(1), 12, 5, HashEntry::LowerBound, -321, 57, 0, e2e4);
  HashEntry e;
  ASSERT_EQ(hash.searchHash(key(1), 8, 5, e), Hash::LowerBound);
  EXPECT_EQ(e.value(), -321);
  EXPECT_EQ(e.staticValue(), 57);
  EXPECT_EQ(e.depth(), 12);
  EXPECT_TRUE(MovesEqual(e.bestMove(b), e2e4));
  // Deeper than stored: found, but only as a move and evaluation source.
  ASSERT_EQ(hash.searchHash(key(1), 16, 5, e), Hash::NoHit);
  EXPECT_TRUE(MovesEqual(e.bestMove(b), e2e4));
  EXPECT_EQ(hash.searchHash(key(99), 0, 5, e), Hash::NotFound);
  // Same bits 16-63, other bits 0-15: a different bucket.
  EXPECT_EQ(hash.searchHash(key(1) ^ 0x4, 0, 5, e), Hash::NotFound);
}

TEST_F(HashFixture, ReplacementRules) {
  // Fill one bucket with deep entries of the current search.
  for (uint64_t n = 1; n <= 4; ++n)
    hash.storeHash(key(n), 40, 7, HashEntry::Valid, int(n), -10001, 0, NullMove);
  HashEntry e;
  // A shallower result of the same search is dropped.
  hash.storeHash(key(5), 8, 7, HashEntry::Valid, 5, -10001, 0, NullMove);
  EXPECT_EQ(hash.searchHash(key(5), 0, 7, e), Hash::NotFound);
  // A result of a later search replaces an entry even when shallower.
  hash.storeHash(key(6), 8, 8, HashEntry::Valid, 6, -10001, 0, NullMove);
  EXPECT_EQ(hash.searchHash(key(6), 0, 8, e), Hash::Valid);
  int kept = 0;
  for (uint64_t n = 1; n <= 4; ++n) kept += hash.searchHash(key(n), 0, 8, e) != Hash::NotFound;
  EXPECT_EQ(kept, 3);
  // A matching key is overwritten in place.
  hash.storeHash(key(6), 4, 8, HashEntry::UpperBound, -6, -10001, 0, NullMove);
  ASSERT_EQ(hash.searchHash(key(6), 0, 8, e), Hash::UpperBound);
  EXPECT_EQ(e.value(), -6);
}

TEST_F(HashFixture, ProtectedEntriesAreNeverReplaced) {
  hash.storeHash(key(1), 4, 0, HashEntry::Valid, 11, -10001, HashEntry::LearnedEntry, NullMove);
  hash.storeHash(key(2), 4, 0, HashEntry::Valid, 22, -10001, HashEntry::TbEntry, NullMove);
  hash.storeHash(key(3), 4, 3, HashEntry::Valid, 33, -10001, 0, NullMove);
  hash.storeHash(key(4), 4, 3, HashEntry::Valid, 44, -10001, 0, NullMove);
  for (uint64_t n = 10; n < 20; ++n)
    hash.storeHash(key(n), 100, 9, HashEntry::Valid, 0, -10001, 0, NullMove);
  HashEntry e;
  ASSERT_EQ(hash.searchHash(key(1), 0, 9, e), Hash::Valid);
  EXPECT_EQ(e.value(), 11);
  ASSERT_EQ(hash.searchHash(key(2), 0, 9, e), Hash::Valid);
  EXPECT_EQ(e.value(), 22);
  // Storing onto a protected entry's own key changes nothing either.
  hash.storeHash(key(1), 200, 9, HashEntry::UpperBound, -5, -10001, 0, NullMove);
  ASSERT_EQ(hash.searchHash(key(1), 0, 9, e), Hash::Valid);
  EXPECT_EQ(e.value(), 11);
}

TEST_F(HashFixture, ProbeRefreshesTheAgeAndTornEntriesFailTheKeyCheck) {
  hash.storeHash(key(1), 4, 3, HashEntry::Valid, 1, -10001, 0, NullMove);
  HashEntry e;
  ASSERT_EQ(hash.searchHash(key(1), 0, 4, e), Hash::Valid);
  EXPECT_EQ(e.age(), 4);
  // Half of another entry's move and flags, as a racing writer would leave it: the folded key
  // no longer matches.
  HashEntry torn = e;
  torn.bytes[13] ^= 0x15;
  EXPECT_FALSE(torn.matches(key(1)));
  EXPECT_TRUE(e.matches(key(1)));
}

TEST_F(HashFixture, ClearEmptiesAndDisabledTableIgnoresEverything) {
  hash.storeHash(key(1), 4, 3, HashEntry::Valid, 1, -10001, 0, NullMove);
  EXPECT_GT(hash.pctFull(), -1);
  hash.clearHash();
  HashEntry e;
  EXPECT_EQ(hash.searchHash(key(1), 0, 3, e), Hash::NotFound);
  Hash none;
  none.initHash(8);  // too small for a single entry
  EXPECT_FALSE(none.enabled());
  none.storeHash(key(1), 4, 3, HashEntry::Valid, 1, -10001, 0, NullMove);
  EXPECT_EQ(none.searchHash(key(1), 0, 3, e), Hash::NotFound);
}

TEST_F(HashFixture, LearningFileSkipsBadLines) {
  const auto path = std::filesystem::temp_directory_path() / "merlon_learn_test.lrn";
  {
    std::ofstream out(path);
    out << "1230000 0 45 6 e2-e4\n"      // good
        << "zz12 0 45 6 e2-e4\n"         // bad key
        << "2230000 0 45\n"              // missing fields
        << "3230000 1 -120 3 e7xd8=Q\n"  // good, promotion capture
        << "4230000 0 12 4 e7-e8=K\n"    // bad promotion
        << "5230000 0 12 4 i9-e4\n"      // bad square
        << "\n";
  }
  EXPECT_EQ(hash.loadLearnInfo(path.string()), 2);
  std::filesystem::remove(path);
  HashEntry e;
  ASSERT_EQ(hash.searchHash(0x1230000ULL, 0, 1, e), Hash::Valid);
  EXPECT_EQ(e.value(), 45);
  EXPECT_EQ(e.depth(), 24);
  EXPECT_TRUE(e.learned());
  ASSERT_EQ(hash.searchHash(0x3230000ULL, 0, 1, e), Hash::Valid);
  EXPECT_EQ(e.value(), -120);
  EXPECT_EQ(hash.searchHash(0x4230000ULL, 0, 1, e), Hash::NotFound);
  EXPECT_EQ(
      hash.loadLearnInfo((std::filesystem::temp_directory_path() / "no_such_file.lrn").string()),
      0);
}

// A mate is stored as its distance from the node that found it and read back as a distance from
// the root of the node that meets it: found at ply 5 as "mate at root ply 8", stored as "mate 3
// plies on", met again at ply 2 as "mate at root ply 5". Each row goes both ways and through the
// table, so that a conversion dropping the ply on either side fails.
TEST_F(HashFixture, MateScoresAreStoredAsDistancesFromTheNode) {
  struct Row {
    int score, storePly, stored, readPly, read;
  } rows[] = {
      {MateScore - 8, 5, MateScore - 3, 2, MateScore - 5},   // mating, met nearer the root
      {MateScore - 8, 5, MateScore - 3, 9, MateScore - 12},  // mating, met deeper
      {7 - MateScore, 6, 1 - MateScore, 3, 4 - MateScore},   // mated
      {1 - MateScore, 1, -MateScore, 0, -MateScore},         // mated at once, read at the root
      {MateRange, 4, MateRange + 4, 4, MateRange},           // the edge of the mate range
      {MateRange - 1, 4, MateRange - 1, 9, MateRange - 1},   // just below it: an evaluation
      {-MateRange + 1, 7, -MateRange + 1, 2, -MateRange + 1},
      {250, 12, 250, 3, 250},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "score " << r.score << " stored at ply " << r.storePly);
    EXPECT_EQ(toHashScore(r.score, r.storePly), r.stored);
    EXPECT_EQ(fromHashScore(r.stored, r.storePly), r.score);
    EXPECT_EQ(fromHashScore(r.stored, r.readPly), r.read);
    EXPECT_EQ(toHashScore(r.read, r.readPly), r.stored);
    hash.storeHash(key(9), 8, 1, HashEntry::Valid, toHashScore(r.score, r.storePly), NoValue, 0,
                   NullMove);
    HashEntry e;
    ASSERT_EQ(hash.searchHash(key(9), 8, 1, e), Hash::Valid);
    EXPECT_EQ(fromHashScore(e.value(), r.readPly), r.read);
  }
}

}  // namespace
}  // namespace merlon
