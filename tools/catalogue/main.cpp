// main.cpp: tarnwick-catalogue: builds the puzzle catalogue from the candidates and proves it.
//
//   tarnwick-catalogue generate [ROOT]  prove every candidate in ROOT/tools/catalogue/data, choose
//                                       200 entries and write ROOT/puzzle/CatalogueTable.cpp and
//                                       ROOT/puzzle/ExceptionTables.cpp (ROOT defaults to ".")
//   tarnwick-catalogue library [ROOT]   prove every candidate row for the Classics library and
//   write
//                                       ROOT/puzzle/library/LibraryTable.cpp and the report of the
//                                       rows left out, ROOT/tools/catalogue/data/library-report.md
//   tarnwick-catalogue check            prove the compiled-in catalogue and compare its tables
//   tarnwick-catalogue prove ENTRY      judge one entry text (as day 1)
//   tarnwick-catalogue mates ENTRY TOKEN the mating answers after that Black defence
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "puzzle/Puzzle.h"
#include "tools/catalogue/Candidates.h"
#include "tools/catalogue/CatalogueCheck.h"
#include "tools/catalogue/CatalogueWriter.h"
#include "tools/catalogue/LibraryBuilder.h"
#include "tools/catalogue/Prover.h"

namespace tarnwick::catalogue {
namespace {

// The entries the game's description fixes: days 1 and 2 verbatim, and the board of day 131
// that lost one character before the Black king.
constexpr const char* kDayOne =
    "tsldkls0bbbbb0000000000t000000bb000B0b00000LB0L0BBB00BBBTS0DK0ST|Dh5|Th5|Lg6";
constexpr const char* kDayTwo =
    "00000L000000000000K00b000b00kB0B00000000000tBb0B00D000000L000l00|Db3|Kf5|Dd5|Tb3|Ld6|Td6|Ld6|"
    "Te3|De3|Td5|Dd5|"
    "Tc3|Dc3|Bf2|De6";
constexpr const char* kDay131Board =
    "000000D000L000000s0000000L00ST000k00000B0l00B0000TB000000K00000";
// The king moves that a restored board must have among its pairs; restoreDay131 uses them to
// choose between boards that are otherwise sound.
constexpr const char* kDay131Defences[] = {"Kb3", "Kd3", "Kd5", "Kc5", "Kb5"};
// Flags that keep a row out of the daily catalogue altogether. A row with some other flag is still
// proved, but generate takes it only when the unflagged rows do not fill the days.
constexpr const char* kDisqualifying[] = {
    "invalid_position",    "fairy",         "retro", "twins", "duplex", "duplicate",
    "impossible_material", "source_illegal"};

// Binary mode writes the line ends as they are on every platform. If the file cannot be opened the
// stream is already in a failed state, so the result is false without a separate test.
bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Tries a '0' in every place before the Black king and keeps the first board whose own entry is
// sound and pairs every named king defence.
bool restoreDay131(CatalogueEntry& entry, EntryReport& report) {
  const std::string given = kDay131Board;
  const std::size_t king = given.find('k');
  // Neighbouring places in a run of zeros give the same board: the text starts with six zeros, so
  // indexes 0 to 6 all yield seven zeros before the D. The index printed is thus the first of its
  // run. The last place tried is directly in front of the king.
  for (std::size_t at = 0; at <= king; ++at) {
    std::string board = given;
    board.insert(at, "0");
    auto [e, r] = solveBoard(131, board);
    if (r.verdict != Verdict::Accepted) continue;
    // A sound board is not enough. solveBoard leaves out defences without a single mating token,
    // so a named king move can be missing from an accepted entry, and the search then goes on.
    bool all = true;
    for (const char* d : kDay131Defences)
      all = all && std::any_of(e.pairs.begin(), e.pairs.end(),
                               [&](const auto& p) { return p.first == d; });
    if (!all) continue;
    entry = e;
    report = r;
    std::printf("day 131: restored with an empty square at board index %zu\n", at);
    return true;
  }
  return false;
}

// Proves all usable candidates, places the two fixed days and day 131, then fills the other days
// from the accepted rows in order of difficulty. Both sources are written only at the end, so
// running short of problems leaves the old ones untouched.
int generate(const std::string& root) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<Candidate> candidates;
  if (!readCandidates(root + "/tools/catalogue/data/twomovers.tsv", candidates)) {
    std::fprintf(stderr, "cannot read %s/tools/catalogue/data/twomovers.tsv\n", root.c_str());
    return 1;
  }
  std::map<std::string, int> rejected;
  struct Accepted {
    // Points into the candidates vector, which must not change size while these are in use. In the
    // same way, the list of chosen rows points into the accepted vector, which is complete by
    // then.
    const Candidate* candidate;
    CatalogueEntry entry;
    EntryReport report;
  };
  std::vector<Accepted> accepted;
  // Boards already in the catalogue (the fixed days) and of earlier rows are not taken twice.
  std::set<std::string> boards;
  for (const char* fixedDay : {kDayOne, kDayTwo}) {
    CatalogueEntry e;
    if (parseEntry(fixedDay, e)) boards.insert(e.board);
  }
  for (const Candidate& c : candidates) {
    const char* flag = nullptr;
    // A row with several of these flags is counted once, under the one that comes last in the
    // list.
    for (const char* f : kDisqualifying)
      if (c.hasFlag(f)) flag = f;
    if (flag != nullptr) {
      ++rejected[std::string("flag ") + flag];
      continue;
    }
    const std::string board = boardFieldFromFen(c.fen);
    // The side to move is read from the FEN itself, since the board field does not carry it and
    // solveBoard assumes White.
    if (board.empty() || c.fen.find(" w ") == std::string::npos) {
      ++rejected["unreadable FEN"];
      continue;
    }
    // The board is recorded before it is proved, so a repeat of a rejected board is counted as a
    // repeat and not searched again.
    if (!boards.insert(board).second) {
      ++rejected["same board as another"];
      continue;
    }
    // The day is not known yet, so 0 is passed. It affects only the table rows, which are made
    // again with the real day further down.
    auto [entry, report] = solveBoard(0, board);
    if (report.verdict != Verdict::Accepted) {
      ++rejected[verdictName(report.verdict)];
      continue;
    }
    accepted.push_back({&c, entry, report});
  }
  std::printf("candidates read: %zu\n", candidates.size());
  for (const auto& [reason, count] : rejected)
    std::printf("  rejected, %s: %d\n", reason.c_str(), count);
  std::printf("accepted: %zu\n", accepted.size());

