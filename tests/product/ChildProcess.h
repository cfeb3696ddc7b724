// ChildProcess.h: runs a program of the build as a child process with its output on a pipe, so
// product tests can read what it says while it runs, stop it with a deadline or kill it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::product {

// One child: standard output and error both go to one pipe that the test reads. Not copyable;
// the destructor kills and reaps a child that is still running.
class ChildProcess {
 public:
  // Starts `program` with `arguments` (argv[1...]); `environment` entries are added to (or
  // replace those of) this process's environment. On failure running() is false.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::pair<std::string, std::string>>& environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool running() const { return pid_ > 0 && !reaped_; }

  // Reads output until the child ends or `limit` passes; true when it ended by itself.
  bool waitFor(std::chrono::milliseconds limit);
  // Reads output until it holds `text`, the child ends or `limit` passes; true when the text
  // came (the child may then still be running).
  bool waitForOutput(const std::string& text, std::chrono::milliseconds limit);
  // SIGKILL, then reads the rest of the output and reaps the child.
  void kill();

  // Everything read so far.
  const std::string& output() const { return output_; }
  // The exit code, or -1 when it was killed by a signal or is still running.
  int exitCode() const { return exitCode_; }
  bool killedBySignal() const { return signalled_; }

 private:
  void readAvailable(int timeoutMs);
  void reap(bool block);
  void drain();

  pid_t pid_ = -1;
  int fd_ = -1;
  bool reaped_ = false;
  bool signalled_ = false;
  int exitCode_ = -1;
  std::string output_;
};

// The build folder (TARNWICK_BUILD_DIR) or "." when the variable is missing.
std::string buildDir();

}  // namespace tarnwick::product
