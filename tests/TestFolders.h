// TestFolders.h: the build folder a test binary reads its resources and programs from, found
// without the variables ctest sets.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tarnwick::testing {

// TARNWICK_BUILD_DIR when set (ctest sets it); else the build folder this binary lies in
// (<build>/tests/<binary>), recognised by its CMakeCache.txt. When neither gives a folder the
// run stops at once with one line saying what is missing, instead of every case failing on
// missing pictures.
inline std::filesystem::path buildFolder() {
  static const std::filesystem::path found = [] {
    if (const char* set = std::getenv("TARNWICK_BUILD_DIR"); set != nullptr && *set != '\0') {
      return std::filesystem::path(set);
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
      for (std::filesystem::path at = self.parent_path(); !at.empty() && at != at.root_path();
           at = at.parent_path()) {
        if (std::filesystem::exists(at / "CMakeCache.txt")) return at;
      }
    }
    std::fprintf(stderr,
                 "test: no build folder: run through ctest, or set TARNWICK_BUILD_DIR to the "
                 "folder that holds CMakeCache.txt\n");
    std::exit(2);
  }();
  return found;
}

inline std::string buildFolderText() {
  return buildFolder().string();
}

}  // namespace tarnwick::testing
