// main.cpp: the inventory-server command: options, start-up line, clean stop on a signal.
#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "server/InventoryServer.h"
#include "server/InventoryStore.h"

namespace {

// Runs the inventory server from the command line until SIGINT or SIGTERM arrives. main reads the
// options, opens the store, blocks the two signals, binds the port and only then starts serving;
// it then sleeps in sigwait and stops the server when a signal comes. The exit status is 0 after a
// clean stop or a help request, 1 when the store or the port cannot be opened, and 2 for a bad
// command line.
void usage() {
  std::fprintf(
      stderr,
      "usage: inventory-server [--host ADDRESS] [--port N] [--db FILE] [--fault MODE]\n"
      "  --host   address to listen on (default 127.0.0.1)\n"
      "  --port   port to listen on; 0 picks a free one (default 8080)\n"
      "  --db     SQLite file of the inventories, or :memory: (default inventory.sqlite3)\n"
      "  --fault  none, 500, notjson, error, hang or oversize (default none)\n");
}

// `*port` is written only on success. The end pointer rejects "" and "80x"; a number too long for
// a long is clamped by strtol and so fails the range test.
bool parsePort(const char* text, int* port) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
  *port = static_cast<int>(value);
  return true;
}

bool isLoopback(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarnwick::server;
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string db = "inventory.sqlite3";
  InventoryFault fault = InventoryFault::None;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      usage();
      return 0;
    }
    // Help was handled above, so whatever is left needs a value after it; a last word without one
    // ends in the usage text.
    if (i + 1 >= argc) {
      usage();
      return 2;
    }
    const char* value = argv[++i];
    if (option == "--host") {
      host = value;
    } else if (option == "--port") {
      if (!parsePort(value, &port)) {
        std::fprintf(stderr, "inventory-server: bad port '%s'\n", value);
        return 2;
      }
    } else if (option == "--db") {
      db = value;
    } else if (option == "--fault") {
      auto parsed = parseInventoryFault(value);
      if (!parsed) {
        std::fprintf(stderr, "inventory-server: unknown fault '%s'\n", value);
        return 2;
      }
      fault = *parsed;
    } else {
      usage();
      return 2;
    }
  }

  std::string error;
  auto store = InventoryStore::open(db, &error);
  if (!store) {
    std::fprintf(stderr, "inventory-server: cannot open %s: %s\n", db.c_str(), error.c_str());
    return 1;
  }

  // Signals are taken by one thread with sigwait, so stopping never runs in a signal handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the server exists, because new threads inherit the mask: a signal then waits
  // for sigwait instead of killing the process, even if it arrives during start-up.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  InventoryServer server(*store);
  server.setFault(fault);
  int bound = server.bind(host, port);
  if (bound < 0) {
    std::fprintf(stderr, "inventory-server: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  if (!isLoopback(host)) {
    std::fprintf(stderr,
                 "inventory-server: warning: listening on %s; the protocol has no secret, so "
                 "anyone who reaches this port can read and change any user's inventory\n",
                 host.c_str());
  }
  // Prints the port bind returned, not the one asked for: with --port 0 they differ. The flush
  // gets the line out to a pipe or log file before the long wait.
  std::printf("inventory-server listening on %s port %d\n", host.c_str(), bound);
  std::fflush(stdout);

  server.start();
  int received = 0;
  sigwait(&signals, &received);
  server.stop();
  return 0;
}
