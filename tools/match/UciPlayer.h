// UciPlayer.h: one engine as a child process speaking UCI over pipes, with deadlines on every
// answer so a hung or crashed engine loses its game instead of stopping the match.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace merlon::match {

struct EngineConfig {
  std::string name;               // as written in the PGN
  std::vector<std::string> argv;  // the command and its arguments (run without a shell)
  std::vector<std::pair<std::string, std::string>> options;  // setoption name/value pairs
};

// What an engine answered to one "go".
struct SearchAnswer {
  std::string move;  // the bestmove text, "" when none came
  int scoreCp = 0;   // from the engine's side; mates as +-(30000 - plies)
  bool hasScore = false;
  int depth = 0;
  int64_t elapsedMs = 0;
};

class UciPlayer {
 public:
  explicit UciPlayer(EngineConfig config);
  ~UciPlayer();
  UciPlayer(const UciPlayer&) = delete;
  UciPlayer& operator=(const UciPlayer&) = delete;

  // Starts the process and runs the handshake (uci, options, isready); false with `error`.
  bool start(std::string& error);
  // False once the process was killed or its output ended (a crash or an exit).
  bool running() const { return pid_ > 0 && !ended_; }
  // Kills the process (after a crash, a time loss without an answer, or at the end).
  void kill();
  // ucinewgame + isready.
  bool newGame(int timeoutMs);
  // Sends the position and the go line; waits at most `timeoutMs` for bestmove. On a timeout
  // a stop is sent and the answer waited for a little longer; the elapsed time still counts.
  SearchAnswer go(const std::string& positionLine, const std::string& goLine, int timeoutMs);
  const EngineConfig& config() const { return config_; }

 private:
  bool send(const std::string& line);
  // The next line, or false after the deadline (steady-clock ms) or at the end of output.
  bool readLine(std::string& line, int64_t deadlineMs);
  bool waitFor(const std::string& word, int timeoutMs);

  EngineConfig config_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
  bool ended_ = false;
};

int64_t steadyMs();

}  // namespace merlon::match
