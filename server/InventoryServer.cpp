// InventoryServer.cpp: request routing, the two methods and the fault modes.
#include "server/InventoryServer.h"

#include <httplib.h>

#include <chrono>

#include "server/InventoryStore.h"
#include "state/InventoryCodec.h"

namespace tarnwick::server {
namespace {

constexpr size_t kMaxRequestBytes = 64 * 1024;
constexpr const char* kJson = "application/json";

// A hung request still ends some time, so that a server nobody stops does not keep threads.
constexpr std::chrono::minutes kNoAnswerLimit{5};

std::string errorBody() { return encodeInventoryAnswer("error", {}, false); }

}  // namespace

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

InventoryServer::~InventoryServer() { stop(); }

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
  return port_;
}

void InventoryServer::run() { http_->listen_after_bind(); }

void InventoryServer::start() {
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
}

void InventoryServer::setFault(InventoryFault fault) { fault_.store(fault); }

void InventoryServer::waitUntilStopped() {
  std::unique_lock lock(stopMutex_);
  stopped_.wait_for(lock, kNoAnswerLimit, [this] { return stopping_; });
}

}  // namespace tarnwick::server
