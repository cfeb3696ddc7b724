// options.cpp: option defaults, the "merlon.rc" reader and option parsing with its warnings.
#include "engine/options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace merlon {

// Holds the process-wide settings and fills them from text. Startup stores the program path, then
// runs up to two option files through a line reader that hands each key and value to one
// dispatcher. The dispatcher picks the field by exact key and leaves conversion to small parsers,
// which write their target only on success, so a refused value keeps the earlier setting. Later
// assignments replace earlier ones, which makes the order of the files matter.
Options options;
std::string programPath;
std::string learnFileName;
// While this is zero the root search skips its tablebase probe; otherwise it probes only positions
// with at most this many men.
int EGTBMenCount = 0;

namespace {

bool parseInt(const std::string& text, int& out) {
  // Empty text needs its own test: strtol would return 0 with `end` on the terminator, which looks
  // like success.
  if (text.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so a stale value would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // The whole text must be consumed, so "12x" fails; the range test matters where long is wider
  // than int.
  if (*end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
  out = int(v);
  return true;
}

// Matching is exact and case-sensitive: "True" or "1" is refused and `out` stays as it was.
bool setBool(bool& out, const std::string& key, const std::string& value, std::ostream& err) {
  if (value == "true") {
    out = true;
  } else if (value == "false") {
    out = false;
  } else {
    err << "warning: invalid value for option " << key << " (expected 'true' or 'false')"
        << std::endl;
    return false;
  }
  return true;
}

bool setInt(int& out, const std::string& key, const std::string& value, std::ostream& err) {
  int v = 0;
  if (!parseInt(value, v)) {
    err << "warning: invalid value for option " << key << std::endl;
    return false;
  }
  out = v;
  return true;
}

}  // namespace

bool Options::setMemoryOption(size_t& out, const std::string& value) {
  if (value.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(value.c_str(), &end, 10);
  // strtoull accepts a minus sign and wraps the result to a huge unsigned number, hence the test
  // on the first character.
  if (end == value.c_str() || errno != 0 || value[0] == '-') return false;
  unsigned long long scale = 1;
  if (*end != '\0') {
    switch (*end) {
      case 'K':
      case 'k':
        scale = 1024ULL;
        break;
      case 'M':
      case 'm':
        scale = 1024ULL * 1024;
        break;
      case 'G':
      case 'g':
        scale = 1024ULL * 1024 * 1024;
        break;
      default:
        return false;
    }
    // Only one suffix letter may follow the digits: "32M" gives 33554432, while "32MB" is refused.
    if (end[1] != '\0') return false;
  }
  // Dividing the maximum by the scale detects overflow before the multiplication could wrap.
  if (v > (~0ULL) / scale) return false;
  out = size_t(v * scale);
  return true;
}

bool Options::set_option(const std::string& key, const std::string& value, std::ostream& err) {
  if (key == "book.selectivity") return setInt(book.selectivity, key, value, err);
  if (key == "book.random") return setInt(book.random, key, value, err);
  if (key == "book.book_enabled") return setBool(book.book_enabled, key, value, err);
  if (key == "search.checks_in_qsearch") return setInt(search.checks_in_qsearch, key, value, err);
  if (key == "search.hash_table_size") return setMemoryOption(search.hash_table_size, value);
  if (key == "search.can_resign") return setBool(search.can_resign, key, value, err);
  if (key == "search.resign_threshold") return setInt(search.resign_threshold, key, value, err);
  if (key == "search.use_tablebases") return setBool(search.use_tablebases, key, value, err);
  if (key == "search.tablebase_type") {
    // The root search probes only when the type equals this exact string.
    if (value != "Gaviota") {
      err << "Invalid tablebase type: " << value << std::endl;
      return false;
    }
    search.tablebase_type = value;
    return true;
  }
  if (key == "search.gtb_cache_size") return setMemoryOption(search.gtb_cache_size, value);
  if (key == "search.gtb_path") {
    search.gtb_path = value;
    return true;
  }
  if (key == "search.gtb_scheme") {
    search.gtb_scheme = value;
    return true;
  }
  if (key == "search.strength") {
    int v = 0;
    if (!parseInt(value, v) || v < 0 || v > 100) {
      err << "warning: invalid value for option " << key << " (expected integer 0..100)"
          << std::endl;
      return false;
    }
    search.strength = v;
    return true;
  }
  if (key == "search.ncpus") {
    int v = 0;
    if (!setInt(v, key, value, err)) return false;
    // Out-of-range counts are clamped to 1..64 rather than refused as strength is: 0 becomes 1 and
    // 100 becomes 64.
    search.ncpus = v < 1 ? 1 : (v > 64 ? 64 : v);
    return true;
  }
  if (key == "learning.position_learning")
    return setBool(learning.position_learning, key, value, err);
  if (key == "learning.position_learning.threshold") {
    int v = 0;
    if (!setInt(v, key, value, err)) return false;
    // Converts hundredths to 64ths, rounding toward zero: 33 becomes 2112 / 100 = 21, the same as
    // the compiled-in default.
    learning.position_learning_threshold = v * 64 / 100;
    return true;
  }
  if (key == "learning.position_learning.minDepth")
    return setInt(learning.position_learning_minDepth, key, value, err);
  if (key == "log.enabled") return setBool(log.enabled, key, value, err);
  if (key == "log.append") return setBool(log.append, key, value, err);
  if (key == "log.pathName") {
    log.pathName = value;
    return true;
  }
  if (key == "store_games") return setBool(store_games, key, value, err);
  if (key == "game_pathname") {
    game_pathname = value;
    return true;
  }
  err << "warning: unrecognized option name: " << key << std::endl;
  return false;
}

bool Options::set_option(const std::string& key, const std::string& value) {
  return set_option(key, value, std::cerr);
}

int Options::init(const std::string& path, std::ostream& err) {
  std::ifstream in(path);
  if (!in) return -1;
  std::string line;
  while (std::getline(in, line)) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i == line.size() || line[i] == '#') continue;
    const size_t eq = line.find('=', i);
    // Blanks before '=' stay in the key, so "log.enabled =true" matches no option.
    const std::string key = line.substr(i, eq == std::string::npos ? std::string::npos : eq - i);
    std::string value;
    // Without '=' the value stays empty; npos + 1 would wrap to 0 and take the line's first word
    // as the value.
    if (eq != std::string::npos) {
      size_t end = eq + 1;
      // The value ends at the first blank, so a path containing a space is cut there; stopping at
      // '\r' also handles CRLF files.
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
             line[end] != '\n')
        ++end;
      value = line.substr(eq + 1, end - eq - 1);
    }
    if (!key.empty()) set_option(key, value, err);
  }
  // Refused options do not change the result; only a failed open gives -1.
  return 0;
}

int Options::init(const std::string& path) {
  return init(path, std::cerr);
}

std::string derivePath(const std::string& base, const std::string& name) {
  const size_t slash = base.rfind('/');
  if (slash == std::string::npos) return name;
  return base.substr(0, slash + 1) + name;
}

std::string derivePath(const std::string& name) {
  return derivePath(programPath, name);
}

void initOptions(const std::string& path) {
  // Must come first, since the one-argument derivePath reads this global.
  programPath = path;
  options.init(derivePath("merlon.rc"));
  // Settings in this second file override the first. The added slash keeps the last directory:
  // "/home/u" alone would yield "/home/merlon.rc".
  if (const char* home = std::getenv("HOME"))
    options.init(derivePath(std::string(home) + "/", "merlon.rc"));
  learnFileName = derivePath("merlon.lrn");
}

}  // namespace merlon
