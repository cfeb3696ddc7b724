// core_perft_deep_test.cpp: two mid-depth published perft counts; too slow for the sanitizer build.
#include <gtest/gtest.h>

#include "core_support.h"
#include "engine/perft.h"

namespace merlon::test {
namespace {

TEST(PerftDeep, PublishedMidDepthCounts) {
  struct Case {
    const char* fen;
    int depth;
    uint64_t nodes;
  };
  const Case cases[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 4, 2103487},
  };
  for (const Case& c : cases) {
    Board b = boardFrom(c.fen);
    EXPECT_EQ(Perft::count(b, c.depth), c.nodes) << c.fen;
  }
}

}  // namespace
}  // namespace merlon::test
