// TestServer.h: a real inventory server on a free loopback port, with its own SQLite file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "server/InventoryServer.h"
#include "server/InventoryStore.h"

namespace tarnwick::testing {

// Gives a test a running inventory server over a store in a folder of its own. The constructor
// makes the folder, opens the store, then binds and starts the server on that store; the
// destructor takes these down in reverse, so the folder goes last. Clients reach the server
// through baseUrl().
class TestServer {
 public:
  TestServer() {
    static std::atomic<int> serial{0};
    // Process id plus counter, as in 4711-0 and then 4711-1, keeps apart parallel test processes
    // and several servers within one.
    folder_ = std::filesystem::temp_directory_path() /
              ("tarnwick-inventory-" + std::to_string(::getpid()) + "-" +
               std::to_string(serial.fetch_add(1)));
    std::filesystem::create_directories(folder_);
    std::string error;
    store_ = server::InventoryStore::open((folder_ / "inventory.sqlite3").string(), &error);
    EXPECT_TRUE(store_) << error;
    server_ = std::make_unique<server::InventoryServer>(*store_);
    port_ = server_->bind("127.0.0.1", 0);
    EXPECT_GT(port_, 0);
    server_->start();
  }
  ~TestServer() {
    server_->stop();
    server_.reset();
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  server::InventoryServer& server() { return *server_; }
  server::InventoryStore& store() { return *store_; }
  int port() const { return port_; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<server::InventoryStore> store_;
  std::unique_ptr<server::InventoryServer> server_;
  int port_ = -1;
};

}  // namespace tarnwick::testing
