// Log.cpp: the platform log on the error output.
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform {

void logLine(std::string_view line) {
  static std::mutex mutex;
  std::string text = "tarnwick: ";
  // One call, one line: embedded line breaks (SQLite's multi-line reports) become spaces.
  for (char c : line) text.push_back(c == '\n' || c == '\r' ? ' ' : c);
  text.push_back('\n');
  std::lock_guard lock(mutex);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace platform
