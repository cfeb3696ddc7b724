// UciPlayer.cpp: fork/exec, line reads with poll deadlines, and the parse of info and bestmove.
#include "tools/match/UciPlayer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

namespace merlon::match {

int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

UciPlayer::UciPlayer(EngineConfig config) : config_(std::move(config)) {}

UciPlayer::~UciPlayer() {
  kill();
}

bool UciPlayer::start(std::string& error) {
  kill();
  if (config_.argv.empty()) {
    error = config_.name + ": no command";
    return false;
  }
  int toChild[2], fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  std::vector<char*> args;
  for (auto& a : config_.argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 2);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  if (pid_ < 0) {
    close(toChild[1]);
    close(fromChild[0]);
    error = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  in_ = toChild[1];
  out_ = fromChild[0];
  buffer_.clear();
  ended_ = false;
  if (!send("uci") || !waitFor("uciok", 10000)) {
    error = config_.name + ": no uciok from " + config_.argv[0];
    kill();
    return false;
  }
  for (const auto& [name, value] : config_.options)
    send("setoption name " + name + " value " + value);
  if (!send("isready") || !waitFor("readyok", 30000)) {
    error = config_.name + ": no readyok after the options";
    kill();
    return false;
  }
  return true;
}

void UciPlayer::kill() {
  if (pid_ <= 0) return;
  if (in_ >= 0) {
    (void)!write(in_, "quit\n", 5);
    close(in_);
  }
  // A well-behaved engine exits on quit; give it a moment, then end it.
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    usleep(10000);
  }
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  pid_ = -1;
  in_ = out_ = -1;
}

bool UciPlayer::send(const std::string& line) {
  if (in_ < 0) return false;
  const std::string text = line + "\n";
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool UciPlayer::readLine(std::string& line, int64_t deadlineMs) {
  for (;;) {
    const size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    const int64_t left = deadlineMs - steadyMs();
    if (left <= 0 || out_ < 0) return false;
    pollfd p{out_, POLLIN, 0};
    const int r = poll(&p, 1, int(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    buffer_.append(chunk, size_t(n));
  }
}

bool UciPlayer::waitFor(const std::string& word, int timeoutMs) {
  const int64_t deadline = steadyMs() + timeoutMs;
  std::string line;
  while (readLine(line, deadline)) {
    std::istringstream in(line);
    std::string first;
    if (in >> first && first == word) return true;
  }
  return false;
}

bool UciPlayer::newGame(int timeoutMs) {
  return send("ucinewgame") && send("isready") && waitFor("readyok", timeoutMs);
}

SearchAnswer UciPlayer::go(const std::string& positionLine, const std::string& goLine,
                           int timeoutMs) {
  SearchAnswer a;
  const int64_t start = steadyMs();
  if (!send(positionLine) || !send(goLine)) return a;
  int64_t deadline = start + timeoutMs;
  bool stopSent = false;
  std::string line;
  for (;;) {
    if (!readLine(line, deadline)) {
      if (stopSent || !running()) break;
      // Out of time: the answer still decides whether the engine lost on time or crashed.
      send("stop");
      stopSent = true;
      deadline = steadyMs() + 2000;
      continue;
    }
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "bestmove") {
      in >> a.move;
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
            a.scoreCp = v > 0 ? 30000 - 2 * v : -30000 - 2 * v;
            a.hasScore = true;
          }
        }
      } else if (word == "pv" || word == "string") {
        break;
      }
    }
  }
  a.elapsedMs = steadyMs() - start;
  return a;
}

}  // namespace merlon::match
