// InventoryServerTest.cpp: the reference server over real HTTP on loopback, store and faults.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "state/InventoryCodec.h"
#include "tests/inventory/TestServer.h"

namespace tarnwick {
namespace {

using server::InventoryFault;
using testing::TestServer;

// Sends encoded requests to a running inventory server and checks the replies together with the
// server's counters and stored records. Most tests share a fixture that owns one server: a body
// goes out through post, answer insists on status 200 and decodes the reply, and the test then
// looks behind HTTP through server.server() and server.store(). Faults are switched on in the
// server before the request they should affect. The last test instead starts the server program as
// a child process and learns its port from the first line it prints.
std::string getBody(const std::string& user) {
  return encodeInventoryRequest({"getInventory", "", "GOOGLE", user, "", ""});
}

std::string updateBody(const std::string& user, const std::string& coins,
                       const std::string& extra) {
  return encodeInventoryRequest({"updateInventory", "", "GOOGLE", user, coins, extra});
}

// GoogleTest builds a new fixture for each test, so the request and update counts that tests
// compare start from zero.
class InventoryServerTest : public ::testing::Test {
 protected:
  // A new client per call means a new connection per request, which the timing test relies on to
  // include connecting. The 5 s read limit turns a silent server into a failed result instead of a
  // hang.
  httplib::Result post(const std::string& body) {
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(5, 0);
    return client.Post("/inapp", body, "application/json");
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
  // transfer it returns an empty answer, so the result is not dereferenced and the caller's own
  // comparisons fail as well.
  InventoryAnswer answer(const std::string& body) {
    auto result = post(body);
    EXPECT_TRUE(result);
    if (!result) return {};
    EXPECT_EQ(result->status, 200) << result->body;
    return decodeInventoryAnswer(result->body);
  }

  TestServer server;
};

// A user without a record is not an error: the answer is ok, with empty text for extra and "0" for
// coins.
TEST_F(InventoryServerTest, UnknownUserHasEmptyExtraAndNoCoins) {
  auto got = answer(getBody("nobody@example.org"));
  EXPECT_EQ(got.status, "ok");
  EXPECT_EQ(got.extra, "");
  EXPECT_EQ(got.coins, "0");
  EXPECT_EQ(got.userID, "nobody@example.org");
  EXPECT_EQ(got.deviceType, "GOOGLE");
}

// The second update for ann replaces her first one and leaves bob's record alone. The count is 3
// because it counts accepted updates, not users.
TEST_F(InventoryServerTest, StoresPerUserAndAnswersWhatWasStored) {
  EXPECT_EQ(answer(updateBody("ann@example.org", "250", "12ab,13,")).status, "ok");
  EXPECT_EQ(answer(updateBody("bob@example.org", "90", "1,2,")).status, "ok");
  EXPECT_EQ(answer(updateBody("ann@example.org", "240", "12ab,13,14,")).status, "ok");

  auto ann = answer(getBody("ann@example.org"));
  EXPECT_EQ(ann.extra, "12ab,13,14,");
  EXPECT_EQ(ann.coins, "240");
  auto bob = answer(getBody("bob@example.org"));
  EXPECT_EQ(bob.extra, "1,2,");
  EXPECT_EQ(bob.coins, "90");
  EXPECT_EQ(server.server().updateCount(), 3);
}

// Quotes, semicolons and comment dashes must be stored as plain text. Had the user text ended at
// its first quote, the record would turn up under x; had the embedded DELETE run, ann's extra
// would be gone.
TEST_F(InventoryServerTest, UserTextNeverBecomesSql) {
  const std::string hostile = "x' OR '1'='1'; DROP TABLE inventory; --";
  answer(updateBody("ann@example.org", "250", "12ab,"));
  answer(updateBody(hostile, "7", "'); DELETE FROM inventory; --"));
  EXPECT_EQ(answer(getBody(hostile)).extra, "'); DELETE FROM inventory; --");
  EXPECT_EQ(answer(getBody("ann@example.org")).extra, "12ab,");
  EXPECT_EQ(answer(getBody("x")).extra, "");
}

TEST_F(InventoryServerTest, RejectsWhatIsNotARequest) {
  // The later bodies are valid JSON and still refused: a missing or empty userID, a method the
  // server does not know, and a method that is not text.
  const std::string bodies[] = {
      "not json",
      "[]",
      R"({"methodName": "getInventory", "params": {}})",
      R"({"methodName": "getInventory", "userID": ""})",
      R"({"methodName": "dropInventory", "userID": "ann@example.org"})",
      R"({"methodName": 7, "userID": "ann@example.org"})",
  };
  for (const std::string& body : bodies) {
    auto result = post(body);
    ASSERT_TRUE(result) << body;
    EXPECT_EQ(result->status, 400) << body;
    // A refusal still carries a JSON body with a status, so a client can decode it like other
    // answers.
    EXPECT_EQ(decodeInventoryAnswer(result->body).status, "error") << body;
  }
  EXPECT_EQ(server.server().updateCount(), 0);
}

// An update that lacks its coins or extra, or holds them as anything but text (the coins as
// decimal digits), would empty or spoil the record: refused with 400, nothing stored.
TEST_F(InventoryServerTest, AMalformedUpdateIsRefusedAndChangesNothing) {
  // Stores a good record first, so damage by a refused update would show. This is the one update
  // counted at the end.
  answer(updateBody("ann@example.org", "250", "12ab,"));
  // The last three have both members as text, but their coins are not plain digits: a sign,
  // nothing at all, and an exponent, which a reader of leading digits would take for 1.
  const std::string bodies[] = {
      R"({"methodName": "updateInventory", "userID": "ann@example.org"})",
      R"({"methodName": "updateInventory", "params": [], "userID": "ann@example.org"})",
      R"({"methodName": "updateInventory", "params": {"coins": 5, "extra": "1,"}, "userID": "ann@example.org"})",
      R"({"methodName": "updateInventory", "params": {"coins": "5", "extra": 1}, "userID": "ann@example.org"})",
      R"({"methodName": "updateInventory", "params": {"coins": "5"}, "userID": "ann@example.org"})",
      R"({"methodName": "updateInventory", "params": {"extra": "1,"}, "userID": "ann@example.org"})",
      R"({"methodName": "updateInventory", "params": {"coins": "-5", "extra": "1,"}, "userID": "ann@example.org"})",
      R"({"methodName": "updateInventory", "params": {"coins": "", "extra": "1,"}, "userID": "ann@example.org"})",
      R"({"methodName": "updateInventory", "params": {"coins": "1e9", "extra": "1,"}, "userID": "ann@example.org"})",
  };
  for (const std::string& body : bodies) {
    auto result = post(body);
    ASSERT_TRUE(result) << body;
    EXPECT_EQ(result->status, 400) << body;
  }
  EXPECT_EQ(server.server().updateCount(), 1);
  // Reads the store directly, so the check does not depend on how the server words an answer.
  auto record = server.store().find("ann@example.org");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->coins, "250");
  EXPECT_EQ(record->extra, "12ab,");
}

// A raw connection to the server's port; -1 when it cannot be made.
int connectRaw(int port) {
  // Close-on-exec keeps these sockets out of child processes.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The descriptor is closed before -1 overwrites it, since it would otherwise leak; a failed
  // socket call skips the connect and is already negative.
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    fd = -1;
  }
  return fd;
}

// Slow and idle connections: a real request made meanwhile is answered at once.
TEST_F(InventoryServerTest, SlowAndIdleConnectionsDoNotStopTheAnswers) {
  answer(updateBody("ann@example.org", "250", "12ab,"));
  // Times a full exchange including the connect. Checking the coins makes sure that a quick but
  // wrong reply does not pass as a fast answer.
  auto timedAnswer = [&] {
    const auto start = std::chrono::steady_clock::now();
    auto got = answer(getBody("ann@example.org"));
    EXPECT_EQ(got.coins, "250");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };

  // 40 clients each sending the start of a request a byte every 2 s.
  std::vector<int> drips;
  for (int i = 0; i < 40; ++i) drips.push_back(connectRaw(server.port()));
  const std::string start = "POST /inapp HTTP/1.1\r\nHost: x\r\n";
  double slowest = 0;
  // After three rounds each client has sent just "POS", so none of these requests ever becomes
  // complete and the server has to keep waiting on all 40.
  for (std::size_t byte = 0; byte < 3; ++byte) {
    for (int fd : drips) {
      // Without MSG_NOSIGNAL, writing to a connection the server has already closed would raise
      // SIGPIPE and end the test program.
      if (fd >= 0) (void)::send(fd, &start[byte], 1, MSG_NOSIGNAL);
    }
    slowest = std::max(slowest, timedAnswer());
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  for (int fd : drips) {
    if (fd >= 0) ::close(fd);
  }
  EXPECT_LT(slowest, 1.5) << "with 40 dripping clients";

  // 1500 connections that say nothing at all.
  std::vector<int> idle;
  // Connections that fail, for instance at a descriptor limit, are left out; the check below
  // demands more than 1000 so that the timing still means something.
  for (int i = 0; i < 1500; ++i) {
    int fd = connectRaw(server.port());
    if (fd >= 0) idle.push_back(fd);
  }
  EXPECT_GT(idle.size(), 1000u);
  double idleSlowest = 0;
  for (int i = 0; i < 3; ++i) idleSlowest = std::max(idleSlowest, timedAnswer());
  for (int fd : idle) ::close(fd);
  EXPECT_LT(idleSlowest, 1.5) << "with " << idle.size() << " idle connections";
  std::printf("slowest answer: %.3f s beside 40 dripping clients, %.3f s beside %zu idle ones\n",
              slowest, idleSlowest, idle.size());
}

// The fixture's server keeps running while a second store opens the same file, so an update has to
// be readable from the file by the time it has been answered.
TEST_F(InventoryServerTest, KeepsDataAcrossARestartOfTheStore) {
  answer(updateBody("ann@example.org", "250", "12ab,13,"));
  std::string error;
  auto reopened =
      server::InventoryStore::open((server.folder() / "inventory.sqlite3").string(), &error);
  ASSERT_TRUE(reopened) << error;
  auto record = reopened->find("ann@example.org");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->coins, "250");
  EXPECT_EQ(record->extra, "12ab,13,");
  EXPECT_FALSE(reopened->find("bob@example.org"));
}

// Each faulty request is an update with zero coins and an empty extra. If one were applied despite
// the fault, ann's record would be wiped and the final query would show it.
TEST_F(InventoryServerTest, FaultsAnswerAsAskedAndLeaveTheStoreAlone) {
  answer(updateBody("ann@example.org", "250", "12ab,"));
  struct Case {
    InventoryFault fault;
    int status;
    bool json;
    const char* jsonStatus;
  };
  // NotJson keeps status 200, so a client can tell it only from the body. A null jsonStatus means
  // there is no status to compare.
  const Case cases[] = {
      {InventoryFault::Status500, 500, true, "error"},
      {InventoryFault::NotJson, 200, false, nullptr},
      {InventoryFault::StatusError, 200, true, "error"},
      {InventoryFault::Oversize, 200, true, "ok"},
  };
  for (const Case& c : cases) {
    server.server().setFault(c.fault);
    auto result = post(updateBody("ann@example.org", "0", ""));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status);
    auto decoded = decodeInventoryAnswer(result->body);
    EXPECT_EQ(decoded.isObject, c.json);
    if (c.jsonStatus) {
      EXPECT_EQ(decoded.status, c.jsonStatus);
    }
    // The oversized answer is valid JSON with status ok; its length is what sets it apart.
    if (c.fault == InventoryFault::Oversize) {
      EXPECT_GT(result->body.size(), server::kOversizeBytes);
    }
  }
  // The fault stays on until cleared and would otherwise spoil the query below.
  server.server().setFault(InventoryFault::None);
  EXPECT_EQ(answer(getBody("ann@example.org")).extra, "12ab,");
}