  std::vector<ChosenEntry> days(Puzzle::kDays);
  // The fixed days are credited to the candidate row with their board, when there is one.
  auto fixed = [&](int day, const std::string& text, const std::string& comment) {
    // The verdict is printed and the day is stored either way. The rows of a rejected entry are
    // empty.
    const EntryReport r = checkEntry(day, text);
    std::printf("day %d: %s %s\n", day, verdictName(r.verdict), r.detail.c_str());
    ChosenEntry chosen{text, comment, r.tables, "", "", "", ""};
    CatalogueEntry e;
    parseEntry(text, e);
    // Searches every row read, including those with disqualifying flags, since only the credit is
    // wanted. The first row with the same board wins; with none, the credit fields stay empty.
    for (const Candidate& c : candidates)
      if (boardFieldFromFen(c.fen) == e.board) {
        chosen = {text,
                  comment + ": " + c.composer + (c.year.empty() ? "" : ", " + c.year) + ", " +
                      c.source + " [" + c.id + "]",
                  r.tables,
                  c.composer,
                  c.year,
                  c.source,
                  c.id};
        break;
      }
    days[static_cast<std::size_t>(day - 1)] = chosen;
  };
  fixed(1, kDayOne, "the first example of the catalogue format");
  fixed(2, kDayTwo, "the second example of the catalogue format");
  CatalogueEntry e131;
  EntryReport r131;
  const bool restored = restoreDay131(e131, r131);
  // With 200 days this is 197 when day 131 was restored and 198 when it was not; in the second
  // case day 131 is filled like any other.
  const int wanted = Puzzle::kDays - 2 - (restored ? 1 : 0);

