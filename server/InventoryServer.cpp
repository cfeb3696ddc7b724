// InventoryServer.cpp: request routing, the two methods and the fault modes.
#include "server/InventoryServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <vector>

#include "server/InventoryStore.h"
#include "state/InventoryCodec.h"

namespace tarnwick::server {
namespace {

constexpr size_t kMaxRequestBytes = 64 * 1024;
constexpr const char* kJson = "application/json";

// A hung request still ends some time, so that a server nobody stops does not keep threads.
constexpr std::chrono::minutes kNoAnswerLimit{5};

std::string errorBody() {
  return encodeInventoryAnswer("error", {}, false);
}

// A client that goes quiet this long within a request is dropped; one that drips a byte at a
// time is dropped when its connection reaches kConnectionLifetime, which no real exchange (one
// small request, one small answer) comes near.
constexpr time_t kReadTimeoutSeconds = 1;
constexpr auto kConnectionLifetime = std::chrono::seconds(5);
// Connections served at once; beyond it the quiet ones (nothing to read) are dropped, oldest
// first, so that idle connections cannot take every worker from clients with a request.
constexpr std::size_t kMaxConnections = 64;
constexpr auto kGuardInterval = std::chrono::milliseconds(100);

}  // namespace

// Watches the connections the server has accepted (the process's sockets whose local port is
// the server's) and shuts down those past their lifetime or past the limit; the server's worker
// then sees the connection end and closes it. A connection is known by its descriptor and its
// peer, so a descriptor reused by a new client starts afresh.
class InventoryServer::ConnectionGuard {
 public:
  explicit ConnectionGuard(int port) : port_(port), thread_([this] { watch(); }) {}
  ~ConnectionGuard() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

 private:
  struct Seen {
    std::string peer;
    std::chrono::steady_clock::time_point since;
  };

  void watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kGuardInterval, [this] { return stopping_; })) sweep();
  }

  // The peer of `fd` when it is a connection accepted on our port, else empty.
  std::string peerOf(int fd) const {
    sockaddr_storage local{}, peer{};
    socklen_t localSize = sizeof local, peerSize = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) return {};
    int localPort = 0;
    if (local.ss_family == AF_INET)
      localPort = ntohs(reinterpret_cast<sockaddr_in&>(local).sin_port);
    if (local.ss_family == AF_INET6)
      localPort = ntohs(reinterpret_cast<sockaddr_in6&>(local).sin6_port);
    if (localPort != port_) return {};
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) return {};
    return std::string(reinterpret_cast<const char*>(&peer), peerSize);
  }

  void sweep() {
    const auto now = std::chrono::steady_clock::now();
    std::map<int, Seen> current;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
      int fd = -1;
      try {
        fd = std::stoi(entry.path().filename().string());
      } catch (...) {
        continue;
      }
      std::string peer = peerOf(fd);
      if (peer.empty()) continue;
      auto known = seen_.find(fd);
      current[fd] =
          known != seen_.end() && known->second.peer == peer ? known->second : Seen{peer, now};
    }
    seen_ = std::move(current);

    std::vector<std::pair<std::chrono::steady_clock::time_point, int>> quiet;
    std::size_t open = 0;
    for (const auto& [fd, seen] : seen_) {
      if (now - seen.since > kConnectionLifetime) {
        ::shutdown(fd, SHUT_RDWR);
        continue;
      }
      ++open;
      int pending = 0;
      if (::ioctl(fd, FIONREAD, &pending) == 0 && pending == 0) quiet.emplace_back(seen.since, fd);
    }
    std::sort(quiet.begin(), quiet.end());
    for (std::size_t i = 0; open > kMaxConnections && i < quiet.size(); ++i, --open) {
      ::shutdown(quiet[i].second, SHUT_RDWR);
    }
  }

  const int port_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::map<int, Seen> seen_;
  std::thread thread_;
};

std::optional<InventoryFault> parseInventoryFault(std::string_view name) {
  if (name == "none") return InventoryFault::None;
  if (name == "500") return InventoryFault::Status500;
  if (name == "notjson") return InventoryFault::NotJson;
  if (name == "error") return InventoryFault::StatusError;
  if (name == "hang") return InventoryFault::NoAnswer;
  if (name == "oversize") return InventoryFault::Oversize;
  return std::nullopt;
}

