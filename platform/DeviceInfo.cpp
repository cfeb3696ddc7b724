// DeviceInfo.cpp: the device language from the locale, and the display facts set by the backend.
#include "platform/DeviceInfo.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

namespace platform {
namespace {

// Turns the locale into the game's language number and keeps the display facts for other code to
// read. The language is worked out from the environment on each call, while the display values are
// shared variables behind one mutex. Getters return copies, and setters drop values that are not
// positive, so the last good value stays.
std::mutex displayMutex;
float displayDpi = 160.0f;
FrameSize displayFrame{720, 1280};
float displayPixelScale = 1.0f;

}  // namespace

int languageFromLocale(std::string_view locale) {
  std::string language;
  // "de_DE.UTF-8" stops at '_' and leaves "de", number 4; "C" becomes "c", matches nothing and
  // gives 0.
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  static constexpr std::pair<std::string_view, int> kNumbers[] = {
      {"en", 0}, {"zh", 1}, {"fr", 2}, {"it", 3},  {"de", 4},  {"es", 5},  {"ru", 6},
      {"ko", 7}, {"ja", 8}, {"hu", 9}, {"pt", 10}, {"ar", 11}, {"pl", 12},
  };
  for (const auto& [code, number] : kNumbers) {
    if (language == code) return number;
  }
  return 0;
}

int deviceLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty variable decides even when its language is unknown: LC_ALL=C gives 0
    // whatever LANG says.
    if (value && *value) return languageFromLocale(value);
  }
  return 0;
}

float dotsPerInch() {
  std::lock_guard lock(displayMutex);
  return displayDpi;
}

void setDotsPerInch(float dpi) {
  std::lock_guard lock(displayMutex);
  if (dpi > 0) displayDpi = dpi;
}

FrameSize frameSize() {
  std::lock_guard lock(displayMutex);
  return displayFrame;
}

void setFrameSize(FrameSize size) {
  std::lock_guard lock(displayMutex);
  if (size.width > 0 && size.height > 0) displayFrame = size;
}

float displayScale() {
  std::lock_guard lock(displayMutex);
  return displayPixelScale;
}

void setDisplayScale(float scale) {
  std::lock_guard lock(displayMutex);
  if (scale > 0) displayPixelScale = scale;
}

}  // namespace platform
