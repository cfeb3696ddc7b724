// HostConfig.cpp: host.conf parsing and the environment overrides.
#include "platform/HostConfig.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace platform {
namespace {

// Builds a HostConfig from key=value text and environment variables, both matched against one
// table of keys. loadHostConfig parses the file onto the defaults and applies the environment
// afterwards; that order lets a variable beat the file. A bad entry adds a warning and leaves the
// setting as it was, and the warnings are logged together at the end.
constexpr std::string_view kBlanks = " \t\r";

// The result is a view into `s`, so it must not outlive that text. Counting '\r' as blank takes
// the end off CRLF lines: "up\r" has first 0 and last 1, giving "up".
std::string_view trim(std::string_view s) {
  size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

struct Field {
  std::string_view key;
  std::string HostConfig::*text;  // null for "network", which is parsed
};

// A new row works for the file and the environment alike. A null member sends the value to the
// network parsing in assign, so only the network row may have one.
constexpr Field kFields[] = {
    {"account", &HostConfig::account},
    {"network", nullptr},
    {"url.moregames", &HostConfig::moreGamesUrl},
    {"url.site", &HostConfig::siteUrl},
    {"url.social", &HostConfig::socialUrl},
    {"url.studio", &HostConfig::studioUrl},
    {"url.rate", &HostConfig::rateUrl},
    {"mail.feedback", &HostConfig::feedbackMail},
};

std::string environmentName(std::string_view key) {
  std::string name = "TARNWICK_";
  for (char c : key) {
    name.push_back(c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return name;
}

// Stores `value` under `field`; false (config unchanged) for a network value it does not know.
bool assign(HostConfig& config, const Field& field, std::string_view value) {
  if (field.text) {
    config.*field.text = std::string(value);
    return true;
  }
  // The match is exact: "Up" and an empty value are refused, while the text fields above take
  // anything.
  if (value == "auto")
    config.network = HostConfig::Network::automatic;
  else if (value == "up")
    config.network = HostConfig::Network::up;
  else if (value == "down")
    config.network = HostConfig::Network::down;
  else
    return false;
  return true;
}

const Field* findField(std::string_view key) {
  for (const Field& f : kFields) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

}  // namespace

HostConfig parseHostConfig(std::string_view text, std::vector<std::string>& warnings) {
  HostConfig config;
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    // Without the npos case the last line would repeat forever: npos + 1 wraps to 0, and substr(0)
    // is the same text again.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before the skip below, so blank and comment lines keep their numbers.
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "host.conf line " + std::to_string(lineNumber) + ": ";
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      warnings.push_back(where + "no '=' in \"" + std::string(line) + "\"");
      continue;
    }
    std::string_view key = trim(line.substr(0, equals));
    std::string_view value = trim(line.substr(equals + 1));
    const Field* field = findField(key);
    if (!field) {
      warnings.push_back(where + "unknown key \"" + std::string(key) + "\"");
    } else if (!assign(config, *field, value)) {
      warnings.push_back(where + "network must be auto, up or down, not \"" + std::string(value) +
                         "\"");
    }
  }
  return config;
}

void applyHostEnvironment(HostConfig& config, std::vector<std::string>& warnings) {
  for (const Field& field : kFields) {
    std::string name = environmentName(field.key);
    const char* value = std::getenv(name.c_str());
    if (!value) continue;
    if (!assign(config, field, trim(value))) {
      warnings.push_back(name + " must be auto, up or down, not \"" + value + "\"");
    }
  }
}

HostConfig loadHostConfig(const std::filesystem::path& file) {
  std::string text;
  if (std::ifstream in{file}) {
    std::ostringstream all;
    // An empty file sets the fail bit on `all`, but str() still gives an empty string.
    all << in.rdbuf();
    text = all.str();
  }
  std::vector<std::string> warnings;
  HostConfig config = parseHostConfig(text, warnings);
  applyHostEnvironment(config, warnings);
  for (const std::string& w : warnings) logLine("host: " + w);
  return config;
}

}  // namespace platform
