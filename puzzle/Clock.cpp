// Clock.cpp: the system clock, and UTC formatting and parsing.
#include "puzzle/Clock.h"

#include <iomanip>
#include <sstream>

namespace tarnwick {
namespace {

class SystemClock final : public Clock {
 public:
  std::time_t now() const override { return std::time(nullptr); }
};

// strftime into a short buffer; a text that would not fit comes back empty.
std::string formatParts(const std::tm& parts, const char* format) {
  char text[64];
  std::size_t length = std::strftime(text, sizeof text, format, &parts);
  return std::string(text, length);
}

}  // namespace

const Clock& systemClock() {
  static const SystemClock clock;
  return clock;
}

std::string formatUtc(std::time_t seconds, const char* format) {
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return formatParts(parts, format);
}

std::string formatLocal(std::time_t seconds, const char* format) {
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return formatParts(parts, format);
}

std::optional<std::time_t> parseUtc(const std::string& text, const char* format) {
  std::tm parts{};
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  in >> std::get_time(&parts, format);
  if (in.fail()) return std::nullopt;
  // Anything left over (other than nothing) means the text was not in this form.
  if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return timegm(&parts);
}

}  // namespace tarnwick