TEST_F(InventoryServerTest, HangingAnswerNeverArrives) {
  server.server().setFault(InventoryFault::NoAnswer);
  httplib::Client client("127.0.0.1", server.port());
  // The arguments are seconds and microseconds, so the client gives up after 300 ms.
  client.set_read_timeout(0, 300'000);
  auto result = client.Post("/inapp", getBody("ann@example.org"), "application/json");
  EXPECT_FALSE(result);
  // One counted request shows that the server received it and stayed silent, which rules out a
  // failed connection.
  EXPECT_EQ(server.server().requestCount(), 1);
}

// An unknown name gives an empty result, distinct from the valid value None that "none" gives.
TEST(InventoryFaultNames, ParseTheCommandLineNames) {
  EXPECT_EQ(server::parseInventoryFault("none"), InventoryFault::None);
  EXPECT_EQ(server::parseInventoryFault("500"), InventoryFault::Status500);
  EXPECT_EQ(server::parseInventoryFault("notjson"), InventoryFault::NotJson);
  EXPECT_EQ(server::parseInventoryFault("error"), InventoryFault::StatusError);
  EXPECT_EQ(server::parseInventoryFault("hang"), InventoryFault::NoAnswer);
  EXPECT_EQ(server::parseInventoryFault("oversize"), InventoryFault::Oversize);
  EXPECT_FALSE(server::parseInventoryFault("teapot"));
}

// The installed command: --port 0 prints the port it took, serves there, and stops on SIGTERM.
TEST(InventoryServerCommand, PicksAFreePortAndServesIt) {
  std::string program = INVENTORY_SERVER_PROGRAM;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the write end of the pipe, and the child drops the read
  // end, which belongs to the test.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  // The :memory: database leaves no file behind.
  std::vector<std::string> args = {program, "--port", "0", "--db", ":memory:"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn; the list
  // has to end with a null pointer.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its copy of the write end. Otherwise a child that exits without
  // printing would leave fgets waiting forever, as the pipe would never reach its end.
  close(pipeFds[1]);
  ASSERT_EQ(spawned, 0) << program;

  FILE* out = fdopen(pipeFds[0], "r");
  char line[256] = {};
  bool gotLine = std::fgets(line, sizeof line, out) != nullptr;
  int port = 0;
  // The port stays 0 when the line has another form, and the check below then prints the line.
  if (gotLine) std::sscanf(line, "inventory-server listening on 127.0.0.1 port %d", &port);
  EXPECT_GT(port, 0) << line;
  if (port > 0) {
    httplib::Client client("127.0.0.1", port);
    auto result = client.Post("/inapp", getBody("ann@example.org"), "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(decodeInventoryAnswer(result->body).status, "ok");
  }

  // The pipe stays open until the child has been reaped, so output during shutdown still has a
  // reader. A normal exit with code 0 shows that the program handled SIGTERM; the signal's default
  // action would make WIFEXITED false.
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::fclose(out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace tarnwick
