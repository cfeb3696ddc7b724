// HttpClientTest.cpp: the HTTP client against real servers on 127.0.0.1 in this process.
#include "platform/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>

#include "tests/platform/GameQueue.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::GameQueue;

// Drives HttpClient over loopback sockets, with the test thread acting as the game thread.
// Callbacks go through the poster of queue_ and run only while the test is inside runUntil, so
// they may write the test's locals without a lock. The fixture's server handles requests on other
// threads, and mutex_ with changed_ guards the flags and counters that the handlers share with the
// tests. ClosingServer and refusedPort add connection failures that this server does not produce.
// The bound here is the body limit given to each client, and the large answers are sized from it
// or checked against it.
constexpr size_t kBodyBound = 4096;

// A listening socket on 127.0.0.1 that accepts connections, reads the request and closes
// without a single byte of answer.
class ClosingServer {
 public:
  ClosingServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in the zeroed address is 0, which lets the system pick a free one. getsockname
    // writes the chosen port back into addr, so it has to follow bind.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ADD_FAILURE() << "cannot listen";
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;  // the socket was shut down
        // Some of the request is taken before the close, because closing a TCP socket with unread
        // data can send a reset instead of an orderly end.
        char buffer[512];
        (void)::recv(c, buffer, sizeof buffer, 0);
        ::close(c);
      }
    });
  }
  ~ClosingServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // The shutdown above wakes the thread blocked in accept, which then sees a negative result and
    // returns. Joining before that would wait forever.
    thread_.join();
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// A port on 127.0.0.1 on which nothing listens: bound, then released.
int refusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  // The number stays refused only while no other process binds it, so it is fetched shortly before
  // use.
  return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("type=" + req.get_header_value("Content-Type") +
                          ";x=" + req.get_header_value("X-Tarnwick") + ";body=" + req.body,
                      "text/plain");
    });
    server_.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content(R"({"status": "error"})", "application/json");
    });
    // Reports the arrival before blocking, so a test can wait until its request is really inside
    // the handler. The answer is then held until TearDown sets released_ or 10 s pass, longer than
    // the 5 s a transfer gets from options().
    server_.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++slowArrived_;
      changed_.notify_all();
      changed_.wait_for(lock, 10s, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    // 16 times the bound is 65536 bytes, sent with a Content-Length, so the size is announced
    // before the body.
    server_.Post("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(16 * kBodyBound, 'b'), "text/plain");
    });
    // 16 pieces of 1024 bytes make 16384, four times the bound. Chunked encoding announces no
    // total, so the client can notice the excess only by counting what arrives.
    server_.Post("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        std::string piece(1024, 'c');
        for (int i = 0; i < 16; ++i) {
          // A failed write, as after the client has hung up, ends the answer early.
          if (!sink.write(piece.data(), piece.size())) return false;
        }
        sink.done();
        return true;
      });
    });
    // Answers only once two requests are inside the handler at the same time (or after 10 s).
    server_.Post("/gate", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++inside_;
      // The peak is kept apart from inside_ because inside_ falls again when a handler leaves. If
      // the wait tested inside_, the first handler to leave could drop it to 1 and strand the
      // other.
      maxInside_ = std::max(maxInside_, inside_);
      changed_.notify_all();
      changed_.wait_for(lock, 10s, [this] { return maxInside_ >= 2 || released_; });
      --inside_;
      res.set_content("gate " + req.body, "text/plain");
    });
    // Binding comes before the thread starts, so port_ is known by the time a test builds a URL.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    serverThread_ = std::thread([this] { server_.listen_after_bind(); });
  }

  void TearDown() override {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock and announced before stop(), since a handler still waiting in /slow or
      // /gate would otherwise hold up the join for as long as 10 s.
      released_ = true;
    }
    changed_.notify_all();
    server_.stop();
    serverThread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Both time limits are well below the 20 s that runUntil waits by default, so a stuck transfer
  // should come back as a failed answer before the queue gives up.
  HttpClient::Options options() const {
    HttpClient::Options l;
    l.connectTimeout = 2s;
    l.totalTimeout = 5s;
    l.maxBodyBytes = kBodyBound;
    return l;
  }

  // Posts one request and runs the game queue until its answer has been handled.
  HttpResponse roundTrip(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> answer;
    client.post(std::move(request), [&](const HttpResponse& r) { answer = r; });
    EXPECT_TRUE(queue_.runUntil([&] { return answer.has_value(); }));
    // Without an answer the expectation above has already failed, and a default response lets the
    // caller's checks go on without touching an empty optional.
    return answer.value_or(HttpResponse{});
  }

  static std::string text(const HttpResponse& r) {
    return std::string(r.body.begin(), r.body.end());
  }

  GameQueue queue_;
  httplib::Server server_;
  int port_ = 0;
  std::thread serverThread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  int inside_ = 0;
  int maxInside_ = 0;
  int slowArrived_ = 0;
};

