// ResourceRoot.cpp: finding the resource folder of a build tree or an installation.
#include "app/ResourceRoot.h"

#include <cstdlib>
#include <system_error>

namespace tarnwick {

// Works out folders from the binary's own path, which executablePath supplies and
// resolveResourceRoot climbs two levels from before testing its candidates.
std::filesystem::path resolveResourceRoot(const std::filesystem::path& executable) {
  if (const char* fromEnvironment = std::getenv("TARNWICK_RESOURCE_DIR");
      fromEnvironment != nullptr && *fromEnvironment != '\0') {
    return fromEnvironment;
  }
  std::filesystem::path prefix = executable.parent_path().parent_path();
  std::error_code ignored;
  for (const std::filesystem::path& candidate :
       {prefix / "resources", prefix / "share" / "tarnwick"}) {
    // The error_code overload reports a missing or unreadable folder as false, where the other one
    // could throw during start-up.
    if (std::filesystem::is_directory(candidate, ignored)) return candidate;
  }
  return prefix / "resources";
}

std::filesystem::path executablePath(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self;
  // Reached where /proc cannot be read; a relative argv0 is resolved against the current folder.
  return std::filesystem::absolute(argv0 ? argv0 : "tarnwick", error);
}

}  // namespace tarnwick
