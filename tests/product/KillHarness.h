// KillHarness.h: what the kill tests share: a scratch folder per case, the program started
// headless in a small frame with its settings writes traced, and a trace line split into fields.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/product/ChildProcess.h"

namespace tarnwick::product {

// A folder of its own for one case (by process and case number, so that ctest's parallel cases
// never meet), emptied when made and removed when the case ends.
class ScratchFolder {
 public:
  ScratchFolder(const std::string& prefix, long long id)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(id))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The program on `data` with the settings trace on: a small frame, since the software
// renderer's time is per pixel and the writes are the same at any size. `arguments` follow the
// data folder; `environment` adds to the trace variable.
inline std::unique_ptr<ChildProcess> startTraced(
    const std::filesystem::path& data, const std::vector<std::string>& arguments,
    std::vector<std::pair<std::string, std::string>> environment = {}) {
  std::vector<std::string> all{"--headless", "--size", "240x320", "--data-dir", data.string()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  environment.emplace_back("TARNWICK_TRACE_SETTINGS", "1");
  return std::make_unique<ChildProcess>(buildDir() + "/bin/tarnwick", all, environment);
}

// The tab-separated fields of one trace line (what, type, key, value for a settings line).
inline std::vector<std::string> traceFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace tarnwick::product
