// uci.h: the engine's text protocol front end (UCI) and its "bench" command.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace merlon {

// Reads commands from `in` until "quit" or end of input and answers on `out`. Searches run on
// a second thread so that "stop", "isready" and "quit" are answered while one runs. Returns
// the process exit code. A hash table still being made at the end is finished on its own
// thread (the process may exit without waiting for it).
int runUci(std::istream& in, std::ostream& out);

// The fixed bench: a set of positions searched to a fixed depth with cleared tables; prints
// the total node count (deterministic for one thread) and the node rate. Returns the nodes.
uint64_t runBench(std::ostream& out, int threads = 1, int depth = 0);

}  // namespace merlon
