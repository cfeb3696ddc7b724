// WriteTraceStore.cpp: the settings store wrapper that reports every write as a line.
#include "platform/WriteTraceStore.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// Each call is forwarded to an inner settings store, and tab-separated lines around the writes
// tell what was attempted and what was stored. Setters and remove go through traced(), which
// either sends a begin and a done line around a small transaction of its own or, inside an open
// transaction, queues the line in held_. The outermost commit sends the queue as one batch, and a
// rollback cuts it back to the mark of its level. The mutex stays locked from begin to the
// matching commit or rollback, so these calls must pair up on one thread.
void escapeInto(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
}

// Only key and value are escaped, since phase and type are fixed words from this code. A batch of
// two writes starts as line("settings-begin", "batch", "2", ""), whose empty value still leaves
// its tab before the newline.
std::string line(std::string_view phase, std::string_view type, std::string_view key,
                 std::string_view value) {
  std::string out(phase);
  out += '\t';
  out += type;
  out += '\t';
  escapeInto(out, key);
  out += '\t';
  escapeInto(out, value);
  out += '\n';
  return out;
}

// TARNWICK_TRACE_KILL_AFTER=N: SIGKILL right after the Nth acknowledged write; 0 for never.
long killAfterFromEnvironment() {
  const char* text = std::getenv("TARNWICK_TRACE_KILL_AFTER");
  return text ? std::strtol(text, nullptr, 10) : 0;
}

class WriteTraceStore final : public SettingsStore {
 public:
  WriteTraceStore(std::unique_ptr<SettingsStore> inner, int fd)
      : inner_(std::move(inner)), fd_(fd) {}

  bool getBool(std::string_view key, bool defaultValue) override {
    return inner_->getBool(key, defaultValue);
  }
  int getInt(std::string_view key, int defaultValue) override {
    return inner_->getInt(key, defaultValue);
  }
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
    // Nine significant digits are enough to tell every float from its neighbours, so 0.1f is
    // printed as 0.100000001. The longest results, such as -3.40282347e+38, fit well within 32
    // characters.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    traced("float", key, text, [&] { inner_->setFloat(key, value); });
  }
  void setString(std::string_view key, std::string_view value) override {
    traced("string", key, value, [&] { inner_->setString(key, value); });
  }
  void remove(std::string_view key) override {
    traced("remove", key, "", [&] { inner_->remove(key); });
  }

  void beginTransaction() override {
    mutex_.lock();
    inner_->beginTransaction();
    // The mark is the number of lines held before this level. With two writes held, a nested begin
    // pushes 2, and its rollback cuts held_ back to those two lines.
    marks_.push_back(held_.size());
  }
  bool commitTransaction() override {
    // Needs an open level: the matching begin pushed this mark and took the lock that is released
    // at the end.
    marks_.pop_back();
    const bool outermost = marks_.empty();
    std::string batch;
    // An inner level sends nothing, because an outer rollback can still discard its lines.
    if (outermost && !held_.empty()) {
      batch = line("settings-begin", "batch", std::to_string(held_.size()), "");
      for (const std::string& w : held_) batch += w;
      emit(batch);
    }
    const bool ok = inner_->commitTransaction();
    if (outermost) {
      if (ok && !held_.empty()) {
        emit(line("settings-done", "batch", std::to_string(held_.size()), ""));
        // Runs only after the done line is out, so a kill here never hides an acknowledged batch.
        acknowledged();
      }
      // The lines go whether or not the commit succeeded, so a failed batch does not leak into the
      // next one.
      held_.clear();
    }
    mutex_.unlock();
    return ok;
  }
  void rollbackTransaction() override {
    held_.resize(marks_.back());
    marks_.pop_back();
    inner_->rollbackTransaction();
    mutex_.unlock();
  }
  std::string writeProblem() override { return inner_->writeProblem(); }
  std::string lastWriteFailure() override { return inner_->lastWriteFailure(); }

 private:
  // A write outside a transaction is one of its own, so that its done line can wait for the
  // store's answer.
  template <typename Write>
  void traced(const char* type, std::string_view key, std::string_view value, Write write) {
    std::lock_guard lock(mutex_);
    // Under the lock, a non-empty marks_ means that this same thread has the transaction open.
    if (!marks_.empty()) {
      held_.push_back(line("settings-write", type, key, value));
      write();
      return;
    }
    emit(line("settings-begin", type, key, value));
    // The setters return nothing, so the result of this commit is the only sign that the value was
    // stored.
    inner_->beginTransaction();
    write();
    if (inner_->commitTransaction()) {
      emit(line("settings-done", type, key, value));
      acknowledged();
    }
  }

  // The kill test's stop: the process dies the moment its chosen durable write is stored.
  void acknowledged() {
    // The count is 1 at the first comparison, so a limit of 0, which an unset or non-numeric
    // variable gives, is never met.
    if (++durableWrites_ == killAfter_) ::kill(::getpid(), SIGKILL);
  }

  void emit(const std::string& text) {
    // A short write (a full pipe is not one: it blocks) ends the text early.
    std::size_t sent = 0;
    while (sent < text.size()) {
      // After a partial write the next pass continues at `sent`. An interrupted call is repeated,
      // while another error or a result of 0 drops the rest without a report.
      ssize_t n = ::write(fd_, text.data() + sent, text.size() - sent);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  std::unique_ptr<SettingsStore> inner_;
  int fd_;
  long durableWrites_ = 0;
  long killAfter_ = killAfterFromEnvironment();
  // Recursive because a thread inside a transaction locks it again for each write and each nested
  // begin.
  std::recursive_mutex mutex_;
  std::vector<std::string> held_;   // the open transaction's lines
  std::vector<std::size_t> marks_;  // where each open level's lines start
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
