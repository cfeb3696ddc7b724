// InventorySyncTest.cpp: the sync routine on the real settings store and puzzle records: the
// unlocked-puzzles string both ways, the answer handler, and whole first connections against
// the reference server through the platform HTTP client.
#include "state/InventorySync.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/HttpClient.h"
#include "platform/SettingsKeys.h"
#include "puzzle/Puzzle.h"
#include "server/InventoryServer.h"
#include "server/InventoryStore.h"
#include "state/InventoryCodec.h"
#include "state/ResourceManager.h"
#include "tests/inventory/TestServer.h"
#include "tests/platform/GameQueue.h"
#include "tests/puzzle/FreshStore.h"
#include "tests/state/TestCatalogue.h"

namespace tarnwick {
namespace {

using server::InventoryFault;

// Exercises InventorySync from string parsing up to full exchanges over HTTP. Each call to sync()
// makes a new object, so what lasts between calls is the shared state: the stored keys and the
// ResourceManager, which the fixture resets around each test. A first connection checks the
// network and the account, stores the identity and posts a query; the answer handler then either
// restores the server's record or uploads the local one. The fixtures build on each other, the
// last one adding a real HTTP client whose completions wait in a queue until the test runs them.
constexpr const char* kAnn = "ann@example.org";

// A host whose network and account the test sets; it counts the account requests.
class FakeHost : public platform::NullHost {
 public:
  // Tests set this to 0 for no connection.
  int internet = 1;
  std::string account = kAnn;
  int accountRequests = 0;

  int getInternetConnection() override { return internet; }
  // Returns no address at once; the account arrives through the second call. Requests with other
  // codes are not counted.
  std::string getAccountEmail(int code) override {
    if (code == platform::hostcode::chooseAccount) ++accountRequests;
    return "";
  }
  std::string getAccountEmailAfterSetEmailResult() override { return account; }
};

// Builds a finished transfer by hand, so the answer handler can be tested without a network.
platform::HttpResponse okResponse(const std::string& body) {
  platform::HttpResponse response;
  response.status = 200;
  response.body.assign(body.begin(), body.end());
  response.succeeded = true;
  return response;
}

// A fresh installation after its first launch: 200 records, days 1..5 opened, 100 coins.
class SyncFixture : public testing::FreshStore {
 protected:
  // The base class sets up the store before the manager is created and the puzzles are loaded.
  // Clearing the variable keeps an address from the surrounding environment out of tests that do
  // not set one.
  void SetUp() override {
    FreshStore::SetUp();
    ::unsetenv("TARNWICK_INVENTORY_URL");
    manager = ResourceManager::getInstance();
    // Day 150 is given a null slot, so code that walks the puzzles has to cope with a gap.
    manager->loadPuzzlesFrom(testing::fullCatalogue({150}));
    manager->setOpenedFirst5Puzzles();
  }
  // Pending answers are cancelled before the manager they would write to is destroyed, and the
  // store goes last.
  void TearDown() override {
    InventorySync::cancelPending();
    ResourceManager::destroyInstance();
    ::unsetenv("TARNWICK_INVENTORY_URL");
    FreshStore::TearDown();
  }

  InventorySync sync() { return InventorySync(*manager); }
  // Puts in place the identity that a successful account lookup would store, for tests that start
  // after that step.
  void storeIdentity() {
    keys::IsIDsSetted.set(true);
    keys::UserID.set(kAnn);
    keys::DeviceID.set("");
    keys::DeviceType.set("GOOGLE");
  }

