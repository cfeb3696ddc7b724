// Match.cpp: worker threads, each with its own pair of engine processes, pull games from one
// schedule; results, the PGN file and the SPRT are updated under one lock.
#include "tools/match/Match.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "tools/match/Openings.h"
#include "tools/match/Pgn.h"

namespace merlon::match {

namespace {

// Runs the match on worker threads that share an atomic game counter, a stop flag and one mutex.
// Each worker owns two players, takes the next index, plays that game unlocked, then locks to
// update the tally, PGN, progress output and SPRT. Setting the stop flag prevents new games, while
// games already running finish and still count. The final summary is read without the lock, so all
// threads must be joined first.
std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y.%m.%d", &tm);
  return text;
}

// Recognises faults by the wording of the reasons built in playGame, such as "loses on time" or
// "engine ended". Rewording them there changes both the fault count and which games cause a
// restart. A draw because the opponent cannot mate keeps the phrase and still counts.
bool isFault(const std::string& reason) {
  return reason.find("time") != std::string::npos || reason.find("illegal") != std::string::npos ||
         reason.find("engine ended") != std::string::npos ||
         reason.find("no move") != std::string::npos;
}

void printElo(std::ostream& out, const std::string& a, const std::string& b, const Tally& t) {
  const EloEstimate e = estimateElo(t);
  // showpos stays set on a stream, so it is switched off again before LOS is printed.
  out << std::fixed << std::setprecision(1) << a << " vs " << b << ": +" << t.wins << " ="
      << t.draws << " -" << t.losses << " (" << std::setprecision(1) << 100 * t.score()
      << "%), Elo " << std::showpos << std::setprecision(0) << e.elo << " [" << e.low << ", "
      << e.high << "]" << std::noshowpos << " (95%), LOS " << std::setprecision(1) << 100 * e.los
      << "%\n";
}

}  // namespace

MatchSummary runMatch(const MatchOptions& options, std::ostream& out) {
  MatchSummary summary;
  // An engine that dies leaves a broken pipe; the write then fails instead of ending us.
  signal(SIGPIPE, SIG_IGN);
  std::vector<Opening> openings;
  if (!readOpeningsFile(options.openingsPath, openings, summary.error)) return summary;
  if (openings.empty()) {
    summary.error = "no openings in " + options.openingsPath;
    return summary;
  }
  // Seed 0 keeps the file order.
  if (options.seed) std::shuffle(openings.begin(), openings.end(), std::mt19937(options.seed));
  const int total = options.games > 0 ? options.games : int(openings.size()) * 2;
  std::ofstream pgn;
  if (!options.pgnPath.empty()) {
    // Opened before any engine starts, so an unwritable path ends the match before a game is
    // played.
    pgn.open(options.pgnPath, std::ios::app);
    if (!pgn) {
      summary.error = "cannot write " + options.pgnPath;
      return summary;
    }
  }
  const std::string nameA = options.engines[0].name, nameB = options.engines[1].name;
  const std::string date = today();
  std::mutex lock;
  std::atomic<int> next{0};
  std::atomic<bool> finished{false};

  auto worker = [&]() {
    const std::unique_ptr<Player> first = makePlayer(options.engines[0]),
                                  second = makePlayer(options.engines[1]);
    Player& a = *first;
    Player& b = *second;
    for (;;) {
      // The atomic increment gives each index to exactly one worker.
      const int index = next.fetch_add(1);
      if (index >= total || finished.load()) return;
      std::string error;
      // Starts the engines on the worker's first game and again after a fault has killed one. If a
      // start fails, the first error is kept and the whole match stops.
      if ((!a.running() && !a.start(error)) || (!b.running() && !b.start(error))) {
        std::lock_guard<std::mutex> guard(lock);
        if (summary.error.empty()) summary.error = error;
        finished = true;
        return;
      }
      a.newGame(10000);
      b.newGame(10000);
      // Two consecutive indexes share an opening with colours swapped. With 3 openings, games 0
      // and 1 use opening 0, and games 6 and 7 wrap round to it again (6 / 2 = 3, 3 % 3 = 0).
      const Opening& opening = openings[size_t(index / 2) % openings.size()];
      const bool aWhite = index % 2 == 0;
      GameResult game = aWhite ? playGame(a, b, opening.fen, options.settings)
                               : playGame(b, a, opening.fen, options.settings);
      // A player that crashed or hung is started afresh for the next game.
      for (Player* p : {&a, &b})
        if (isFault(game.verdict.reason)) p->kill();

      // Taken only after the game, so workers wait for each other's bookkeeping and not for each
      // other's play.
      std::lock_guard<std::mutex> guard(lock);
      const Result r = game.verdict.result;
      // White's result has to be mapped back to the first engine, which has Black in odd-numbered
      // indexes.
      const bool aWon = (r == Result::WhiteWins && aWhite) || (r == Result::BlackWins && !aWhite);
      const bool aLost = (r == Result::WhiteWins && !aWhite) || (r == Result::BlackWins && aWhite);
      if (aWon)
        ++summary.tally.wins;
      else if (aLost)
        ++summary.tally.losses;
      else
        ++summary.tally.draws;
      ++summary.played;
      if (isFault(game.verdict.reason)) ++summary.engineFaults;
      if (pgn.is_open()) {
        PgnHeader header;
        header.date = date;
        // Games are written as they finish, so with several workers the rounds can appear out of
        // order in the file.
        header.round = index + 1;
        header.timeControl = options.settings.clock.pgnText();
        header.opening = opening.name;
        writePgn(pgn, game, header);
        pgn.flush();
      }
      if (!options.quiet) {
        out << "Game " << index + 1 << " of " << total << ": " << game.whiteName << " - "
            << game.blackName << " " << resultText(r) << " {" << game.verdict.reason << "}   ";
        printElo(out, nameA, nameB, summary.tally);
        out.flush();
      }
      if (options.sprt) {
        const std::string d = sprtDecision(summary.tally, *options.sprt);
        // The first decision stands. Games still running may move the final LLR back between the
        // bounds, but they cannot change the verdict.
        if (!d.empty() && summary.sprtDecision.empty()) {
          summary.sprtDecision = d;
          finished = true;
        }
      }
    }
  };
  std::vector<std::thread> threads;
  // No more workers than games, since each worker starts its own pair of engines.
  for (int i = 0; i < std::min(options.concurrency, total); ++i) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  out << "\nFinished " << summary.played << " games";
  if (summary.engineFaults)
    out << " (" << summary.engineFaults << " ended by time, a crash or an illegal move)";
  out << "\n";
  printElo(out, nameA, nameB, summary.tally);
  if (options.sprt) {
    const Sprt& s = *options.sprt;
    out << std::fixed << std::setprecision(2) << "SPRT elo0=" << s.elo0 << " elo1=" << s.elo1
        << " alpha=" << s.alpha << " beta=" << s.beta << ": LLR " << sprtLlr(summary.tally, s)
        << " [" << s.lowerBound() << ", " << s.upperBound() << "] "
        << (summary.sprtDecision.empty() ? "undecided" : summary.sprtDecision) << "\n";
  }
  // An engine that fails to start later in the match also leaves an error here, even though
  // earlier games were counted.
  summary.ok = summary.error.empty();
  return summary;
}

}  // namespace merlon::match
