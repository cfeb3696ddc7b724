// DataDir.cpp: the save folder from the command line, the environment and the XDG rules.
#include "platform/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

// Settles where the save files live, creates that folder and claims it for this process. The
// command-line value from dataDirArgument feeds resolveDataDir, and the resulting path goes to
// ensureDataDir and then lockDataDir, in that order because the lock file lies inside the folder.
// The first two only compute a value; the last two touch the file system and report failure
// through a bool and an error text. Claimed folders stay in one process-wide map guarded by a
// mutex.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string dataDirArgument(int argc, const char* const* argv) {
  constexpr std::string_view option = "--data-dir";
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // A "--data-dir" that ends the command line has no value to take, so it is ignored.
    if (arg == option && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg.size() > option.size() && arg.substr(0, option.size()) == option &&
               arg[option.size()] == '=') {
      // For "--data-dir=/tmp/a" the '=' sits at index 10 and the value starts at 11. "--data-dir="
      // gives an empty value, which also clears an earlier one.
      dir = std::string(arg.substr(option.size() + 1));
    }
  }
  return dir;
}

std::filesystem::path resolveDataDir(const std::string& commandLineDir) {
  if (!commandLineDir.empty()) return commandLineDir;
  if (std::string dir = environment("TARNWICK_DATA_DIR"); !dir.empty()) return dir;
  if (std::filesystem::path xdg = environment("XDG_DATA_HOME"); xdg.is_absolute()) {
    return xdg / "tarnwick";
  }
  if (std::string home = environment("HOME"); !home.empty()) {
    return std::filesystem::path(home) / ".local" / "share" / "tarnwick";
  }
  return "tarnwick-data";
}

bool ensureDataDir(const std::filesystem::path& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Created one level at a time so that every folder we make gets 0700, as the XDG rules ask.
  fs::path built;
  for (const fs::path& part : dir) {
    built /= part;
    if (fs::exists(built, ec)) continue;
    // A failed mkdir is no error if the folder is there by now, for instance because another
    // process made it after the check above.
    if (::mkdir(built.c_str(), 0700) != 0 && !fs::is_directory(built, ec)) {
      error = "cannot create " + built.string() + ": " +
              std::error_code(errno, std::generic_category()).message();
      return false;
    }
  }
  if (!fs::is_directory(dir, ec)) {
    error = dir.string() + " is not a folder";
    return false;
  }
  return true;
}

bool lockDataDir(const std::filesystem::path& dir, bool& otherCopy, std::string& error) {
  otherCopy = false;
  static std::mutex mutex;
  static std::map<std::filesystem::path, int> held;  // open for the whole run, on purpose
  std::lock_guard lock(mutex);
  std::error_code ec;
  std::filesystem::path key = std::filesystem::weakly_canonical(dir, ec);
  if (ec) key = dir;
  // flock ties a lock to one open of the file, so a second open in this process would conflict
  // with the first. Repeated claims must be answered here.
  if (held.count(key) != 0) return true;
  const std::filesystem::path file = dir / "tarnwick.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may change errno.
    const int why = errno;
    ::close(fd);
    otherCopy = why == EWOULDBLOCK;
    error = otherCopy ? "another copy of the game is using " + dir.string()
                      : "cannot lock " + file.string() + ": " + std::strerror(why);
    return false;
  }
  held.emplace(key, fd);
  return true;
}

}  // namespace platform
