// PerftCommand.h: the "merlon perft" command: one position, or the reference suite.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace merlon {

// args are the words after "perft": none (the suite), or FEN fields, DEPTH and optionally
// "bulk". Returns the process exit code: 0, 1 for a count that differs from the reference,
// 2 for bad arguments.
int runPerftCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace merlon
