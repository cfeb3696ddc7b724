// search_uci_test.cpp: a small UCI client driving the real merlon binary over pipes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "search_support.h"

namespace merlon {
namespace {

// Runs the engine as a child process; lines are read with a deadline so a hung engine fails
// the test instead of blocking it.
class EngineProcess {
 public:
  explicit EngineProcess(const std::string& path) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
  }
  ~EngineProcess() {
    if (pid_ > 0) {
      close(in_);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

  void send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(in_, text.data(), text.size()), ssize_t(text.size()));
  }

  // The next line, or "<timeout>" after `ms`.
  std::string readLine(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return "<timeout>";
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, int(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return "<eof>";
      buffer_.append(chunk, size_t(n));
    }
  }

  // Reads until a line starting with `prefix`; returns it, or "<timeout>".
  std::string waitFor(const std::string& prefix, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      const std::string line = readLine(int(std::max<long>(1, left.count())));
      if (line == "<timeout>" || line == "<eof>") return line;
      if (line.rfind(prefix, 0) == 0) return line;
    }
  }

  int exitCode(int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -2;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

std::string enginePath() {
  const char* dir = std::getenv("TARNWICK_BUILD_DIR");
  return std::string(dir ? dir : ".") + "/bin/merlon";
}

struct UciFixture : ::testing::Test {
  void SetUp() override {
    if (!std::filesystem::exists(enginePath())) GTEST_SKIP() << "merlon binary not built: " << enginePath();
  }
};

TEST_F(UciFixture, HandshakeSearchStopAndQuit) {
  EngineProcess engine(enginePath());
  ASSERT_TRUE(engine.started());
  engine.send("uci");
  EXPECT_EQ(engine.readLine(5000), "id name Merlon");
  EXPECT_EQ(engine.waitFor("uciok", 5000), "uciok");
  engine.send("setoption name Hash value 16");
  engine.send("isready");
  EXPECT_EQ(engine.waitFor("readyok", 5000), "readyok");
  engine.send("ucinewgame");
  engine.send("position startpos moves e2e4 e7e5");
  engine.send("go depth 4");
  const std::string best = engine.waitFor("bestmove", 20000);
  ASSERT_EQ(best.rfind("bestmove ", 0), 0u) << best;

  // An infinite search answers only after "stop", and promptly.
  engine.send("position startpos");
  engine.send("go infinite");
  EXPECT_EQ(engine.waitFor("bestmove", 300), "<timeout>");
  engine.send("isready");
  EXPECT_EQ(engine.waitFor("readyok", 5000), "readyok");
  const auto stopAt = std::chrono::steady_clock::now();
  engine.send("stop");
  const std::string stopped = engine.waitFor("bestmove", 5000);
  EXPECT_EQ(stopped.rfind("bestmove ", 0), 0u) << stopped;
  EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(2));

  engine.send("quit");
  EXPECT_EQ(engine.exitCode(5000), 0);
}

TEST_F(UciFixture, LongMoveListsTimeLimitsAndPerft) {
  Board end;
  const auto moves = searchtest::randomGame(7, 100, end);
  ASSERT_EQ(moves.size(), 100u) << "pick a seed whose random game lasts 100 plies";
  std::string position = "position startpos moves";
  for (const auto& m : moves) position += " " + m;
  EngineProcess engine(enginePath());
  ASSERT_TRUE(engine.started());
  engine.send(position);
  engine.send("go wtime 3000 btime 3000 winc 0 binc 0 movestogo 20");
  const std::string best = engine.waitFor("bestmove", 10000);
  ASSERT_EQ(best.rfind("bestmove ", 0), 0u) << best;
  const std::string text = best.substr(9, best.find(' ', 9) - 9);
  EXPECT_TRUE(searchtest::legalMoves(end).count(text)) << text << " in " << searchtest::fenOf(end);

  engine.send("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  engine.send("go movetime 500");
  EXPECT_EQ(engine.waitFor("bestmove", 5000).substr(0, 13), "bestmove d1d8");
  engine.send("go nodes 5000");
  EXPECT_EQ(engine.waitFor("bestmove", 5000).substr(0, 9), "bestmove ");

  engine.send("position startpos");
  engine.send("go perft 3");
  EXPECT_EQ(engine.waitFor("Nodes searched", 10000), "Nodes searched: 8902");
  engine.send("quit");
  EXPECT_EQ(engine.exitCode(5000), 0);
}

}  // namespace
}  // namespace merlon
