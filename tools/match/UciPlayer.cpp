// UciPlayer.cpp: the UCI side of a game: handshake, position and go, and the parse of info and
// bestmove.
#include "tools/match/UciPlayer.h"

#include <sstream>

namespace merlon::match {

// Drives a UCI engine through the line functions of the base class. The handshake waits for uciok,
// sends the configured options and uses isready as a barrier before any game. Each search sends
// the whole game again as a FEN with its moves, so no game state is kept here between moves.
bool UciPlayer::handshake(std::string& error) {
  if (!send("uci") || !waitFor("uciok", 10000)) {
    error = config().name + ": no uciok from " + config().argv[0];
    return false;
  }
  // Options get no reply of their own; the readyok below shows that the engine has worked through
  // them.
  for (const auto& [name, value] : config().options)
    send("setoption name " + name + " value " + value);
  if (!send("isready") || !waitFor("readyok", 30000)) {
    error = config().name + ": no readyok after the options";
    return false;
  }
  return true;
}

bool UciPlayer::newGame(int timeoutMs) {
  return send("ucinewgame") && send("isready") && waitFor("readyok", timeoutMs);
}

SearchAnswer UciPlayer::play(const MoveRequest& r) {
  SearchAnswer a;
  std::string position = "position fen " + r.startFen;
  if (!r.moves.empty()) {
    position += " moves";
    for (const auto& m : r.moves) position += " " + m;
  }
  std::ostringstream go;
  go << "go wtime " << r.whiteMs() << " btime " << r.blackMs() << " winc " << r.incMs << " binc "
     << r.incMs;
  const int64_t start = steadyMs();
  if (!send(position) || !send(go.str())) return a;
  int64_t deadline = start + r.timeoutMs;
  bool stopSent = false;
  std::string line;
  for (;;) {
    if (!readLine(line, deadline)) {
      // A second timeout, or an ended process, gives up with an empty move.
      if (stopSent || !running()) break;
      // Out of time: the answer still tells a late move from a hung engine.
      send("stop");
      stopSent = true;
      // With a timeout of 5000 ms a move is still accepted until about 7000 ms, and elapsedMs
      // shows the caller that it was late.
      deadline = steadyMs() + 2000;
      continue;
    }
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "bestmove") {
      in >> a.move;
      if (a.move == "0000" || a.move == "(none)") a.move.clear();
      break;
    }
    if (word != "info") continue;
    while (in >> word) {
      if (word == "depth") {
        in >> a.depth;
      } else if (word == "score") {
        std::string kind;
        int v = 0;
        if (in >> kind >> v) {
          if (kind == "cp") {
            a.scoreCp = v;
            a.hasScore = true;
          } else if (kind == "mate") {
            // UCI counts mates in moves, doubled here to plies: mate 3 becomes 29994, mate -2
            // becomes -29996, and mate 0, the engine being mated, -30000.
            a.scoreCp = v > 0 ? 30000 - 2 * v : -30000 - 2 * v;
            a.hasScore = true;
          }
        }
      } else if (word == "pv" || word == "string") {
        // What follows is moves or free text, where a word such as "depth" must not be parsed.
        break;
      }
    }
  }
  a.elapsedMs = steadyMs() - start;
  return a;
}

}  // namespace merlon::match
