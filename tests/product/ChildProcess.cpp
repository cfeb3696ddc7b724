// ChildProcess.cpp: fork and exec with one output pipe, poll-driven reading, kill and reap.
#include "tests/product/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace tarnwick::product {

// Starts a program with its output on a pipe and follows it to its end. The waiting methods
// alternate short reads with a non-blocking reap, because a child that fills an unread pipe would
// stall and never finish. fd_ becomes -1 when the pipe ends and reaped_ is set once the status is
// collected; these happen independently.
ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& environment) {
  int fds[2];
  // Both pipe ends close on exec, while the copies made by dup2 stay open as the child's output.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    // execv needs the closing null. If it fails, the child exits with 127, so a missing program
    // looks like an exit code, not a failed start.
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent's write end is closed by now; otherwise reading would never meet the end of the
  // pipe.
  pid_ = pid;
  fd_ = fds[0];
}

ChildProcess::~ChildProcess() {
  if (running()) kill();
  if (fd_ >= 0) ::close(fd_);
}

void ChildProcess::readAvailable(int timeoutMs) {
  if (fd_ < 0) return;
  pollfd p{fd_, POLLIN, 0};
  int ready = ::poll(&p, 1, timeoutMs);
  if (ready <= 0) return;
  char chunk[4096];
  ssize_t n = ::read(fd_, chunk, sizeof chunk);
  // Zero bytes means that every write end is closed. An interrupted or empty read keeps the pipe
  // for the next call.
  if (n > 0) {
    output_.append(chunk, static_cast<std::size_t>(n));
  } else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    ::close(fd_);
    fd_ = -1;
  }
}

void ChildProcess::reap(bool block) {
  // Once reaped, the system may reuse the process number, so it must not be waited for again.
  if (pid_ <= 0 || reaped_) return;
  int status = 0;
  pid_t done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (done != pid_) return;
  reaped_ = true;
  if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
  signalled_ = WIFSIGNALED(status);
}

void ChildProcess::drain() {
  // Grandchildren could hold the pipe open; the game starts none, but never wait forever.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (fd_ >= 0 && std::chrono::steady_clock::now() < until) readAvailable(100);
}

bool ChildProcess::waitFor(std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (running()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (fd_ >= 0) {
      // At most 20 ms per read, so the child's end is noticed soon.
      readAvailable(static_cast<int>(std::min<long long>(left.count(), 20)));
    } else {
      ::usleep(2000);
    }
    reap(false);
  }
  // Output may remain in the pipe after the child has ended.
  drain();
  return true;
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (output_.find(text) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !running()) return false;
    if (fd_ >= 0) {
      readAvailable(static_cast<int>(std::min<long long>(left.count(), 20)));
    } else {
      ::usleep(2000);
    }
    reap(false);
    // Drains before the loop condition is tested again, so text in the last output still counts.
    if (!running()) drain();
  }
  return true;
}

void ChildProcess::kill() {
  if (!running()) return;
  ::kill(pid_, SIGKILL);
  // Blocking is acceptable because SIGKILL cannot be caught or ignored.
  reap(true);
  drain();
}

std::string buildDir() {
  const char* build = std::getenv("TARNWICK_BUILD_DIR");
  return build ? build : ".";
}

}  // namespace tarnwick::product
