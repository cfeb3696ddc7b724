// uci_stop_test.cpp: a stop, a quit or the end of input at any moment of a search ends it
// with one "bestmove"; run in a loop in-process (so ThreadSanitizer sees both threads) and
// once through the real binary with the command lines a user would pipe in.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <istream>
#include <memory>
#include <mutex>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <thread>

#include "engine/options.h"
#include "engine/uci.h"
#include "uci_process.h"

namespace merlon {
namespace {

// The engine's input: lines pushed by the test, read by the session's loop; a read blocks
// until a line arrives or the input is closed (the end of input).
class LineFeed : public std::streambuf {
 public:
  void push(const std::string& line) {
    std::lock_guard<std::mutex> guard(lock_);
    pending_ += line + "\n";
    ready_.notify_all();
  }
  void close() {
    std::lock_guard<std::mutex> guard(lock_);
    closed_ = true;
    ready_.notify_all();
  }

 protected:
  int_type underflow() override {
    std::unique_lock<std::mutex> lock(lock_);
    ready_.wait(lock, [this] { return !pending_.empty() || closed_; });
    if (pending_.empty()) return traits_type::eof();
    current_.swap(pending_);
    pending_.clear();
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_[0]);
  }

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::string pending_, current_;
  bool closed_ = false;
};

// The engine's output: counts "bestmove" lines and lets the test wait for the next one.
class LineSink : public std::streambuf {
 public:
  // Waits until at least `n` bestmove lines were written; false after `ms`.
  bool waitForBestMoves(int n, int ms) {
    std::unique_lock<std::mutex> lock(lock_);
    return seen_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return bestMoves_ >= n; });
  }
  int bestMoves() {
    std::lock_guard<std::mutex> guard(lock_);
    return bestMoves_;
  }
  bool sawNullMove() {
    std::lock_guard<std::mutex> guard(lock_);
    return nullMove_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    if (c != '\n') {
      line_.push_back(char(c));
      return c;
    }
    if (line_.rfind("bestmove ", 0) == 0) {
      ++bestMoves_;
      if (line_.rfind("bestmove 0000", 0) == 0) nullMove_ = true;
      seen_.notify_all();
    }
    line_.clear();
    return c;
  }

 private:
  std::mutex lock_;
  std::condition_variable seen_;
  std::string line_;
  int bestMoves_ = 0;
  bool nullMove_ = false;
};

// Thousands of rounds in one session; fewer whole sessions under ThreadSanitizer, where each
// costs a new table and thread start-up at a tenth of the speed.
constexpr int Rounds = 3000;
#if defined(__SANITIZE_THREAD__)
constexpr int Sessions = 40;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr int Sessions = 40;
#else
constexpr int Sessions = 150;
#endif
#else
constexpr int Sessions = 150;
#endif

// A UCI session on its own thread. The thread owns the session's streams with the test, so a
// session that never ends (the fault under test) fails the test instead of hanging it.
struct Session {
  LineFeed feed;
  LineSink sink;
  std::istream in{&feed};
  std::ostream out{&sink};
  std::promise<int> exit;
  std::future<int> result = exit.get_future();

  static std::shared_ptr<Session> start() {
    auto s = std::make_shared<Session>();
    std::thread([s] { s->exit.set_value(runUci(s->in, s->out)); }).detach();
    return s;
  }
  bool endsWithin(int seconds) {
    return result.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
  }
};

struct UciStop : ::testing::Test {
  void SetUp() override {
    saved_ = options;
    options.search.hash_table_size = 1 << 20;  // sessions are made by the hundred
    options.book.book_enabled = false;
    options.search.use_tablebases = false;
  }
  void TearDown() override { options = saved_; }
  Options saved_;
};

// One session, thousands of searches, each ended by a stop sent after a random pause (none,
// a few microseconds, or long enough for the search to be under way): every "go" gets exactly
// one "bestmove", and never the null move from a position with legal moves.
TEST_F(UciStop, StopAtAnyMomentAnswersOnce) {
  const auto session = Session::start();
  LineFeed& feed = session->feed;
  LineSink& sink = session->sink;
  const char* const goes[] = {"go infinite",
                              "go",
                              "go depth 40",
                              "go depth -1",
                              "go movetime 100000",
                              "go nodes 50000000",
                              "go depth 1",
                              "go movetime 1",
                              "go wtime 100000 btime 100000"};
  std::mt19937 rng(17);
  for (int round = 0; round < Rounds; ++round) {
    feed.push(round % 2 ? "position startpos" : "position startpos moves e2e4 c7c5 g1f3");
    feed.push(goes[rng() % std::size(goes)]);
    const unsigned pause = rng() % 4;
    if (pause == 1) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 50));
    if (pause == 2) std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 2000));
    feed.push("stop");
    ASSERT_TRUE(sink.waitForBestMoves(round + 1, 20000)) << "no bestmove in round " << round;
  }
  // A stray stop with no search running answers nothing.
  feed.push("stop");
  feed.push("quit");
  ASSERT_TRUE(session->endsWithin(20));
  EXPECT_EQ(session->result.get(), 0);
  EXPECT_EQ(sink.bestMoves(), Rounds);
  EXPECT_FALSE(sink.sawNullMove());
}

// A quit or the end of input at any moment of an unbounded search ends the session, after
// the search's bestmove.
TEST_F(UciStop, QuitOrEndOfInputEndsTheSession) {
  std::mt19937 rng(29);
  for (int round = 0; round < Sessions; ++round) {
    const auto session = Session::start();
    LineFeed& feed = session->feed;
    feed.push("position startpos");
    feed.push(round % 3 == 0 ? "go infinite" : round % 3 == 1 ? "go depth -1" : "go");
    const unsigned pause = rng() % 3;
    if (pause == 1) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 100));
    if (pause == 2) std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 3000));
    if (round % 2)
      feed.push("quit");
    else
      feed.close();
    ASSERT_TRUE(session->endsWithin(20)) << "round " << round;
    EXPECT_EQ(session->result.get(), 0);
    EXPECT_EQ(session->sink.bestMoves(), 1) << "round " << round;
  }
}

// The same through the real binary, as typed or piped by a user.
TEST(UciStopProcess, PipedCommandsAnswerAndExit) {
  if (!std::filesystem::exists(ucitest::enginePath())) GTEST_SKIP() << "merlon binary not built";
  const std::vector<std::vector<std::string>> scripts = {
      {"uci", "position startpos", "go infinite", "stop", "quit"},
      {"position startpos", "go depth -1", "quit"},
      {"position startpos", "go infinite"},
      {"go infinite", "stop"},
  };
  for (const auto& script : scripts) {
    SCOPED_TRACE(script[script.size() - 2] + " / " + script.back());
    ucitest::EngineProcess engine(ucitest::enginePath());
    ASSERT_TRUE(engine.started());
    for (const auto& line : script) engine.send(line);
    engine.closeInput();
    EXPECT_EQ(engine.waitFor("bestmove", 10000).rfind("bestmove ", 0), 0u);
    EXPECT_EQ(engine.exitCode(10000), 0);
  }
}

}  // namespace
}  // namespace merlon
