// InventoryServer.h: a reference inventory server on cpp-httplib, with faults for tests.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace tarnwick::server {

class InventoryStore;

// How the server misbehaves on purpose. Every fault applies to every POST to "/inapp" until
// changed; the store is not touched while a fault is set.
enum class InventoryFault {
  None,
  Status500,    // HTTP 500 with a JSON error body
  NotJson,      // HTTP 200 with a body that is not JSON
  StatusError,  // HTTP 200 with {"status": "error"}
  NoAnswer,     // the request is read and never answered (until the server stops)
  Oversize,     // HTTP 200 with a valid JSON body of kOversizeBytes, past any client's bound
};

inline constexpr size_t kOversizeBytes = 2 << 20;

// "none", "500", "notjson", "error", "hang", "oversize"; null for anything else.
std::optional<InventoryFault> parseInventoryFault(std::string_view name);

// Speaks the game's protocol on POST "/inapp": "getInventory" answers the stored "extra" and
// "coins" of "userID" (empty extra and "0" coins for a user it does not know), "updateInventory"
// stores them; both echo "userID", "deviceID" and "deviceType". The protocol names the user by
// e-mail address alone, with no secret, so anyone who can reach the port can read and overwrite
// any user's inventory: bind it to loopback (the default) unless the network in front of it is
// trusted.
//
// A client must send its request without pauses of a second, and no connection lives past 5 s;
// at most 64 are served at once, and past that the quiet ones are dropped first, so slow or
// idle connections cannot keep it from answering.
//
// Thread rules: bind, start and stop from one owning thread; setFault and the counters from
// any thread. Requests are served on cpp-httplib's worker threads.
class InventoryServer {
 public:
  explicit InventoryServer(InventoryStore& store);
  ~InventoryServer();  // stop()

  InventoryServer(const InventoryServer&) = delete;
  InventoryServer& operator=(const InventoryServer&) = delete;

  // Binds `host`:`port`; port 0 picks a free one. Returns the bound port, or -1.
  int bind(const std::string& host, int port);
  // Serves until stop(); on the calling thread (run) or a thread of its own (start).
  void run();
  void start();
  // Releases unanswered requests, stops serving and joins the thread of start(). Idempotent.
  void stop();

  void setFault(InventoryFault fault);
  int port() const { return port_; }
  // POSTs to "/inapp" received so far, and updates stored so far.
  int requestCount() const { return requests_.load(); }
  int updateCount() const { return updates_.load(); }

 private:
  struct Reply {
    int status;
    std::string body;
  };
  class ConnectionGuard;
  Reply handle(const std::string& body);
  void waitUntilStopped();
  static void widenBacklog(int port);

  InventoryStore& store_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  std::unique_ptr<ConnectionGuard> guard_;  // from run or start until stop
  int port_ = -1;
  std::atomic<InventoryFault> fault_{InventoryFault::None};
  std::atomic<int> requests_{0};
  std::atomic<int> updates_{0};
  std::mutex stopMutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
};

}  // namespace tarnwick::server
