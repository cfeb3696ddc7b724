// Player.cpp: fork/exec and line reads with poll deadlines.
#include "tools/match/Player.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include "tools/match/UciPlayer.h"
#include "tools/match/XboardPlayer.h"

namespace merlon::match {

// Runs an engine as a child process joined to this one by two pipes. Starting it forks, executes
// the command and then hands over to the subclass's handshake; a failed handshake ends the process
// again. The subclasses talk through send, readLine and waitFor, which share the descriptors and a
// buffer of text received but not yet consumed. Deadlines are absolute times on the steady clock,
// so several reads in a row can share one limit.
int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::unique_ptr<Player> makePlayer(const EngineConfig& config) {
  if (config.xboard) return std::make_unique<XboardPlayer>(config);
  return std::make_unique<UciPlayer>(config);
}

Player::~Player() {
  kill();
}

bool Player::start(std::string& error) {
  kill();
  if (config_.argv.empty()) {
    error = config_.name + ": no command";
    return false;
  }
  int toChild[2], fromChild[2];
  // Close-on-exec keeps these descriptors out of engines started later, which would otherwise hold
  // the pipes open and hide an end of output. The dup2 copies lack the flag and survive the exec.
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // Built before the fork so that the child need not allocate memory before exec, which matters if
  // other threads are running. The pointers refer into config_.argv.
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
    // _exit leaves the parent's exit handlers and copied stream buffers alone. The parent learns
    // of a failed exec only through the failing handshake.
    _exit(127);
  }
  // The child's ends must be closed here: while the parent held a write end of the output pipe,
  // read would never report its end.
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
  if (!handshake(error)) {
    kill();
    return false;
  }
  return true;
}

void Player::kill() {
  if (pid_ <= 0) return;
  if (in_ >= 0) {
    (void)!write(in_, "quit\n", 5);
    close(in_);
  }
  // A well-behaved engine exits on quit; give it a moment, then end it.
  for (int i = 0; i < 50; ++i) {
    // Fifty tries 10 ms apart allow about half a second. A successful waitpid also reaps the
    // child, so no zombie remains.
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

bool Player::send(const std::string& line) {
  if (in_ < 0) return false;
  const std::string text = line + "\n";
  size_t done = 0;
  while (done < text.size()) {
    // A pipe may take only part of the text, so the loop goes on from `done`.
    const ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool Player::readLine(std::string& line, int64_t deadlineMs) {
  for (;;) {
    // Buffered lines are handed out before the deadline is looked at, so a line already received
    // is returned even when time is up.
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
    // A timeout goes back to the top, where the deadline check ends the loop.
    if (r <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Only the end of output or a read error sets this; a plain timeout does not, which lets
      // callers tell a slow engine from a dead one through running().
      ended_ = true;
      return false;
    }
    buffer_.append(chunk, size_t(n));
  }
}

bool Player::waitFor(const std::string& word, int timeoutMs, const std::string& rest) {
  // Fixed once, so an engine that keeps printing other lines cannot stretch the wait; those lines
  // are dropped.
  const int64_t deadline = steadyMs() + timeoutMs;
  std::string line;
  while (readLine(line, deadline)) {
    std::istringstream in(line);
    std::string first, tail;
    if (!(in >> first) || first != word) continue;
    std::getline(in >> std::ws, tail);
    if (tail.rfind(rest, 0) == 0) return true;
  }
  return false;
}

}  // namespace merlon::match
