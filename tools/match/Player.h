// Player.h: one engine as a child process over pipes, with deadlines on every answer so that a
// hung or crashed engine loses its game instead of stopping the match. The protocol (UCI or
// xboard) is the subclass's; makePlayer picks it from the configuration.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace merlon::match {

struct EngineConfig {
  std::string name;               // as written in the PGN
  std::vector<std::string> argv;  // the command and its arguments (run without a shell)
  std::vector<std::pair<std::string, std::string>> options;  // UCI options (name, value)
  bool xboard = false;                                       // the xboard protocol instead of UCI
};

// One move asked of an engine: the game so far and the clocks.
struct MoveRequest {
  std::string startFen;
  std::vector<std::string> moves;  // coordinate notation, e.g. "e2e4", "e7e8q"
  int64_t myMs = 0, theirMs = 0, incMs = 0, baseMs = 0;
  int64_t whiteMs() const { return white ? myMs : theirMs; }
  int64_t blackMs() const { return white ? theirMs : myMs; }
  bool white = true;  // the engine plays White
  int timeoutMs = 0;  // when to give up waiting for the move
};

// What an engine answered.
struct SearchAnswer {
  std::string move;  // coordinate notation; "" when none came
  bool resigned = false;
  int scoreCp = 0;  // from the engine's side; mates as +-(30000 - plies)
  bool hasScore = false;
  int depth = 0;
  int64_t elapsedMs = 0;
};

class Player {
 public:
  explicit Player(EngineConfig config) : config_(std::move(config)) {}
  virtual ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Starts the process and runs the protocol's handshake; false with `error`.
  bool start(std::string& error);
  // False once the process was killed or its output ended (a crash or an exit).
  bool running() const { return pid_ > 0 && !ended_; }
  // Ends the process (quit, then a kill if it lingers).
  void kill();
  virtual bool newGame(int timeoutMs) = 0;
  virtual SearchAnswer play(const MoveRequest& request) = 0;
  const EngineConfig& config() const { return config_; }

 protected:
  virtual bool handshake(std::string& error) = 0;
  bool send(const std::string& line);
  // The next line, or false after the deadline (steady-clock ms) or at the end of output.
  bool readLine(std::string& line, int64_t deadlineMs);
  // Reads until a line whose first word is `word` (and whose rest starts with `rest`).
  bool waitFor(const std::string& word, int timeoutMs, const std::string& rest = "");

 private:
  EngineConfig config_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
  bool ended_ = false;
};

std::unique_ptr<Player> makePlayer(const EngineConfig& config);

int64_t steadyMs();

}  // namespace merlon::match
