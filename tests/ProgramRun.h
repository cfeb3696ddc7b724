// ProgramRun.h: the tarnwick program of the build run once headless on a save folder, for the
// tests that drive the real program with --script and read back what it printed and stored.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/TestFolders.h"

namespace tarnwick::testing {

struct ProgramRun {
  int exitCode = -1;   // -1 when it did not exit by itself (a signal) or could not be started
  std::string output;  // standard output and error, interleaved as the program wrote them
};

// Runs the built tarnwick headless in a 768 x 1024 frame with `save` as its data folder, then
// `arguments` (already quoted for the shell); `environment` is a prefix of NAME=value words.
inline ProgramRun runProgram(const std::filesystem::path& save, const std::string& arguments,
                             const std::string& environment = "") {
  const std::string command = environment + " '" + (buildFolder() / "bin" / "tarnwick").string() +
                              "' --headless --size 768x1024 --data-dir '" + save.string() + "' " +
                              arguments + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 512> chunk;
  while (std::fgets(chunk.data(), chunk.size(), pipe)) run.output += chunk.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace tarnwick::testing
