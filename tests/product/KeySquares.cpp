// KeySquares.cpp: product_key_squares DAY prints the day's key move as "FROM TO", for the
// figures script's scripted plays.
#include <cstdio>
#include <cstdlib>

#include "tests/product/KeyMove.h"

int main(int argc, char** argv) {
  const int day = argc > 1 ? std::atoi(argv[1]) : 0;
  auto [from, to] = tarnwick::product::keyMoveSquares(day);
  if (from.empty()) {
    std::fprintf(stderr, "product_key_squares: no key move for day %d\n", day);
    return 1;
  }
  std::printf("%s %s\n", from.c_str(), to.c_str());
  return 0;
}
