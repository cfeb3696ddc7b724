// Clock.h: the wall clock game rules read, handed to them by their owner, and its UTC text forms.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace tarnwick {

// Wall-clock time in whole seconds since the epoch. Every game rule that depends on "now" (the
// calendar, a puzzle's start time, the score date, the seed of Black's variation choice) reads
// the clock its owner passed in, so a test hands over a ManualClock and moves it at will.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::time_t now() const = 0;
};

// The system's wall clock; any thread.
const Clock& systemClock();

// A clock that stands still until it is set or moved; reads and moves from any thread.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::time_t start) : seconds(static_cast<std::int64_t>(start)) {}
  std::time_t now() const override { return static_cast<std::time_t>(seconds.load()); }
  void set(std::time_t value) { seconds.store(static_cast<std::int64_t>(value)); }
  void advance(std::time_t by) { seconds.fetch_add(static_cast<std::int64_t>(by)); }

 private:
  std::atomic<std::int64_t> seconds;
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
