// MatchOptions.cpp: arguments to a MatchOptions; every number is read strictly.
#include "tools/match/MatchOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace merlon::match {

// Parses the command line in one pass over the arguments, with a shared index that the helpers
// advance as they consume values. Each failure stores a message in error and returns false at
// once, so the options may then be partly filled. Options meant for both engines are collected
// during the pass and attached at the end. The checks for two engines and an openings file also
// wait until then, because arguments may come in any order.
void printUsage(std::ostream& out) {
  out << "usage: merlon-match --engine name=N cmd=PATH [arg=A]... [proto=uci|xboard] "
         "[option.NAME=VALUE]...\n"
         "                    --engine name=N cmd=PATH ... --openings FILE.epd [options]\n"
         "  --each option.NAME=VALUE   a UCI option for both engines\n"
         "  --tc BASE+INC              seconds, e.g. 10+0.1 (default)\n"
         "  --games N                  games in all (default: each opening with both colours)\n"
         "  --concurrency N            games played at once (default 1)\n"
         "  --pgn FILE                 write every game (appended)\n"
         "  --resign CP MOVES          adjudicate a loss after MOVES moves each at -CP or worse\n"
         "  --draw CP MOVES FROMMOVE   adjudicate a draw after MOVES moves each within +-CP\n"
         "  --sprt ELO0 ELO1 ALPHA BETA  stop once the test decides\n"
         "  --maxplies N               a draw after N plies (default 600)\n"
         "  --margin MS                lateness tolerated on the clock (default 200)\n"
         "  --seed N                   shuffle the openings\n"
         "  --quiet                    the summary only\n";
}

namespace {

bool toLong(const std::string& text, long long& v) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be consumed, so "12x" fails, and errno catches values too large for long
  // long.
  return errno == 0 && *end == '\0';
}

bool toDouble(const std::string& text, double& v) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  // strtod accepts "inf" and "nan", so finiteness needs its own test.
  return errno == 0 && *end == '\0' && std::isfinite(v);
}

}  // namespace

