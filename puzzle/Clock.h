// Clock.h: the one seam through which game code reads the wall clock, and its UTC text forms.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace tarnwick {

// Wall-clock time in whole seconds since the epoch. Every game rule that depends on "now" (the
// calendar, a puzzle's start time, the score date, the seed of Black's variation choice) reads
// it here, so tests can pin the time with setNowForTesting and move it forward at will.
// Any thread: the pinned value is an atomic.
class Clock {
 public:
  static std::time_t now();

  // Pins now() to `seconds` until clearNowForTesting(); setting it again moves the clock.
  static void setNowForTesting(std::time_t seconds);
  static void advanceForTesting(std::time_t seconds);
  static void clearNowForTesting();
};

// "%Y-%m-%d %H:%M:%S": the stored form of calendar origins and puzzle start times.
inline constexpr const char* kTimestampFormat = "%Y-%m-%d %H:%M:%S";
// "%Y-%m-%d": the stored form of the last play day.
inline constexpr const char* kDateFormat = "%Y-%m-%d";

// `seconds` written in UTC with a strftime format.
std::string formatUtc(std::time_t seconds, const char* format);
// `seconds` written in the local time zone (the score date is a local date).
std::string formatLocal(std::time_t seconds, const char* format);
// Reads `text` written with `format` as a UTC calendar time. Empty when the text does not match
// the format completely.
std::optional<std::time_t> parseUtc(const std::string& text, const char* format);

}  // namespace tarnwick
