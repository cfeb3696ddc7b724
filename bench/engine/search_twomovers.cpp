// search_twomovers.cpp: time to a mate-in-two score over 200 composed problems, and the game call.
//
// Usage: merlon_search_bench [twomovers [LIMIT_MS]] | [gamecall] | [memory] | [threads]
// Prints figures only; targets are read off by people, never asserted.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/boardio.h"
#include "engine/controller.h"
#include "engine/history.h"
#include "engine/notation.h"
#include "engine/uci.h"

#ifndef TARNWICK_SOURCE_ROOT
#define TARNWICK_SOURCE_ROOT "."
#endif

using namespace merlon;

namespace {

struct Problem {
  std::string id, fen, key;
};

std::vector<Problem> loadProblems() {
  std::vector<Problem> result;
  std::ifstream in(std::string(TARNWICK_SOURCE_ROOT) + "/bench/engine/data/twomovers.tsv");
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, '\t')) f.push_back(field);
    // Column 0 is the id, 5 the position and 6 the key move, so a row needs at least seven fields;
    // shorter rows are dropped. An empty last column yields no field and counts as missing.
    if (f.size() >= 7) result.push_back({f[0], f[5], f[6]});
  }
  return result;
}

// Nearest-rank value without interpolation; v is taken by copy because it is sorted here. For 200
// values, p = 0.5 gives 0.5 * 199 + 0.5 = 100, thus v[100], and p = 0.9 gives 179.6, cut to
// v[179].
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

int twomovers(int limitMs) {
  const auto problems = loadProblems();
  if (problems.empty()) {
    std::cerr << "no problems found under " << TARNWICK_SOURCE_ROOT << std::endl;
    return 1;
  }
  SearchController controller;
  std::ostringstream sink;
  controller.setOutput(sink);
  std::vector<double> times, nodes;
  std::vector<int> byIteration(64, 0);  // problems by the iteration that reached the score
  int solved = 0, within170 = 0, wrongKey = 0;
  for (const auto& p : problems) {
    Board b;
    if (!BoardIO::readFEN(b, p.fen)) continue;
    // One controller serves the whole run, so its tables and the history are emptied before the
    // clock starts: no problem profits from an earlier one, and the clearing is not timed.
    controller.clearHashTables();
    History::clearHistory();
    Statistics stats;
    const uint64_t start = getCurrentTime();
    // An open-ended UCI search does not stop at its first mate score; the callback stops it at
    // the first mate-in-two score, so the time is the time to that score. A watcher ends it at
    // the limit, also inside an iteration.
    controller.setPassCallback([](const Statistics& s) { return s.value >= 9997; });
    std::atomic<bool> done{false};
    // The watcher holds references to locals of this loop pass, so it has to be joined before they
    // go out of scope. It leaves its loop when done is set or the limit has passed; only the
    // second case stops the search.
    std::thread watcher([&] {
      while (!done.load() && getCurrentTime() - start < uint64_t(limitMs))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!done.load()) controller.terminateNow();
    });
    const Move m = controller.findBestMove(b, TimeLimit, INFINITE_TIME, 0, 62, 0, 1, stats, 0);
    done.store(true);
    // After the join no late terminateNow can reach the next problem's search. The time below is
    // read afterwards and so includes the watcher's last sleep of about a millisecond.
    watcher.join();
    sink.str("");
    const double ms = double(getCurrentTime() - start);
    const bool mate = stats.value >= 9997 && ms <= limitMs;
    const std::string found = IsNull(m) ? "none" : Notation::image(b, m, Notation::UCI_OUT);
    // Nodes repeat from run to run where milliseconds on a shared machine do not.
    nodes.push_back(mate ? double(stats.num_nodes) : 1e15);
    // The clamp keeps the index inside the 64 slots; a depth of 70 would be counted in slot 63.
    if (mate) ++byIteration[std::clamp(stats.depth, 0, 63)];
    if (mate) {
      ++solved;
      times.push_back(ms);
      if (ms <= 170) ++within170;
      if (found != p.key) ++wrongKey;
    } else {
      // Unsolved problems enter as huge values instead of being left out, so they sort last and
      // worsen the percentiles. Out of 200, 20 of them leave the 90th percentile at a real time;
      // one more turns it into 1e9.
      times.push_back(1e9);
      std::cout << "unsolved " << p.id << " found " << found << " score " << stats.value
                << " depth " << stats.depth << std::endl;
    }
    if (mate && ms > 170) std::cout << "slow " << p.id << " " << ms << " ms" << std::endl;
  }
  std::cout << "problems " << problems.size() << "  mate-in-2 score within " << limitMs
            << " ms: " << solved << "  within 170 ms: " << within170
            << "  other mating key: " << wrongKey << "\nmedian " << percentile(times, 0.5)
            << " ms  90th percentile " << percentile(times, 0.9)
            << " ms\nnodes to the score: median " << percentile(nodes, 0.5) << "  90th percentile "
            << percentile(nodes, 0.9) << "\nproblems by iteration:";
  for (int i = 0; i < 64; ++i)
    if (byIteration[i]) std::cout << ' ' << i << ':' << byIteration[i];
  std::cout << std::endl;
  return 0;
}

