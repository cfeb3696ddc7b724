// WriteTraceStore.cpp: the settings store wrapper that reports every write as a line.
#include "platform/WriteTraceStore.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace platform {
namespace {

void escapeInto(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
}

class WriteTraceStore final : public SettingsStore {
 public:
  WriteTraceStore(std::unique_ptr<SettingsStore> inner, int fd) : inner_(std::move(inner)), fd_(fd) {}

  bool getBool(std::string_view key, bool defaultValue) override { return inner_->getBool(key, defaultValue); }
  int getInt(std::string_view key, int defaultValue) override { return inner_->getInt(key, defaultValue); }
  float getFloat(std::string_view key, float defaultValue) override {
    return inner_->getFloat(key, defaultValue);
  }
  std::string getString(std::string_view key, std::string_view defaultValue) override {
    return inner_->getString(key, defaultValue);
  }
  bool contains(std::string_view key) override { return inner_->contains(key); }

  void setBool(std::string_view key, bool value) override {
    traced("bool", key, value ? "1" : "0", [&] { inner_->setBool(key, value); });
  }
  void setInt(std::string_view key, int value) override {
    traced("int", key, std::to_string(value), [&] { inner_->setInt(key, value); });
  }
  void setFloat(std::string_view key, float value) override {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    traced("float", key, text, [&] { inner_->setFloat(key, value); });
  }
  void setString(std::string_view key, std::string_view value) override {
    traced("string", key, value, [&] { inner_->setString(key, value); });
  }
  void remove(std::string_view key) override {
    traced("remove", key, "", [&] { inner_->remove(key); });
  }

 private:
  template <typename Write>
  void traced(const char* type, std::string_view key, std::string_view value, Write write) {
    emit("settings-begin", type, key, value);
    write();
    emit("settings-done", type, key, value);
  }

  void emit(const char* phase, const char* type, std::string_view key, std::string_view value) {
    std::string line = phase;
    line += '\t';
    line += type;
    line += '\t';
    escapeInto(line, key);
    line += '\t';
    escapeInto(line, value);
    line += '\n';
    // One write(2) per line; a short write (a full pipe is not one: it blocks) ends the line early.
    std::size_t sent = 0;
    while (sent < line.size()) {
      ssize_t n = ::write(fd_, line.data() + sent, line.size() - sent);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  std::unique_ptr<SettingsStore> inner_;
  int fd_;
};

}  // namespace

std::unique_ptr<SettingsStore> traceSettingsWrites(std::unique_ptr<SettingsStore> inner, int fd) {
  return std::make_unique<WriteTraceStore>(std::move(inner), fd);
}

std::unique_ptr<SettingsStore> traceSettingsWritesIfAsked(std::unique_ptr<SettingsStore> inner) {
  const char* asked = std::getenv("TARNWICK_TRACE_SETTINGS");
  if (asked == nullptr || std::string_view(asked) != "1") return inner;
  return traceSettingsWrites(std::move(inner), STDERR_FILENO);
}

}  // namespace platform