TEST_F(HttpClientTest, OkAnswerArrivesOnTheGameThread) {
  HttpClient client(queue_.poster(), options());
  std::optional<HttpResponse> answer;
  std::thread::id ranOn;
  client.post({url("/echo"),
               R"({"methodName": "getInventory"})",
               {"Content-Type: application/json", "X-Tarnwick: a b;c"}},
              [&](const HttpResponse& r) {
                answer = r;
                ranOn = std::this_thread::get_id();
              });
  ASSERT_TRUE(queue_.runUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(answer->succeeded) << answer->error;
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->error, "");
  // The echo puts both headers and the body into one string, so this single comparison also shows
  // that a header value with a space and a semicolon arrives whole.
  EXPECT_EQ(text(*answer), R"(type=application/json;x=a b;c;body={"methodName": "getInventory"})");
}

TEST_F(HttpClientTest, BodyWithAnyBytesIsSentAsIs) {
  HttpClient client(queue_.poster(), options());
  // The explicit length of 5 keeps the leading zero byte. Built from the literal alone, the string
  // would end at that byte.
  std::string body("\0\x01{}\xff", 5);
  body += std::string(3000, 'x');  // large enough that libcurl would otherwise wait for 100
  HttpResponse r = roundTrip(client, {url("/echo"), body, {}});
  ASSERT_TRUE(r.succeeded) << r.error;
  // The 6 skips the marker ";body=" itself, and the first match is the handler's own, because the
  // body comes last.
  EXPECT_EQ(text(r).substr(text(r).find(";body=") + 6), body);
}

TEST_F(HttpClientTest, ServerErrorIsAFailureThatKeepsTheBody) {
  HttpClient client(queue_.poster(), options());
  // An HTTP error counts as a failure, yet status and body are still delivered, so a caller can
  // read the server's explanation.
  HttpResponse r = roundTrip(client, {url("/fail"), "{}", {}});
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(text(r), R"({"status": "error"})");
  EXPECT_NE(r.error.find("500"), std::string::npos) << r.error;
}