// The puzzle game's call, on middlegame positions where the full 170 ms is used.
int gamecall() {
  const char* fens[] = {
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "2r3k1/pp3ppp/4p3/3pP3/3P1P2/1P1Q2P1/P5KP/2q5 b - - 0 1",
      "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 b - - 0 1",
      "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
  };
  // The tables are not cleared between these searches, unlike in twomovers; each of the five
  // positions comes round 20 times on one controller.
  SearchController controller;
  std::ostringstream sink;
  controller.setOutput(sink);
  std::vector<double> over;
  for (int i = 0; i < 100; ++i) {
    Board b;
    BoardIO::readFEN(b, fens[i % 5]);
    Statistics stats;
    const uint64_t start = getCurrentTime();
    controller.findBestMove(b, FixedTime, 170, 30, 62, 0, 1, stats, 2);
    over.push_back(double(getCurrentTime() - start) - 170.0);
    sink.str("");
  }
  std::cout
      << "findBestMove(board, 2, 170, 30, 62, 0, 1, statistics, 2), 100 searches: overshoot median "
      << percentile(over, 0.5) << " ms, max " << *std::max_element(over.begin(), over.end())
      << " ms" << std::endl;
  return 0;
}

// The second number in statm is the resident page count; the factor assumes 4 kB pages, so 2560
// pages give 10240 kB. Returns 0 if the file cannot be read.
long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

// The difference shows only pages that became resident during construction; memory reserved but
// not yet touched does not appear.
int memory() {
  const long before = residentKb();
  auto* controller = new SearchController();
  const long after = residentKb();
  std::cout << "resident size of one SearchController with default options: "
            << (after - before) / 1024 << " MB (" << after - before << " kB)" << std::endl;
  delete controller;
  return 0;
}

int threads() {
  std::ostringstream sink;
  const uint64_t t1 = getCurrentTime();
  const uint64_t n1 = runBench(sink, 1, 11);
  const uint64_t ms1 = getCurrentTime() - t1;
  const uint64_t t4 = getCurrentTime();
  const uint64_t n4 = runBench(sink, 4, 11);
  const uint64_t ms4 = getCurrentTime() - t4;
  // Speed-up compares wall time, not nodes: 8000 ms against 2500 ms prints 3.2. A zero time for
  // four threads prints 0 to avoid the division.
  std::cout << "bench to depth 11, 1 thread: " << ms1 << " ms, " << n1
            << " nodes; 4 threads: " << ms4 << " ms, " << n4 << " nodes; speed-up "
            << (ms4 ? double(ms1) / double(ms4) : 0) << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "all";
  if (what == "twomovers") return twomovers(argc > 2 ? std::atoi(argv[2]) : 2000);
  if (what == "gamecall") return gamecall();
  if (what == "memory") return memory();
  if (what == "threads") return threads();
  // An unknown word ends up here just like no argument. memory goes first, before the other
  // benches can leave freed heap pages that a new controller could reuse without raising the
  // resident size.
  memory();
  twomovers(2000);
  gamecall();
  return threads();
}
