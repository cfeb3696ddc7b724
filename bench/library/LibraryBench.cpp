// LibraryBench.cpp: what proving an imported problem costs (against the catalogue's own solver on
// the same boards), an import of 10,000 positions on the worker thread, and the memory of the
// loaded library.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/library/ImportJob.h"
#include "puzzle/library/LibraryTable.h"
#include "puzzle/library/MateProof.h"
#include "puzzle/library/ProblemLibrary.h"
#include "tools/catalogue/Candidates.h"
#include "tools/catalogue/Prover.h"

namespace {

using namespace tarnwick;

std::string placementOf(const std::string& fen) {
  return fen.substr(0, fen.find(' '));
}

std::vector<std::string> ranksOf(const std::string& placement) {
  std::vector<std::string> ranks;
  std::stringstream in(placement);
  for (std::string r; std::getline(in, r, '/');) ranks.push_back(r);
  return ranks;
}

// A rank written out square by square ('.' empty) and back.
std::string expand(const std::string& rank) {
  // Turns "2p5" into "..p....."; each digit from 1 to 8 becomes that many dots.
  std::string out;
  for (char c : rank)
    out += (c >= '1' && c <= '8') ? std::string(static_cast<std::size_t>(c - '0'), '.')
                                  : std::string(1, c);
  return out;
}
// Inverse of expand: a run of dots becomes one digit, written before the next piece or at the end.
// One digit suffices because a rank has at most eight squares.
std::string compress(const std::string& squares) {
  std::string out;
  int empty = 0;
  for (char c : squares) {
    if (c == '.') {
      ++empty;
      continue;
    }
    if (empty) out += static_cast<char>('0' + empty);
    empty = 0;
    out += c;
  }
  if (empty) out += static_cast<char>('0' + empty);
  return out;
}

// 10,000 distinct positions as an import file would bring them: the Classics, their mirror
// images, then each with one piece other than a king taken off (mostly unsound, proved in full
// all the same).
std::vector<ImportPosition> tenThousand() {
  // boards keeps the order of arrival while seen rejects repeats, for example a Classic that is
  // its own mirror image, or two boards that become equal once a piece is gone.
  std::vector<std::string> boards;
  std::set<std::string> seen;
  auto add = [&](const std::string& b) {
    if (seen.insert(b).second) boards.push_back(b);
  };
  for (const LibraryEntry& e : libraryEntries()) add(placementOf(e.fen));
  // Fixed before the loop because add lengthens boards while it runs; otherwise the mirror images
  // would be mirrored again.
  const std::size_t classics = boards.size();
  for (std::size_t i = 0; i < classics; ++i) {
    std::string mirrored;
    for (const std::string& r : ranksOf(boards[i])) {
      std::string s = expand(r);
      // Reversing each rank swaps the a and h sides, so 2p5 becomes 5p2; the order of the ranks
      // stays.
      std::reverse(s.begin(), s.end());
      mirrored += (mirrored.empty() ? "" : "/") + compress(s);
    }
    add(mirrored);
  }
  const std::size_t base = boards.size();
  // One square is tried on all base boards before the next square. With 400 boards, i = 805 means
  // board 5 and square 2, the third square of the first rank listed. The bound base * 64 keeps
  // square below 64 and ends the loop even when fewer than 10,000 distinct boards turn up.
  for (std::size_t i = 0; boards.size() < 10000 && i < base * 64; ++i) {
    const std::string from = boards[i % base];
    const int square = static_cast<int>(i / base);
    std::vector<std::string> ranks = ranksOf(from);
    std::string s = expand(ranks[static_cast<std::size_t>(square / 8)]);
    char& c = s[static_cast<std::size_t>(square % 8)];
    if (c == '.' || c == 'k' || c == 'K') continue;
    // c refers into s, so this write empties the square in the text that is compressed next.
    c = '.';
    ranks[static_cast<std::size_t>(square / 8)] = compress(s);
    std::string joined;
    for (const std::string& r : ranks) joined += (joined.empty() ? "" : "/") + r;
    add(joined);
  }
  std::vector<ImportPosition> out;
  // Every position gets White to move and no castling or en passant rights, whatever the source
  // FEN said, and a number counted from 1.
  for (const std::string& b : boards)
    out.push_back({static_cast<int>(out.size() + 1), "", b + " w - - 0 1", "", "", "", ""});
  return out;
}

void BM_ProveImportedProblem(benchmark::State& state) {
  const auto entries = libraryEntries();
  // i runs on across iterations, so each iteration proves one problem and the mean covers the list
  // in turn.
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(proveMateInTwo(entries[i++ % entries.size()].fen).verdict);
  state.SetLabel("proveMateInTwo, whole tree with threats and tries");
}

// The same boards through the catalogue's solver (key, one pair per defence token, proof).
void BM_CatalogueSolveBoard(benchmark::State& state) {
  const auto entries = libraryEntries();
  // The boards are converted before the timed loop, so only solveBoard itself is measured.
  std::vector<std::string> fields;
  for (const LibraryEntry& e : entries) fields.push_back(catalogue::boardFieldFromFen(e.fen));
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(catalogue::solveBoard(0, fields[i++ % fields.size()]).second.verdict);
  state.SetLabel("catalogue solveBoard, the peer");
}

// Every Classic once: the median and worst proof, as counters.
void BM_ProofTimesOverTheClassics(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    // Keeps the samples of the last pass only, so the problems counter does not grow with the
    // number of iterations.
    ms.clear();
    for (const LibraryEntry& e : libraryEntries()) {
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(proveMateInTwo(e.fen).verdict);
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  state.counters["problems"] = static_cast<double>(ms.size());
}

void BM_Import10000Positions(benchmark::State& state) {
  const std::vector<ImportPosition> positions = tenThousand();
  std::vector<double> ms;
  int accepted = 0;
  for (auto _ : state) {
    ImportJob job(positions, {});
    job.start();
    // The outcomes are read only after this wait. The benchmark's own time covers the whole job,
    // while the median and worst come from the seconds stored in each outcome.
    job.wait();
    ms.clear();
    accepted = 0;
    for (const ImportOutcome& o : job.outcomes()) {
      ms.push_back(o.seconds * 1000);
      accepted += o.kind == ImportOutcome::Kind::Accepted;
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["positions"] = static_cast<double>(positions.size());
  state.counters["accepted"] = accepted;
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}

void BM_LibraryLoadAndMemory(benchmark::State& state) {
  ProblemLibrary library;
  for (auto _ : state) {
    library.load();
    benchmark::DoNotOptimize(library.classics().size());
  }
  // Size of the entry table: the structs plus each text with its terminating zero, so "abc" adds 4
  // bytes. A text shared by several entries is counted for each.
  std::size_t table = libraryEntries().size() * sizeof(LibraryEntry);
  for (const LibraryEntry& e : libraryEntries())
    for (const char* s : {e.id, e.collection, e.composer, e.year, e.source, e.fen, e.tree})
      table += std::strlen(s) + 1;
  state.counters["table_bytes"] = static_cast<double>(table);
  state.counters["loaded_bytes"] = static_cast<double>(library.memoryBytes());
  state.counters["problems"] = static_cast<double>(library.classics().size());
}

BENCHMARK(BM_ProveImportedProblem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueSolveBoard)->Unit(benchmark::kMillisecond);
// One iteration is enough, since a single pass already proves every Classic and takes each time
// itself.
BENCHMARK(BM_ProofTimesOverTheClassics)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import10000Positions)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibraryLoadAndMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
