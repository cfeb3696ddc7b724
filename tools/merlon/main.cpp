// main.cpp: the merlon command line: "perft ..." runs perft, everything else the UCI loop.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "PerftCommand.h"

// The UCI loop lives with the search; the build defines MERLON_HAS_UCI once the engine
// library contains it. Until then this tool only counts perft.
#ifdef MERLON_HAS_UCI
#include "engine/uci.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "perft") {
    args.erase(args.begin());
    return merlon::runPerftCommand(args, std::cout, std::cerr);
  }
#ifdef MERLON_HAS_UCI
  if (!args.empty() && args[0] == "bench") {
    merlon::runBench(std::cout, args.size() > 1 ? std::atoi(args[1].c_str()) : 1,
                     args.size() > 2 ? std::atoi(args[2].c_str()) : 0);
    return 0;
  }
  const int code = merlon::runUci(std::cin, std::cout);
  // A hash table may still be being made on its thread; exiting now ends it without running
  // the static destructors under it.
  std::cout.flush();
  std::_Exit(code);
#else
  std::cerr << "usage: merlon perft [FEN DEPTH [bulk]]\n";
  return 2;
#endif
}