InventoryServer::InventoryServer(InventoryStore& store)
    : store_(store), http_(std::make_unique<httplib::Server>()) {
  http_->set_payload_max_length(kMaxRequestBytes);
  http_->set_read_timeout(kReadTimeoutSeconds, 0);
  http_->set_write_timeout(kReadTimeoutSeconds, 0);
  http_->set_keep_alive_timeout(kReadTimeoutSeconds);
  http_->new_task_queue = [] { return new httplib::ThreadPool(kMaxConnections); };
  http_->Post("/inapp", [this](const httplib::Request& request, httplib::Response& response) {
    requests_.fetch_add(1);
    switch (fault_.load()) {
      case InventoryFault::None:
        break;
      case InventoryFault::Status500:
        response.status = 500;
        response.set_content(errorBody(), kJson);
        return;
      case InventoryFault::NotJson:
        response.set_content("<html><body>Service Unavailable</body></html>", "text/html");
        return;
      case InventoryFault::StatusError:
        response.set_content(errorBody(), kJson);
        return;
      case InventoryFault::NoAnswer:
        waitUntilStopped();
        response.status = 503;
        return;
      case InventoryFault::Oversize: {
        std::string body = R"({"status": "ok", "padding": ")";
        body.append(kOversizeBytes, 'x');
        body += "\"}";
        response.set_content(body, kJson);
        return;
      }
    }
    Reply reply = handle(request.body);
    response.status = reply.status;
    response.set_content(reply.body, kJson);
  });
}

InventoryServer::~InventoryServer() {
  stop();
}

InventoryServer::Reply InventoryServer::handle(const std::string& body) {
  std::optional<InventoryRequest> request = decodeInventoryRequest(body);
  if (!request || request->userID.empty()) return {400, errorBody()};

  InventoryAnswer result;
  result.userID = request->userID;
  result.deviceID = request->deviceID;
  result.deviceType = request->deviceType;
  if (request->methodName == "getInventory") {
    std::optional<InventoryRecord> record = store_.find(request->userID);
    result.extra = record ? record->extra : "";
    result.coins = record ? record->coins : "0";
  } else if (request->methodName == "updateInventory") {
    // An update without its coins and extra would empty the record: refused, nothing stored.
    if (!request->complete) return {400, errorBody()};
    InventoryRecord record{request->deviceID, request->deviceType, request->coins, request->extra};
    if (!store_.save(request->userID, record)) return {500, errorBody()};
    updates_.fetch_add(1);
    result.extra = record.extra;
    result.coins = record.coins;
  } else {
    return {400, errorBody()};
  }
  return {200, encodeInventoryAnswer("ok", result, true)};
}

int InventoryServer::bind(const std::string& host, int port) {
  if (port == 0) {
    port_ = http_->bind_to_any_port(host.c_str());
  } else {
    port_ = http_->bind_to_port(host.c_str(), port) ? port : -1;
  }
  if (port_ > 0) widenBacklog(port_);
  return port_;
}

// cpp-httplib listens with a queue of 5 waiting connections, so a burst of connections (idle
// ones included) makes the kernel drop the handshakes of real clients, which then wait a second
// or more to try again. Listening again on the same socket makes the queue longer.
void InventoryServer::widenBacklog(int port) {
  constexpr int kBacklog = 1024;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (...) {
      continue;
    }
    int listening = 0;
    socklen_t size = sizeof listening;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
    sockaddr_storage local{};
    socklen_t localSize = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
    int localPort = 0;
    if (local.ss_family == AF_INET)
      localPort = ntohs(reinterpret_cast<sockaddr_in&>(local).sin_port);
    if (local.ss_family == AF_INET6)
      localPort = ntohs(reinterpret_cast<sockaddr_in6&>(local).sin6_port);
    if (localPort == port) ::listen(fd, kBacklog);
  }
}

void InventoryServer::run() {
  if (!guard_ && port_ > 0) guard_ = std::make_unique<ConnectionGuard>(port_);
  http_->listen_after_bind();
}

void InventoryServer::start() {
  if (!guard_ && port_ > 0) guard_ = std::make_unique<ConnectionGuard>(port_);
  thread_ = std::thread([this] { run(); });
  // A stop() before the accept loop has begun would be lost and leave join() waiting forever.
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void InventoryServer::stop() {
  {
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
  http_->stop();
  if (thread_.joinable()) thread_.join();
  guard_.reset();
}

void InventoryServer::setFault(InventoryFault fault) {
  fault_.store(fault);
}

void InventoryServer::waitUntilStopped() {
  std::unique_lock lock(stopMutex_);
  stopped_.wait_for(lock, kNoAnswerLimit, [this] { return stopping_; });
}

}  // namespace tarnwick::server
