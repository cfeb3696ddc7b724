// ChessJs.h: running the chess.js oracle scripts in tests/oracle from a test binary.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace chessjs {

// The whole standard output of the shell line `command`; empty when it cannot start.
inline std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Why the oracle cannot run from the source tree at `source` (node or chess.js missing, which
// scripts/install-deps installs), or "" when it can. Tests skip rather than fail on this.
inline std::string missing(const std::filesystem::path& source) {
  if (std::system("node --version >/dev/null 2>&1") != 0) return "node is not installed";
  if (!std::filesystem::exists(source / "tests" / "oracle" / "node_modules" / "chess.js")) {
    return "chess.js is not installed under tests/oracle: run scripts/install-deps";
  }
  return "";
}

}  // namespace chessjs
