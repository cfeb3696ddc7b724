// HttpClient.h: HTTP POST on a worker thread, answers handed back to the game thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct HttpRequest {
  std::string url;                   // http:// or https:// only; other schemes fail the transfer
  std::string body;                  // sent as is, any bytes
  std::vector<std::string> headers;  // "Name: value" lines, added to libcurl's own
};

struct HttpResponse {
  long status = 0;         // the HTTP status code; 0 when no answer line arrived
  std::vector<char> body;  // the bytes received (partial when the transfer failed midway)
  bool succeeded = false;  // the whole answer arrived and its status is 2xx
  std::string error;       // why `succeeded` is false, for the log; empty when it is true
};

// One worker thread runs every transfer through a libcurl multi handle, so several requests can
// be in flight at once. Each finished request becomes one call of `poster` with a function that
// runs its callback; the app's poster queues it to the game thread (the scene scheduler's
// performFunctionInGameThread), so callbacks run there one at a time in the order the transfers
// finished. A request's callback runs exactly once, unless the client shuts down first: then it
// is dropped without a call.
//
// libcurl is loaded and the worker started by the first post(): a game that never reaches a
// server never maps the library. Without libcurl every request fails, saying why.
//
// TLS peers are verified against the system's certificates (host name included). Redirects are
// not followed. Timeouts and the body bound below make a stuck or hostile server a failed
// transfer rather than a hung or bloated game.
class HttpClient {
 public:
  using Poster = std::function<void(std::function<void()>)>;
  using Callback = std::function<void(const HttpResponse&)>;

  struct Options {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};  // from the start to the last body byte
    size_t maxBodyBytes = 1 << 20;                   // a longer answer fails the transfer
    // A PEM file of certificates to trust instead of the system's, for a server with a private
    // certificate authority; empty means the system's. Verification itself is never off.
    std::string trustedCertificates;
  };

  // `poster` is called from the worker thread (after shutdown, from the thread that posts) and
  // must stay callable until the client is destroyed.
  explicit HttpClient(Poster poster);
  HttpClient(Poster poster, Options options);
  ~HttpClient();  // shutdown()

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a POST of `request` and returns at once. Any thread. After shutdown the callback is
  // still posted, with a failed answer.
  void post(HttpRequest request, Callback done);

  // Aborts the transfers in flight, drops their callbacks, joins the worker and closes the
  // connections it kept open. Idempotent; call it from the thread that owns the client, not
  // from a callback.
  void shutdown();

 private:
  struct Pending {
    HttpRequest request;
    Callback done;
  };

  void run();
  // Loads libcurl and starts the worker, the first time a request comes; false (with
  // `unavailable_` saying why) when libcurl cannot be used. Under `mutex_`.
  bool startLocked();

  Poster poster_;
  Options options_;
  void* multi_ = nullptr;    // CURLM*, kept opaque so that libcurl stays out of this header
  std::string unavailable_;  // why no transfer can start, once that is known
  std::mutex mutex_;
  std::deque<Pending> pending_;
  bool stopping_ = false;
  std::thread worker_;
};

// The process-wide client the game uses, or null when none is installed (then a caller treats
// the request as a failed transfer). The app installs one at start and installs null to shut it
// down before the scheduler goes away.
HttpClient* httpClient();
void installHttpClient(std::unique_ptr<HttpClient> client);

}  // namespace platform