bool parseMatchOptions(const std::vector<std::string>& args, MatchOptions& o, std::string& error) {
  // Held back until all arguments are read, so --each also reaches engines named after it.
  std::vector<std::pair<std::string, std::string>> each;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i past the value it takes. The reference a still names the option itself, so error
    // messages stay correct. The next argument is taken as it stands, even if it begins with "--".
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    // Both limits are inclusive. The caller's variable may already hold the rejected number when
    // this returns false.
    auto integer = [&](long long& v, long long lo, long long hi) {
      std::string t;
      if (!value(t)) return false;
      if (!toLong(t, v) || v < lo || v > hi) {
        error = a + ": not a number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                ": " + t;
        return false;
      }
      return true;
    };
    long long n = 0;
    if (a == "--engine") {
      EngineConfig e;
      std::string cmd;
      // Takes key=value words up to the next argument that begins with "--", or the end.
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        const std::string& kv = args[++i];
        // Splits at the first '=', so a value may itself contain '='. An unsupported proto value
        // falls through to the unknown key error below.
        const size_t eq = kv.find('=');
        if (eq == std::string::npos) {
          error = "--engine: expected key=value, got " + kv;
          return false;
        }
        const std::string key = kv.substr(0, eq), val = kv.substr(eq + 1);
        if (key == "name")
          e.name = val;
        else if (key == "cmd")
          cmd = val;
        else if (key == "arg")
          e.argv.push_back(val);
        else if (key == "proto" && (val == "uci" || val == "xboard"))
          e.xboard = val == "xboard";
        else if (key.rfind("option.", 0) == 0)
          e.options.emplace_back(key.substr(7), val);
        else {
          error = "--engine: unknown key " + key;
          return false;
        }
      }
      if (cmd.empty()) {
        error = "--engine needs cmd=PATH";
        return false;
      }
      // The command must be the first element of argv, even when arg= words came before cmd=.
      e.argv.insert(e.argv.begin(), cmd);
      // The default name is the last path component: "/opt/bin/foo" gives "foo". Without a slash,
      // npos + 1 wraps to 0 and the whole command is used.
      if (e.name.empty()) e.name = cmd.substr(cmd.find_last_of('/') + 1);
      o.engines.push_back(e);
    } else if (a == "--each") {
      std::string kv;
      if (!value(kv)) return false;
      const size_t eq = kv.find('=');
      if (kv.rfind("option.", 0) != 0 || eq == std::string::npos) {
        error = "--each: expected option.NAME=VALUE, got " + kv;
        return false;
      }
      // "option." is 7 characters long and has no '=', so eq is at least 7. For "option.Hash=64",
      // eq is 11, which gives the name "Hash" (4 characters) and the value "64".
      each.emplace_back(kv.substr(7, eq - 7), kv.substr(eq + 1));
    } else if (a == "--openings") {
      if (!value(o.openingsPath)) return false;
    } else if (a == "--pgn") {
      if (!value(o.pgnPath)) return false;
    } else if (a == "--tc") {
      std::string t;
      if (!value(t)) return false;
      // Without a '+', plus is npos: the whole text is the base time and the increment stays 0.
      const size_t plus = t.find('+');
      double base = 0, inc = 0;
      if (!toDouble(t.substr(0, plus), base) ||
          (plus != std::string::npos && !toDouble(t.substr(plus + 1), inc)) || base <= 0 ||
          inc < 0 || base > 86400 || inc > 3600) {
        error = "--tc: expected BASE+INC in seconds, e.g. 10+0.1, got " + t;
        return false;
      }
      // Rounds to whole milliseconds instead of truncating, so 10+0.1 becomes 10000 and 100.
      o.settings.clock.baseMs = std::llround(base * 1000);
      o.settings.clock.incMs = std::llround(inc * 1000);
    } else if (a == "--games") {
      if (!integer(n, 1, 1000000)) return false;
      o.games = int(n);
    } else if (a == "--concurrency") {
      if (!integer(n, 1, 256)) return false;
      o.concurrency = int(n);
    } else if (a == "--maxplies") {
      if (!integer(n, 1, 900)) return false;
      o.settings.maxPlies = int(n);
    } else if (a == "--margin") {
      if (!integer(n, 0, 60000)) return false;
      o.settings.clock.marginMs = n;
    } else if (a == "--seed") {
      if (!integer(n, 0, 1LL << 32)) return false;
      o.seed = unsigned(n);
    } else if (a == "--resign") {
      long long cp = 0, moves = 0;
      // Evaluated left to right, so the score is consumed before the move count. The settings
      // change only once both are valid.
      if (!integer(cp, 1, 30000) || !integer(moves, 1, 1000)) return false;
      o.settings.scores.resignScore = int(cp);
      o.settings.scores.resignMoves = int(moves);
    } else if (a == "--draw") {
      long long cp = 0, moves = 0, from = 0;
      if (!integer(cp, 0, 30000) || !integer(moves, 1, 1000) || !integer(from, 0, 1000))
        return false;
      o.settings.scores.drawScore = int(cp);
      o.settings.scores.drawMoves = int(moves);
      o.settings.scores.drawFromMove = int(from);
    } else if (a == "--sprt") {
      Sprt s;
      // The order of these pointers is the order of the values on the command line.
      double* fields[] = {&s.elo0, &s.elo1, &s.alpha, &s.beta};
      for (double* f : fields) {
        std::string t;
        if (!value(t)) return false;
        if (!toDouble(t, *f)) {
          error = "--sprt: not a number: " + t;
          return false;
        }
      }
      // With both error rates below 0.5 the lower bound is negative and the upper one positive, so
      // the test starts undecided. ELO0 < ELO1 makes a better score raise the LLR.
      if (s.elo1 <= s.elo0 || s.alpha <= 0 || s.alpha >= 0.5 || s.beta <= 0 || s.beta >= 0.5) {
        error = "--sprt: needs ELO0 < ELO1 and ALPHA, BETA in (0, 0.5)";
        return false;
      }
      o.sprt = s;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else {
      error = "unknown argument " + a;
      return false;
    }
  }
  // Shared options are added after each engine's own, in command-line order.
  for (auto& e : o.engines)
    for (const auto& kv : each) e.options.push_back(kv);
  // Also rejects a third --engine. The first one given is the side from which the match is scored.
  if (o.engines.size() != 2) {
    error = "two engines are needed (--engine twice)";
    return false;
  }
  if (o.openingsPath.empty()) {
    error = "--openings FILE is needed";
    return false;
  }
  return true;
}

}  // namespace merlon::match
