// main.cpp: the merlon command line: "perft ..." runs perft, everything else the UCI loop.
#include <iostream>
#include <string>
#include <vector>

#include "PerftCommand.h"

// The UCI loop lives with the search; until engine/uci.h exists this tool only counts perft.
#if __has_include("engine/uci.h")
#include "engine/uci.h"
#define MERLON_HAS_UCI 1
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "perft") {
    args.erase(args.begin());
    return merlon::runPerftCommand(args, std::cout, std::cerr);
  }
#ifdef MERLON_HAS_UCI
  return merlon::runUci(std::cin, std::cout);
#else
  std::cerr << "usage: merlon perft [FEN DEPTH [bulk]]\n";
  return 2;
#endif
}