  ResourceManager* manager = nullptr;
};

// The unlocked-puzzles string --------------------------------------------------------------------

using UnlockedString = SyncFixture;

TEST_F(UnlockedString, FirstLaunchListsDaysOneToFive) {
  EXPECT_EQ(sync().unlockedPuzzlesStr(), "1,2,3,4,5,");
}

// The letters are a for first star, b for was solved and c for was fully solved. Day 1 gives
// "1ab," and day 2 gives "2bc,". Day 3 is locked but has a first star, so it adds its letter
// without number or comma; days 4 and 5 add nothing. That lone a ends up in front of "200,", which
// makes the tail "a200,".
TEST_F(UnlockedString, WritesLettersInOrderAndLettersOfLockedDaysAlone) {
  manager->getPuzzle(1)->setFirstStar(true);
  manager->getPuzzle(1)->setWasSolved(true);
  manager->getPuzzle(2)->setSolved();  // also was-solved
  manager->getPuzzle(2)->setWasFullySolved(true);
  manager->getPuzzle(3)->setLocked();
  manager->getPuzzle(3)->setFirstStar(true);
  manager->getPuzzle(4)->setLocked();
  manager->getPuzzle(5)->setLocked();
  manager->getPuzzle(200)->setOpened();
  EXPECT_EQ(sync().unlockedPuzzlesStr(), "1ab,2bc,a200,");
}

// The letters set flags and the number opens the day: 13 has no letters and is just opened, and 14
// is not named and stays locked. One day marked as solved is too few for Achieve5PS.
TEST_F(UnlockedString, ReadingOpensDaysAndSetsTheirFlags) {
  sync().unlockedPuzzlesRev("12ab,13,7c,");
  Puzzle* twelve = manager->getPuzzle(12);
  EXPECT_TRUE(twelve->isOpened());
  EXPECT_TRUE(twelve->isFirstStar());
  EXPECT_TRUE(twelve->isWasSolved());
  EXPECT_FALSE(twelve->isWasFullySolved());
  EXPECT_TRUE(manager->getPuzzle(13)->isOpened());
  EXPECT_FALSE(manager->getPuzzle(13)->isWasSolved());
  EXPECT_TRUE(manager->getPuzzle(7)->isWasFullySolved());
  EXPECT_TRUE(manager->getPuzzle(14)->isLocked());
  EXPECT_TRUE(keys::AchieveFLS.get());
  EXPECT_TRUE(keys::AchieveFLFS.get());
  EXPECT_FALSE(keys::Achieve5PS.get());
}

TEST_F(UnlockedString, ReadingIgnoresWhatNamesNoDay) {
  struct Case {
    const char* text;
    std::vector<int> opened;  // days 6.. that end up opened
    int firstStarDay;         // the day holding a first star, or 0
  };
  // A number takes effect when the character after it ends it, so the final 12 in the second case
  // opens nothing, while the x in the last case is enough to open day 12.
  const Case cases[] = {
      {"ab,12,", {12}, 0},                // letters before any day
      {"0a,201a,12", {}, 0},              // days out of range, trailing digits
      {"99999999999999999999a,", {}, 0},  // a digit run past any int
      {"150a,", {}, 0},                   // a day whose slot is null
      {"12,999a,", {12}, 0},              // letters after a bad day do not reach the day before
      {"12x13a", {12, 13}, 13},           // any other character ends a number too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The cases share one manager, so days after 5 are locked again and stars cleared; otherwise a
    // day opened by one case would be counted in the next.
    for (Puzzle* p : manager->getPuzzles()) {
      if (p == nullptr) continue;
      if (p->getDay() > 5) p->setLocked();
      p->setFirstStar(false);
    }
    sync().unlockedPuzzlesRev(c.text);
    std::vector<int> opened;
    int firstStarDay = 0;
    // Starts at 6 because days 1 to 5 are already open from the first launch.
    for (int day = 6; day <= 200; ++day) {
      Puzzle* p = manager->getPuzzle(day);
      if (p && p->isOpened()) opened.push_back(day);
      if (p && p->isFirstStar()) firstStarDay = day;
    }
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(firstStarDay, c.firstStarDay);
  }
}

// A hostile server repeats entries up to the answer limit: only the first 200 day numbers are
// read, in one pass, and the records end as the short string would leave them.
TEST_F(UnlockedString, ReadingStopsAfterTwoHundredEntries) {
  std::string text;
  // Repeats are not merged: each "7," uses up one of the 200 entries.
  for (int i = 0; i < 199; ++i) text += "7,";
  text += "8a,9,";  // the 200th entry is day 8; day 9 is the 201st
  while (text.size() < (1u << 20)) text += "10abc,";
  sync().unlockedPuzzlesRev(text);
  EXPECT_TRUE(manager->getPuzzle(7)->isOpened());
  EXPECT_TRUE(manager->getPuzzle(8)->isOpened());
  EXPECT_TRUE(manager->getPuzzle(8)->isFirstStar());
  EXPECT_TRUE(manager->getPuzzle(9)->isLocked());
  EXPECT_TRUE(manager->getPuzzle(10)->isLocked());
  // The result is indexed by day number, not by position in the text, so days[8] is day 8 although
  // it came as the 200th entry.
  const auto days = parseUnlockedPuzzles(text);
  EXPECT_TRUE(days[8].named && days[8].firstStar && !days[8].wasSolved);
  EXPECT_FALSE(days[9].named || days[10].named);
}

// Day 3 starts out solved and is named as "3ab", which puts it back to opened while the letter b
// records the earlier solution. A hundred solved days pass the 5, 10, 50 and 100 marks in a single
// read; without a c, AchieveFLFS stays off.
TEST_F(UnlockedString, ReadingReopensASolvedDayAndGrantsByCount) {
  manager->getPuzzle(3)->setSolved();
  std::string text;
  for (int day = 1; day <= 100; ++day) {
    if (day != 150) text += std::to_string(day) + "ab,";
  }
  sync().unlockedPuzzlesRev(text);
  EXPECT_TRUE(manager->getPuzzle(3)->isOpened());
  EXPECT_TRUE(keys::Achieve5PS.get());
  EXPECT_TRUE(keys::Achieve10PS.get());
  EXPECT_TRUE(keys::Achieve50PS.get());
  EXPECT_TRUE(keys::Achieve100PS.get());
  EXPECT_TRUE(keys::Achieve100ST.get());  // 100 solved + 100 first stars
  EXPECT_FALSE(keys::Achieve200PS.get());
  EXPECT_FALSE(keys::AchieveFLFS.get());
}

// Carries the string from one installation to a second one and expects the identical string from
// there, so writer and reader must agree on the format.
TEST_F(UnlockedString, RoundTripsThroughAnotherInstallation) {
  manager->getPuzzle(2)->setSolved();
  manager->getPuzzle(2)->setFirstStar(true);
  manager->getPuzzle(40)->setOpened();
  std::string text = sync().unlockedPuzzlesStr();
  EXPECT_EQ(text, "1,2ab,3,4,5,40,");

  // The manager goes before the store is reopened. Removing the first-run mark, the puzzle states
  // and the two flags of day 2 makes the store look like a new installation; day 2 is the one day
  // that was given flags.
  ResourceManager::destroyInstance();
  reopenStore();
  store().remove("firstRun");
  for (int day = 1; day <= 200; ++day) store().remove("StateOfPuzzleNr" + std::to_string(day));
  store().remove("FirstStarOfPuzzleNr2");
  store().remove("WasSolvedOfPuzzleNr2");
  manager = ResourceManager::getInstance();
  manager->loadPuzzlesFrom(testing::fullCatalogue({150}));
  manager->setOpenedFirst5Puzzles();
  sync().unlockedPuzzlesRev(text);
  EXPECT_EQ(sync().unlockedPuzzlesStr(), text);
}

// Coins from the server ------------------------------------------------------------------------

TEST(CoinsFromDB, ReadsTheLeadingNumberClampedToInt) {
  struct Case {
    const char* text;
    int value;
  };
  // Leading spaces and a sign are accepted, and reading stops at the first character that is not a
  // digit, so "12abc" is 12 and text without digits is 0. 2147483648 is one more than an int holds
  // and becomes INT_MAX instead of wrapping to a negative number; INT_MIN itself still fits.
  const Case cases[] = {
      {"250", 250},
      {"", 0},
      {"abc", 0},
      {"  42", 42},
      {"+7", 7},
      {"-15", -15},
      {"12abc", 12},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999999999", INT_MIN},
      {"0", 0},
      {"-", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InventorySync::getIntFromCoinsFromDB(c.text), c.value) << c.text;
  }
}

// Request bodies and the server address --------------------------------------------------------

using Requests = SyncFixture;

// createJSON leaves the body in manager->jsonOutput, where the test reads it. A query sets Delay
// and leaves out the local state; an upload takes its coins and extra from the stored keys and the
// puzzles.
TEST_F(Requests, QueryStoresDelayAndUploadCarriesTheLocalState) {
  keys::CoinsAtStart.set(130);
  sync().createJSON("getInventory", "", "GOOGLE", kAnn);
  EXPECT_EQ(manager->jsonOutput,
            R"({"methodName": "getInventory", "params": {"appID": "quorvanes", "deviceID": "", )"
            R"("deviceType": "GOOGLE"}, "userID": "ann@example.org"})");
  EXPECT_TRUE(keys::Delay.get());

  // Cleared by hand, so the later check shows that an upload does not set it again.
  keys::Delay.set(false);
  sync().createJSON("updateInventory", "", "GOOGLE", kAnn);
  EXPECT_EQ(manager->jsonOutput,
            R"({"methodName": "updateInventory", "params": {"appID": "quorvanes", "deviceID": "", )"
            R"("deviceType": "GOOGLE", "coins": "130", "extra": "1,2,3,4,5,"}, )"
            R"("userID": "ann@example.org"})");
  EXPECT_FALSE(keys::Delay.get());

  sync().createJSON("whatever", "", "GOOGLE", kAnn);
  EXPECT_EQ(manager->jsonOutput, R"({"methodName": "whatever", "userID": "ann@example.org"})");
}

// The path is appended with a single slash whether or not the address ends in one. A variable that
// is set but empty turns sync off, giving an empty address.
TEST_F(Requests, AddressComesFromTheEnvironmentWhenSet) {
  ::setenv("TARNWICK_INVENTORY_URL", "https://inventory.example.org/", 1);
  EXPECT_EQ(InventorySync::serverUrl(), "https://inventory.example.org/inapp");
  ::setenv("TARNWICK_INVENTORY_URL", "http://127.0.0.1:8080", 1);
  EXPECT_EQ(InventorySync::serverUrl(), "http://127.0.0.1:8080/inapp");
  ::setenv("TARNWICK_INVENTORY_URL", "", 1);
  EXPECT_EQ(InventorySync::serverUrl(), "");
  EXPECT_FALSE(InventorySync::isSyncEnabled());
}

// The answer handler, with answers made by hand ------------------------------------------------

using Answers = SyncFixture;

// The failures cover a failed transfer, a body that is not JSON, JSON that is not an object, an
// error status that still brings a result, and an answer that is too long. The result sent with
// the error status must not be applied.
TEST_F(Answers, FailuresSetTheServerErrorAndChangeNothingElse) {
  storeIdentity();
  std::vector<platform::HttpResponse> failures;
  platform::HttpResponse failed;
  failed.status = 500;
  failed.error = "HTTP 500";
  failures.push_back(failed);
  failures.push_back(okResponse("<html></html>"));
  failures.push_back(okResponse("[\"ok\"]"));
  failures.push_back(okResponse(R"({"status": "error", "result": {"extra": "12ab,"}})"));
  // About 2 MiB of digits inside otherwise valid JSON with status ok, so the size is the only
  // reason to refuse it.
  failures.push_back(okResponse(std::string(R"({"status": "ok", "result": {"extra": ")") +
                                std::string(2 << 20, '1') + "a,\"}}"));

  // A null response, meaning no answer at all, is handled as a server error too.
  sync().onSendPostCompleted(nullptr);
  EXPECT_TRUE(manager->serverError);
  for (size_t i = 0; i < failures.size(); ++i) {
    // Reset in each round, since the flag left by the previous failure would satisfy the check by
    // itself.
    manager->serverError = false;
    sync().onSendPostCompleted(&failures[i]);
    EXPECT_TRUE(manager->serverError) << "failure " << i;
  }
  EXPECT_TRUE(keys::FirstConnectionToServer.get());
  EXPECT_EQ(keys::CoinsAtStart.get(), 100);
  EXPECT_EQ(manager->extraFromDB, "");
  EXPECT_TRUE(manager->getPuzzle(12)->isLocked());
}

// A status that is neither ok nor error raises no server error, yet the first connection stays
// pending, so a later answer can still restore.
TEST_F(Answers, AnUnknownStatusChangesNothing) {
  storeIdentity();
  auto answer = okResponse(R"({"status": "maybe", "result": {"extra": "12,"}})");
  sync().onSendPostCompleted(&answer);
  EXPECT_FALSE(manager->serverError);
  EXPECT_EQ(manager->extraFromDB, "");
  EXPECT_TRUE(keys::FirstConnectionToServer.get());
  EXPECT_TRUE(manager->getPuzzle(12)->isLocked());
}

// Missing coins are taken as "0", and a restore replaces the balance rather than adding to it, so
// the starting 100 coins are gone. A filled extra in the first answer is what marks the user as
// known to the server.
TEST_F(Answers, RestoreWithoutCoinsLeavesABalanceOfZero) {
  storeIdentity();
  auto answer =
      okResponse(R"({"status": "ok", "result": {"extra": "9b,", "deviceType": "APPLE"}})");
  sync().onSendPostCompleted(&answer);
  EXPECT_EQ(manager->coinsFromDB, "0");
  EXPECT_EQ(manager->deviceTypeFromDB, "GOOGLE");  // the local value wins
  EXPECT_EQ(keys::CoinsAtStart.get(), 0);
  EXPECT_TRUE(manager->getPuzzle(9)->isOpened());
  EXPECT_TRUE(keys::IsUserInDB.get());
  EXPECT_FALSE(keys::FirstConnectionToServer.get());
  EXPECT_FALSE(manager->serverError);
}

// Coins a server sends are held between 0 and the maximum, so the next reward cannot overflow
// into a negative balance that would be uploaded back.
TEST_F(Answers, RestoredCoinsStayWithinTheirBounds) {
  const struct {
    const char* coins;
    int expected;
  } cases[] = {{"99999999999999999999", keys::kMaxCoins},
               {"2147483647", keys::kMaxCoins},
               {"-2147483639", 0},
               {"-5", 0},
               {"250", 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    // The restore in the previous round ended the first connection. Without this reset the next
    // answer would only refresh the fields and leave the coins as they were.
    keys::FirstConnectionToServer.set(true);
    keys::IsUserInDB.set(false);
    storeIdentity();
    auto answer =
        okResponse(std::string(R"({"status": "ok", "result": {"extra": "9b,", "coins": ")") +
                   c.coins + "\"}}");
    sync().onSendPostCompleted(&answer);
    EXPECT_EQ(keys::CoinsAtStart.get(), c.expected);
    // From the maximum, adding 10 must stay at the maximum; from 0 it gives 10, and from 250 it
    // gives 260.
    keys::CoinsAtStart.add(10);  // the next star
    EXPECT_GE(keys::CoinsAtStart.get(), 10);
    EXPECT_LE(keys::CoinsAtStart.get(), keys::kMaxCoins);
  }
}

// Once the first connection is done, an answer is copied into the manager's fields but not
// applied: 999 coins arrive while the balance stays 100, and day 77 stays locked.
TEST_F(Answers, LaterAnswersOnlyRefreshTheFields) {
  storeIdentity();
  keys::FirstConnectionToServer.set(false);
  auto answer = okResponse(
      R"({"status": "ok", "result": {"extra": "77abc,", "coins": "999", "userID": "x"}})");
  sync().onSendPostCompleted(&answer);
  EXPECT_EQ(manager->extraFromDB, "77abc,");
  EXPECT_EQ(manager->coinsFromDB, "999");
  EXPECT_EQ(manager->userIDFromDB, "x");
  EXPECT_EQ(keys::CoinsAtStart.get(), 100);
  EXPECT_TRUE(manager->getPuzzle(77)->isLocked());
}

// First connection without a server ------------------------------------------------------------

class FirstConnectionOffline : public SyncFixture {
 protected:
  // The address is set after the base setup, which clears the variable. A real server stands
  // behind it, so a count of zero requests shows that nothing was sent, not that sending failed.
  void SetUp() override {
    SyncFixture::SetUp();
    ::setenv("TARNWICK_INVENTORY_URL", server.baseUrl().c_str(), 1);
  }
  testing::TestServer server;
  FakeHost host;
};

// The network is checked before the account, so the player is not asked for an account that could
// not be used.
TEST_F(FirstConnectionOffline, NoInternetSendsNothing) {
  host.internet = 0;
  EXPECT_EQ(sync().runFirstConnection(host), "STRING_IC_FAILD");
  EXPECT_EQ(sync().requestCoinBalance(host), "STRING_IC_FAILD");
  EXPECT_FALSE(keys::IsIDsSetted.get());
  EXPECT_EQ(host.accountRequests, 0);
  EXPECT_EQ(manager->jsonOutput, "");
}

// The text "NULL" is reported to the player as a failed account, while an empty account ends the
// attempt quietly. Neither is stored as an identity.
TEST_F(FirstConnectionOffline, NoAccountSendsNothing) {
  host.account = "NULL";
  EXPECT_EQ(sync().runFirstConnection(host), "STRING_ACCOUNT_FAILD");
  EXPECT_FALSE(keys::IsIDsSetted.get());
  host.account = "";
  EXPECT_EQ(sync().runFirstConnection(host), "");
  EXPECT_FALSE(keys::IsIDsSetted.get());
  EXPECT_EQ(keys::UserID.get(), "");
  EXPECT_EQ(manager->jsonOutput, "");
  EXPECT_EQ(server.server().requestCount(), 0);
}

// The call asks for the account and returns without sending a query, as there is no user to query
// for yet.
TEST_F(FirstConnectionOffline, CoinBalanceWithoutIdentityAsksForTheAccount) {
  EXPECT_EQ(sync().requestCoinBalance(host), "");
  EXPECT_EQ(host.accountRequests, 1);
  EXPECT_FALSE(keys::IsIDsSetted.get());
  EXPECT_EQ(manager->jsonOutput, "");
}

TEST_F(FirstConnectionOffline, SyncOffSendsNothing) {
  ::setenv("TARNWICK_INVENTORY_URL", "", 1);
  // Atomic because the client may call its poster from a thread of its own.
  std::atomic<int> posted{0};
  platform::installHttpClient(
      std::make_unique<platform::HttpClient>([&](std::function<void()>) { posted.fetch_add(1); }));
  EXPECT_EQ(sync().runFirstConnection(host), "");
  EXPECT_TRUE(keys::IsIDsSetted.get());  // the identity is still stored for later
  // The client is removed before the count is read, and before posted, which its callback holds by
  // reference, goes out of scope.
  platform::installHttpClient(nullptr);
  EXPECT_EQ(posted.load(), 0);
  EXPECT_EQ(server.server().requestCount(), 0);
  EXPECT_TRUE(keys::FirstConnectionToServer.get());
}

// Whole exchanges with the reference server ----------------------------------------------------

// The real HTTP client posting to a test "game thread"; answers are counted as they run.
class ServerSync : public SyncFixture {
 protected:
  void SetUp() override {
    SyncFixture::SetUp();
    ::setenv("TARNWICK_INVENTORY_URL", server.baseUrl().c_str(), 1);
    platform::HttpClient::Options limits;
    limits.connectTimeout = std::chrono::milliseconds(2000);
    // Short enough that the fault which sends no answer ends as a failed transfer within the
    // test's wait.
    limits.totalTimeout = std::chrono::milliseconds(1500);
    platform::installHttpClient(std::make_unique<platform::HttpClient>(
        [this](std::function<void()> done) {
          // The client hands over its completion, and the test runs it later from the queue. The
          // count goes up after done() has returned, so a counted answer has been handled
          // completely, including any upload it started.
          queue.post([this, done = std::move(done)] {
            done();
            ++handled;
          });
        },
        limits));
  }
  void TearDown() override {
    // The client's callback uses this fixture and its queue, so the client goes first; the base
    // teardown then cancels what is left and destroys the manager.
    platform::installHttpClient(nullptr);
    SyncFixture::TearDown();
  }

  // The argument is a running total since the start of the test, not a number of further answers.
  bool runUntilHandled(int answers) {
    return queue.runUntil([&] { return handled >= answers; });
  }
  // Saves straight into the store, bypassing HTTP, so updateCount still counts just the uploads
  // made by the code under test. The record takes coins before extra, the reverse of this helper's
  // arguments.
  void serverHolds(const std::string& extra, const std::string& coins) {
    ASSERT_TRUE(server.store().save(kAnn, {"", "GOOGLE", coins, extra}));
  }
  // Compares with the state right after the first launch, so it fits tests that have not changed
  // coins or puzzles.
  void expectUntouchedLocalState() {
    EXPECT_EQ(keys::CoinsAtStart.get(), 100);
    EXPECT_EQ(manager->getPuzzlesOpenedCount(), 5);
    EXPECT_TRUE(manager->getPuzzle(12)->isLocked());
    EXPECT_FALSE(manager->getPuzzle(12)->isFirstStar());
    EXPECT_FALSE(keys::AchieveFLS.get());
  }

  testing::TestServer server;
  FakeHost host;
  platform::testing::GameQueue queue;
  int handled = 0;  // answers run on the test's game thread
};

TEST_F(ServerSync, FreshInstallRestoresTheServersState) {
  serverHolds("12ab,13,", "250");
  EXPECT_EQ(sync().runFirstConnection(host), "");
  // Already set here, before the answer has been handled: sending the query is what sets it.
  EXPECT_TRUE(keys::Delay.get());
  ASSERT_TRUE(runUntilHandled(1));

  EXPECT_EQ(keys::CoinsAtStart.get(), 250);
  Puzzle* twelve = manager->getPuzzle(12);
  EXPECT_TRUE(twelve->isOpened());
  EXPECT_TRUE(twelve->isFirstStar());
  EXPECT_TRUE(twelve->isWasSolved());
  EXPECT_TRUE(manager->getPuzzle(13)->isOpened());
  EXPECT_TRUE(keys::AchieveFLS.get());
  EXPECT_FALSE(keys::FirstConnectionToServer.get());
  EXPECT_TRUE(keys::IsUserInDB.get());
  EXPECT_EQ(keys::UserID.get(), kAnn);
  EXPECT_EQ(keys::DeviceType.get(), "GOOGLE");
  EXPECT_FALSE(manager->serverError);
  // A restore must not send the local state back, which would be an update on the server.
  EXPECT_EQ(server.server().updateCount(), 0);

  // Once done, the first connection sends nothing more.
  EXPECT_EQ(sync().runFirstConnection(host), "");
  EXPECT_EQ(server.server().requestCount(), 1);
}

// An empty extra tells the handler that the server holds nothing for this user, so it uploads
// instead of restoring. That ends the first connection too, but IsUserInDB stays false and the
// local coins and puzzles are left as they are.
TEST_F(ServerSync, EmptyExtraUploadsTheLocalState) {
  keys::CoinsAtStart.set(120);
  EXPECT_EQ(sync().runFirstConnection(host), "");
  ASSERT_TRUE(runUntilHandled(2));  // the query's answer, then the upload's

  auto held = server.store().find(kAnn);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->extra, "1,2,3,4,5,");
  EXPECT_EQ(held->coins, "120");
  EXPECT_EQ(held->deviceType, "GOOGLE");
  EXPECT_EQ(server.server().updateCount(), 1);
  EXPECT_FALSE(keys::FirstConnectionToServer.get());
  EXPECT_FALSE(keys::IsUserInDB.get());
  EXPECT_EQ(keys::CoinsAtStart.get(), 120);
  EXPECT_EQ(manager->getPuzzlesOpenedCount(), 5);
}

// An upload needs both a stored identity and a finished first connection. Before that, it could
// overwrite a record that has not been restored yet.
TEST_F(ServerSync, LaterChangesAreUploaded) {
  // Without an identity, or before the first exchange, a change uploads nothing.
  sync().updateStateOnServerIfConnected();
  storeIdentity();
  sync().updateStateOnServerIfConnected();
  EXPECT_EQ(manager->jsonOutput, "");

  // Stands in for a finished first exchange.
  keys::FirstConnectionToServer.set(false);
  manager->getPuzzle(9)->setOpened();
  keys::CoinsAtStart.set(90);
  sync().updateStateOnServerIfConnected();
  ASSERT_TRUE(runUntilHandled(1));
  // A single request in total also shows that the two earlier calls sent nothing.
  EXPECT_EQ(server.server().requestCount(), 1);
  auto held = server.store().find(kAnn);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->extra, "1,2,3,4,5,9,");
  EXPECT_EQ(held->coins, "90");
  // The upload's answer refreshes the field with what the server now holds.
  EXPECT_EQ(manager->extraFromDB, "1,2,3,4,5,9,");
}

TEST_F(ServerSync, FaultsLeaveTheLocalStateAndTheFirstConnectionPending) {
  serverHolds("12ab,13,", "250");
  const InventoryFault faults[] = {InventoryFault::Status500, InventoryFault::NotJson,
                                   InventoryFault::StatusError, InventoryFault::NoAnswer,
                                   InventoryFault::Oversize};
  int answers = 0;
  for (InventoryFault fault : faults) {
    SCOPED_TRACE(static_cast<int>(fault));
    server.server().setFault(fault);
    // Cleared in each round so that the check below sees the error of this fault and not of the
    // one before.
    manager->serverError = false;
    sync().runFirstConnection(host);
    ASSERT_TRUE(runUntilHandled(++answers));
    EXPECT_TRUE(manager->serverError);
    EXPECT_TRUE(keys::FirstConnectionToServer.get());
    expectUntouchedLocalState();
  }
  // No failure may lead to an upload, as that would replace the server's good record with the
  // state of a new installation.
  EXPECT_EQ(server.server().updateCount(), 0);
  EXPECT_EQ(server.store().find(kAnn)->extra, "12ab,13,");

  // The next attempt reports the failure, retries, and this time restores.
  server.server().setFault(InventoryFault::None);
  // The error flag left by the last fault produces the message, yet the same call also sends a new
  // query, whose answer is the sixth.
  EXPECT_EQ(sync().runFirstConnection(host), "STRING_SERVER_FAILD");
  ASSERT_TRUE(runUntilHandled(++answers));
  EXPECT_EQ(keys::CoinsAtStart.get(), 250);
  EXPECT_FALSE(keys::FirstConnectionToServer.get());
}

// Nothing is expected to listen on port 1, so connecting fails. The failure comes back through the
// same queue as an answer and is counted like one.
TEST_F(ServerSync, UnreachableServerIsAFailedTransfer) {
  ::setenv("TARNWICK_INVENTORY_URL", "http://127.0.0.1:1", 1);
  sync().runFirstConnection(host);
  ASSERT_TRUE(runUntilHandled(1));
  EXPECT_TRUE(manager->serverError);
  EXPECT_TRUE(keys::FirstConnectionToServer.get());
  expectUntouchedLocalState();
}

TEST_F(ServerSync, TwoQueriesInFlightUploadOnce) {
  keys::CoinsAtStart.set(110);
  sync().runFirstConnection(host);
  sync().runFirstConnection(host);
  // Two answers to the queries; the first one handled uploads, the second finds the first
  // connection done and only refreshes the fields; then the upload's answer.
  ASSERT_TRUE(runUntilHandled(3));
  // Waits another 300 ms for a fourth answer that must not come, which would catch a second upload
  // started late.
  EXPECT_FALSE(queue.runUntil([&] { return handled > 3; }, std::chrono::milliseconds(300)));
  EXPECT_EQ(server.server().requestCount(), 3);
  EXPECT_EQ(server.server().updateCount(), 1);
  EXPECT_EQ(server.store().find(kAnn)->coins, "110");
  EXPECT_EQ(server.store().find(kAnn)->extra, "1,2,3,4,5,");
  EXPECT_FALSE(keys::FirstConnectionToServer.get());
  EXPECT_EQ(keys::CoinsAtStart.get(), 110);
}

TEST_F(ServerSync, TwoQueriesInFlightRestoreOnce) {
  serverHolds("12ab,13,", "250");
  sync().runFirstConnection(host);
  sync().runFirstConnection(host);
  ASSERT_TRUE(runUntilHandled(1));
  EXPECT_EQ(keys::CoinsAtStart.get(), 250);
  // The player spends coins before the second answer is handled; that answer finds the first
  // connection done and must not put the old balance back.
  keys::CoinsAtStart.set(240);
  // Waits for the second answer, as the total includes the first.
  ASSERT_TRUE(runUntilHandled(2));
  EXPECT_EQ(keys::CoinsAtStart.get(), 240);
  EXPECT_EQ(server.server().updateCount(), 0);
  EXPECT_FALSE(keys::FirstConnectionToServer.get());
  EXPECT_TRUE(manager->getPuzzle(13)->isOpened());
}

// Cancelling does not stop the transfer: its completion still reaches the queue and is counted,
// but it must leave the stored state alone. The first connection stays pending, so it can be tried
// again.
TEST_F(ServerSync, AnswersAfterCancelAreDropped) {
  serverHolds("12ab,13,", "250");
  sync().runFirstConnection(host);
  InventorySync::cancelPending();
  ASSERT_TRUE(runUntilHandled(1));
  expectUntouchedLocalState();
  EXPECT_TRUE(keys::FirstConnectionToServer.get());
}

}  // namespace
}  // namespace tarnwick
