// XboardPlayer.cpp: the xboard side of a game: feature negotiation, the board set up, moves
// and clocks in centiseconds, "move" answers and the thinking lines' depth and score.
#include "tools/match/XboardPlayer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace merlon::match {

namespace {

// Drives an xboard engine, which, unlike a UCI one, keeps the game on its own board. The handshake
// records which features it offers, and these choose how positions, moves and synchronisation are
// sent. Between searches fen_ and known_ mirror the engine's board, so play sends just the moves
// that are missing, or sets the position up again when the histories differ. A new game clears
// that mirror, which forces a setup at the next search.
bool featureOn(const std::string& line, const std::string& name) {
  const size_t at = line.find(" " + name + "=");
  // `at` is the leading space, so the value sits past that space, the name and the equals sign:
  // for "ping" at offset 6.
  return at != std::string::npos && line.compare(at + name.size() + 2, 1, "1") == 0;
}

}  // namespace

bool XboardPlayer::handshake(std::string& error) {
  if (!send("xboard") || !send("protover 2")) {
    error = config().name + ": cannot write to " + config().argv[0];
    return false;
  }
  // Version 2 engines list their features and end with done=1; older ones say nothing.
  const int64_t deadline = steadyMs() + 5000;
  std::string line;
  bool any = false;
  // A silent engine uses up the full five seconds and then carries on with the features as they
  // stand, provided it is still running.
  while (readLine(line, deadline)) {
    if (line.rfind("feature", 0) != 0) continue;
    any = true;
    // Features may be spread over several lines, so a line that does not mention one must leave
    // its flag alone.
    if (line.find(" setboard=") != std::string::npos) setboard_ = featureOn(line, "setboard");
    if (line.find(" usermove=") != std::string::npos) usermove_ = featureOn(line, "usermove");
    if (line.find(" ping=") != std::string::npos) ping_ = featureOn(line, "ping");
    if (line.find("done=1") != std::string::npos) break;
  }
  if (!running()) {
    error = config().name + ": ended during the handshake";
    return false;
  }
  (void)any;
  return true;
}

bool XboardPlayer::newGame(int timeoutMs) {
  fen_.clear();
  known_.clear();
  levelSent_ = false;
  if (!send("new") || !send("force") || !send("post") || !send("easy")) return false;
  // Without ping there is nothing to wait for, so success means only that the commands were
  // written.
  if (!ping_) return true;
  const std::string n = std::to_string(++pings_);
  return send("ping " + n) && waitFor("pong", timeoutMs, n);
}

void XboardPlayer::setUp(const std::string& fen) {
  send("new");
  send("force");
  send("post");
  send("easy");
  if (setboard_) {
    send("setboard " + fen);
    return;
  }
  // Edit mode keeps the side to move; a first move from the start position hands it to Black.
  std::istringstream fields(fen);
  std::string board, side;
  fields >> board >> side;
  if (side == "b") send("a2a3");
  send("edit");
  send("#");
  // The first pass places White's pieces; "c" then switches colour for Black's.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) send("c");
    // FEN starts at the eighth rank, index 7. In "r3k2r" the r and the 3 move `file` to 4, so the
    // k is sent as "Ke8" in the second pass.
    int rank = 7, file = 0;
    for (const char c : board) {
      if (c == '/') {
        --rank;
        file = 0;
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        file += c - '0';
      } else {
        const bool white = std::isupper(static_cast<unsigned char>(c));
        if (white == (pass == 0)) {
          std::string piece(1, char(std::toupper(static_cast<unsigned char>(c))));
          piece += char('a' + file);
          piece += char('1' + rank);
          send(piece);
        }
        ++file;
      }
    }
  }
  send(".");
}

SearchAnswer XboardPlayer::play(const MoveRequest& r) {
  SearchAnswer a;
  // The engine's board can be continued only if its moves are the beginning of the requested ones.
  // With e2e4 known and e2e4 e7e5 requested, just e7e5 is sent.
  const bool samePrefix = r.startFen == fen_ && known_.size() <= r.moves.size() &&
                          std::equal(known_.begin(), known_.end(), r.moves.begin());
  if (!samePrefix) {
    setUp(r.startFen);
    fen_ = r.startFen;
    known_.clear();
  }
  if (!levelSent_) {
    std::ostringstream level;
    // A base of 90000 ms with an increment of 500 ms gives "level 0 1:30 0.5"; seconds below ten
    // are padded, as in 1:05.
    const int64_t seconds = r.baseMs / 1000;
    level << "level 0 " << seconds / 60 << ":" << (seconds % 60 < 10 ? "0" : "") << seconds % 60
          << " " << r.incMs / 1000.0;
    send(level.str());
    levelSent_ = true;
  }
  for (size_t i = known_.size(); i < r.moves.size(); ++i)
    send((usermove_ ? "usermove " : "") + r.moves[i]);
  known_ = r.moves;
  // Timing starts after the setup and the moves, so they do not count as thinking time.
  const int64_t start = steadyMs();
  send("time " + std::to_string(std::max<int64_t>(0, r.myMs) / 10));
  send("otim " + std::to_string(std::max<int64_t>(0, r.theirMs) / 10));
  if (!send("go")) return a;
  const int64_t deadline = start + r.timeoutMs;
  std::string line;
  while (readLine(line, deadline)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "move") {
      in >> a.move;
      break;
    }
    if (word == "resign" || line.find("resign") != std::string::npos) {
      a.resigned = true;
      break;
    }
    // Thinking output: depth, score (centipawns), time, nodes, line.
    char* end = nullptr;
    // The first word must be a number, optionally followed by '.' or '&'. "1-0" stops at the dash
    // and is passed over.
    const long depth = std::strtol(word.c_str(), &end, 10);
    int score = 0;
    if (end != word.c_str() && (*end == '\0' || *end == '.' || *end == '&') && (in >> score)) {
      a.depth = int(depth);
      // Keeps large mate scores inside the range used for answers: 100003 becomes 29999.
      a.scoreCp = std::clamp(score, -29999, 29999);
      a.hasScore = true;
    }
  }
  a.elapsedMs = steadyMs() - start;
  // Back to force mode so that it neither thinks nor moves until asked again.
  send("force");
  // The engine has already made this move on its own board; left out of known_, it would be sent
  // back at the next search.
  if (!a.move.empty()) known_.push_back(a.move);
  return a;
}

}  // namespace merlon::match