TEST_F(HttpClientTest, BrokenTransfersFail) {
  ClosingServer closing;
  const int refused = refusedPort();
  // Only the timeout case gets the short limit: under a loaded machine (or ThreadSanitizer) the
  // other cases may need longer than that to reach the failure they are about.
  HttpClient::Options quick = options();
  quick.totalTimeout = 300ms;
  HttpClient quickClient(queue_.poster(), quick);
  HttpClient client(queue_.poster(), options());

  struct Case {
    const char* name;
    std::string url;
    std::string errorPart;  // lower case, found in the error text
  };
  const Case cases[] = {
      {"closed without answer", "http://127.0.0.1:" + std::to_string(closing.port()) + "/", ""},
      {"refused", "http://127.0.0.1:" + std::to_string(refused) + "/", ""},
      {"timeout", url("/slow"), "timed out"},
      {"body over the bound", url("/big"), "larger than 4096"},
      {"chunked body over the bound", url("/big-chunked"), "larger than 4096"},
      {"file scheme", "file:///etc/hostname", ""},
      {"no host", "http://", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected text also picks the client. /slow holds its answer far longer than 300 ms, so
    // the short limit is sure to run out.
    HttpClient& used = c.errorPart == "timed out" ? quickClient : client;
    HttpResponse r = roundTrip(used, {c.url, "{}", {}});
    EXPECT_FALSE(r.succeeded);
    EXPECT_FALSE(r.error.empty());
    // A transfer cut off for its size may keep part of the body, but not more than the bound.
    EXPECT_LE(r.body.size(), kBodyBound);
    std::string error = r.error;
    // tolower is undefined for negative values other than EOF, hence the step through unsigned
    // char where plain char is signed.
    for (char& ch : error) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << r.error;
  }
}

TEST_F(HttpClientTest, TwoRequestsInFlightAnswerOneAtATime) {
  HttpClient client(queue_.poster(), options());
  std::vector<std::string> answers;
  bool inCallback = false;
  auto handle = [&](const HttpResponse& r) {
    EXPECT_FALSE(inCallback) << "callbacks overlapped";
    inCallback = true;
    EXPECT_TRUE(r.succeeded) << r.error;
    answers.push_back(text(r));
    inCallback = false;
  };
  client.post({url("/gate"), "one", {}}, handle);
  client.post({url("/gate"), "two", {}}, handle);
  ASSERT_TRUE(queue_.runUntil([&] { return answers.size() == 2; }));
  // Either request may finish first, so the answers are sorted before comparing.
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<std::string>{"gate one", "gate two"}));
  // The handlers change maxInside_ on server threads, so reading it takes the same lock. A client
  // that sent one request at a time would leave it at 1.
  std::lock_guard lock(mutex_);
  EXPECT_EQ(maxInside_, 2) << "the second request waited for the first";
}

TEST_F(HttpClientTest, ShutdownDropsTransfersInFlightAndLaterPostsFail) {
  HttpClient client(queue_.poster(), options());
  int slowAnswers = 0;
  client.post({url("/slow"), "{}", {}}, [&](const HttpResponse&) { ++slowAnswers; });
  {
    // Shut down only once the request has reached the server.
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, 10s, [this] { return slowArrived_ > 0; }));
  }
  client.shutdown();
  client.shutdown();  // idempotent
  // The condition never holds, so the queue keeps running for the full 100 ms and a stray answer
  // would have time to show itself.
  queue_.runUntil([] { return false; }, 100ms);
  EXPECT_EQ(slowAnswers, 0);

  std::optional<HttpResponse> late;
  // A post after shutdown still has its callback run through the queue, with a failure, so a
  // caller is not left waiting.
  client.post({url("/echo"), "{}", {}}, [&](const HttpResponse& r) { late = r; });
  ASSERT_TRUE(queue_.runUntil([&] { return late.has_value(); }));
  EXPECT_FALSE(late->succeeded);
  EXPECT_FALSE(late->error.empty());
}

TEST_F(HttpClientTest, ProcessWideClientIsInstalledAndShutDown) {
  EXPECT_EQ(httpClient(), nullptr);
  installHttpClient(std::make_unique<HttpClient>(queue_.poster(), options()));
  ASSERT_NE(httpClient(), nullptr);
  HttpResponse r = roundTrip(*httpClient(), {url("/echo"), "hi", {}});
  EXPECT_TRUE(r.succeeded) << r.error;
  // The installed client's poster holds a pointer to this fixture's queue_, so the client is taken
  // out before the fixture is destroyed.
  installHttpClient(nullptr);
  EXPECT_EQ(httpClient(), nullptr);
}

}  // namespace
}  // namespace platform
