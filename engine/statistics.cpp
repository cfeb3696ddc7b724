// statistics.cpp: resetting the search statistics and printing the node rate.
#include "engine/statistics.h"

#include <iomanip>

namespace merlon {

// Puts every field back to its no-result state so one object can serve search after search, and
// prints the node rate without leaving changed format settings on the caller's stream.
void Statistics::clear() {
  state = Normal;
  value = 0;
  display_value = NoValue;
  multipv_index = 0;
  multipv_count = 1;
  failHigh = failLow = false;
  for (Move& m : best_line) m = NullMove;
  best_line_image.clear();
  elapsed_time = 0;
  depth = 0;
  mvleft = 0;
  tb_probes = tb_hits = 0;
  num_nodes = 0;
  end_of_game = false;
}

void Statistics::printNPS(std::ostream& out) const {
  // Zero elapsed time counts as one millisecond. 3,000,000 nodes in 2000 ms give 1500 per ms,
  // printed as 1.50M.
  const double perMs = elapsed_time ? double(num_nodes) / double(elapsed_time) : double(num_nodes);
  const auto flags = out.flags();
  const auto precision = out.precision();
  out << std::fixed << std::setprecision(2);
  if (perMs >= 1000)
    out << perMs / 1000 << "M";
  else
    out << perMs << "k";
  out.flags(flags);
  out.precision(precision);
}

}  // namespace merlon