  // Unflagged rows first; within each group the collections take turns so every composer is
  // represented, each in its own row order.
  std::vector<const Accepted*> chosen;
  // Pass 0 takes rows without flags and pass 1 those with flags. The second pass runs only if the
  // first left places open.
  for (int pass = 0; pass < 2 && static_cast<int>(chosen.size()) < wanted; ++pass) {
    std::map<std::string, std::vector<const Accepted*>> byCollection;
    for (const Accepted& a : accepted)
      if (a.candidate->flags.empty() == (pass == 0))
        byCollection[a.candidate->collection].push_back(&a);
    std::map<std::string, std::size_t> next;
    bool any = true;
    // Each round takes one row from every collection that still has some. With lists A1 A2 A3 and
    // B1 the order is A1, B1, A2, A3. A round that takes nothing ends the loop.
    while (any && static_cast<int>(chosen.size()) < wanted) {
      any = false;
      for (auto& [name, list] : byCollection) {
        std::size_t& i = next[name];
        // The limit is tested here too, because the last place can be filled in the middle of a
        // round.
        if (i >= list.size() || static_cast<int>(chosen.size()) >= wanted) continue;
        chosen.push_back(list[i++]);
        any = true;
      }
    }
  }
  if (static_cast<int>(chosen.size()) < wanted) {
    std::fprintf(stderr, "only %zu sound problems for %d days\n", chosen.size(), wanted);
    return 1;
  }
  // Difficulty decides only the order of the days, not which rows were picked. A stable sort keeps
  // the picking order among equals, so the same data gives the same calendar.
  std::stable_sort(chosen.begin(), chosen.end(), [](const Accepted* a, const Accepted* b) {
    return difficulty(a->report) < difficulty(b->report);
  });
  // Counted apart from the day because a restored day 131 takes no row: day 130 uses index 127 and
  // day 132 uses index 128.
  std::size_t next = 0;
  std::map<std::size_t, int> pairCounts;
  for (int day = 3; day <= Puzzle::kDays; ++day) {
    if (day == 131 && restored) {
      const EntryReport r = checkEntry(131, formatEntry(e131));
      days[130] = {
          formatEntry(e131),
          "the day 131 board that had lost one square, the empty square restored at the top left",
          r.tables,
          "",
          "",
          "",
          ""};
      continue;
    }
    const Accepted* a = chosen[next++];
    const Candidate& c = *a->candidate;
    const std::string text = formatEntry(a->entry);
    // Proved again because the exception rows carry the day number, which was 0 in the first
    // proof.
    const EntryReport r = checkEntry(day, text);
    std::string comment =
        c.composer + (c.year.empty() ? "" : ", " + c.year) + ", " + c.source + " [" + c.id + "]";
    days[static_cast<std::size_t>(day - 1)] = {text,   comment,  r.tables, c.composer,
                                               c.year, c.source, c.id};
  }
  // Counts the pairs of all days, the fixed ones included, for the summary on the console.
  for (const ChosenEntry& d : days) {
    CatalogueEntry e;
    parseEntry(d.text, e);
    ++pairCounts[e.pairs.size()];
  }
  for (const auto& [pairs, count] : pairCounts)
    std::printf("  entries with %zu pairs: %d\n", pairs, count);
  // The second file is not written when the first one fails.
  if (!writeFile(root + "/puzzle/CatalogueTable.cpp", catalogueTableSource(days)) ||
      !writeFile(root + "/puzzle/ExceptionTables.cpp", exceptionTablesSource(days))) {
    std::fprintf(stderr, "cannot write the sources under %s/puzzle\n", root.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("wrote puzzle/CatalogueTable.cpp and puzzle/ExceptionTables.cpp in %.1f s\n",
              seconds);
  return 0;
}

// Uses the same candidate file as generate, but leaves the choice of rows to buildLibrary. The
// rejected rows point into the candidates vector, so it must live until the report is written.
int library(const std::string& root) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<Candidate> candidates;
  if (!readCandidates(root + "/tools/catalogue/data/twomovers.tsv", candidates)) {
    std::fprintf(stderr, "cannot read %s/tools/catalogue/data/twomovers.tsv\n", root.c_str());
    return 1;
  }
  const LibraryBuild build = buildLibrary(candidates);
  std::printf("rows read: %zu\naccepted: %zu\n", candidates.size(), build.accepted.size());
  for (const auto& [label, count] : build.countsByLabel())
    std::printf("  rejected, %s: %d\n", label.c_str(), count);
  if (!writeFile(root + "/puzzle/library/LibraryTable.cpp", libraryTableSource(build.accepted)) ||
      !writeFile(root + "/tools/catalogue/data/library-report.md",
                 libraryReport(build, candidates.size()))) {
    // The report is attempted only after the table was written, and this one message covers a
    // failure of either.
    std::fprintf(stderr, "cannot write the library sources under %s\n", root.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "wrote puzzle/library/LibraryTable.cpp and tools/catalogue/data/library-report.md in %.1f "
      "s\n",
      seconds);
  return 0;
}

// Writes no files and reads no candidates: it reports on the catalogue compiled into this program,
// so newly generated sources count only after a rebuild.
int check() {
  const auto started = std::chrono::steady_clock::now();
  const CatalogueCheck result = checkCompiledCatalogue();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  for (const std::string& line : result.problems) std::printf("%s\n", line.c_str());
  std::printf("%d of %d entries accepted, tables %s, %lld nodes, %.2f s\n", result.accepted,
              Puzzle::kDays, result.tablesMatch ? "match" : "differ",
              static_cast<long long>(result.nodes), seconds);
  // The exit status follows the list of problems, so a script can tell an empty list from the
  // status alone.
  return result.problems.empty() ? 0 : 1;
}

// Day 1 is only a filler, since the rows are not printed. The difficulty is printed for rejected
// entries too, from what was measured before the failure: a text that cannot be parsed shows 0 +
// 30 + 15 + 0 = 45.
int prove(const std::string& text) {
  const EntryReport r = checkEntry(1, text);
  std::printf("%s %s (%lld nodes, difficulty %d)\n", verdictName(r.verdict), r.detail.c_str(),
              static_cast<long long>(r.nodes), difficulty(r));
  return r.verdict == Verdict::Accepted ? 0 : 1;
}

}  // namespace
}  // namespace tarnwick::catalogue

// Returns 0 on success, 1 when the chosen command fails and 2 for wrong usage. A command with too
// few arguments matches no branch and falls through to the usage text.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "generate") return tarnwick::catalogue::generate(argc > 2 ? argv[2] : ".");
  if (command == "check") return tarnwick::catalogue::check();
  if (command == "library") return tarnwick::catalogue::library(argc > 2 ? argv[2] : ".");
  if (command == "mates" && argc > 3) {
    // An empty result prints nothing and still returns 0, whether the token could not be played or
    // no move mates after it.
    for (const std::string& t : tarnwick::catalogue::matingAnswers(argv[2], argv[3]))
      std::printf("%s\n", t.c_str());
    return 0;
  }
  if (command == "prove" && argc > 2) return tarnwick::catalogue::prove(argv[2]);
  std::fprintf(stderr,
               "usage: tarnwick-catalogue generate [ROOT] | library [ROOT] | check | prove ENTRY | "
               "mates ENTRY TOKEN\n");
  return 2;
}
