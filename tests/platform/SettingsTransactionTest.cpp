// SettingsTransactionTest.cpp: transactions on every kind of store, and what the SQLite store and
// the write trace do when the disk refuses a write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/SettingsStore.h"
#include "platform/SqliteSettingsStore.h"
#include "platform/WriteTraceStore.h"
#include "tests/platform/FullDiskVfs.h"
#include "tests/platform/TempDir.h"

namespace platform {
namespace {

using testing::TempDir;

// Runs one set of transaction tests on three kinds of store, then tests what only the SQLite store
// and the write trace do. Each entry of kKinds carries a factory, which the Transactions fixture
// calls on its own temporary directory. SettingsTransaction brackets the writes made through the
// store: a commit or a plain end of scope keeps them, a rollback or an exception drops them. The
// later tests kill a child process around a commit and fill the disk through FullDiskVfs, then
// compare the database and the trace with what was acknowledged.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<SettingsStore>(const TempDir&)> make;
};

// googletest finds this by argument-dependent lookup. Without it, a failing test would print the
// parameter as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) {
  *out << kind.name;
}

std::unique_ptr<SettingsStore> sqliteIn(const TempDir& dir) {
  return std::move(openSqliteSettingsStore(dir / "settings.db").store);
}

const StoreKind kKinds[] = {
    {"memory", [](const TempDir&) { return makeMemorySettingsStore(); }},
    {"sqlite", sqliteIn},
    {"traced",
     [](const TempDir& dir) {
       int fd = ::open((dir / "trace").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
       return traceSettingsWrites(sqliteIn(dir), fd);  // the descriptor lives as long as the test
     }},
};

class Transactions : public ::testing::TestWithParam<StoreKind> {
 protected:
  // Declared before store, because members are built in this order and destroyed in reverse: the
  // factory needs the directory, and the store must be gone before it.
  TempDir dir;
  std::unique_ptr<SettingsStore> store = GetParam().make(dir);
};

TEST_P(Transactions, CommitKeepsEveryWriteAndRollbackNone) {
  store->setInt("coins", 100);
  {
    SettingsTransaction t(*store);
    store->setInt("coins", 140);
    store->setBool("solved", true);
    store->setString("state", "2");
    EXPECT_TRUE(t.commit());
    EXPECT_TRUE(t.commit()) << "a second commit answers the first one's result";
  }
  EXPECT_EQ(store->getInt("coins", 0), 140);
  EXPECT_TRUE(store->getBool("solved", false));
  {
    SettingsTransaction t(*store);
    // The three writes cover the three things a rollback has to undo: a changed value, a removed
    // key and a key that did not exist before.
    store->setInt("coins", 10);
    store->remove("solved");
    store->setFloat("new", 2.5f);
    EXPECT_EQ(store->getInt("coins", 0), 10) << "a transaction reads its own writes";
    t.rollback();
  }
  EXPECT_EQ(store->getInt("coins", 0), 140);
  EXPECT_TRUE(store->getBool("solved", false));
  EXPECT_FALSE(store->contains("new"));
}

TEST_P(Transactions, AnExceptionRollsBackAndAPlainEndCommits) {
  store->setInt("coins", 100);
  try {
    SettingsTransaction t(*store);
    store->setInt("coins", 50);
    // Unwinding destroys t without a commit or rollback call, so its destructor must tell this
    // from the plain end of scope below, which commits.
    throw std::runtime_error("the action failed half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(store->getInt("coins", 0), 100);
  {
    SettingsTransaction t(*store);
    store->setInt("coins", 75);
  }
  EXPECT_EQ(store->getInt("coins", 0), 75);
}

TEST_P(Transactions, NestedRollbackUndoesItsOwnWritesOnly) {
  {
    SettingsTransaction outer(*store);
    store->setInt("a", 1);
    {
      SettingsTransaction inner(*store);
      store->setInt("b", 2);
      EXPECT_TRUE(inner.commit());
    }
    {
      SettingsTransaction inner(*store);
      store->setInt("c", 3);
      // This overwrites a value the outer transaction wrote. The inner rollback must bring back 1,
      // neither leaving 99 nor removing the key.
      store->setInt("a", 99);
      inner.rollback();
    }
    store->setInt("d", 4);
  }
  EXPECT_EQ(store->getInt("a", 0), 1);
  EXPECT_EQ(store->getInt("b", 0), 2);
  EXPECT_FALSE(store->contains("c"));
  EXPECT_EQ(store->getInt("d", 0), 4);

  // An outer rollback takes the committed inner one with it.
  {
    SettingsTransaction outer(*store);
    {
      SettingsTransaction inner(*store);
      store->setInt("e", 5);
    }
    outer.rollback();
  }
  EXPECT_FALSE(store->contains("e"));
}

TEST_P(Transactions, AnotherThreadWaitsForTheTransaction) {
  store->setInt("coins", 100);
  std::thread other;
  {
    SettingsTransaction t(*store);
    store->setInt("coins", 140);
    // The read is evaluated before the write, and it has to wait for the commit to see 140 and
    // store 141. A read let through early could see 100 and store 101.
    other = std::thread([&] { store->setInt("coins", store->getInt("coins", 0) + 1); });
    // Gives the other thread time to reach the store. The pause cannot make a correct store fail;
    // it only makes a wrong one easier to catch.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(store->getInt("coins", 0), 140) << "the other thread's write went into ours";
  }
  // Joining inside the scope above would deadlock, as the thread waits for the transaction to end.
  other.join();
  EXPECT_EQ(store->getInt("coins", 0), 141);
}

// The kind's name becomes the test's suffix in place of an index, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, Transactions, ::testing::ValuesIn(kKinds),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SqliteTransaction, KilledBeforeTheCommitLeavesNothingAndAfterItEverything) {
  TempDir dir;
  const auto path = dir / "settings.db";
  // The temporary store is closed at the end of this statement, before the fork, because an SQLite
  // connection must not be carried into a child process.
  sqliteIn(dir)->setInt("coins", 100);
  // The uncommitted run must come first: once the committing child has run, the k keys stay in the
  // file and the check for their absence would fail.
  for (bool commitFirst : {false, true}) {
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = sqliteIn(dir);
      store->beginTransaction();
      for (int i = 0; i < 50; ++i) store->setInt("k" + std::to_string(i), i);
      store->setInt("coins", 150);
      // A failed commit leaves by a normal exit, which the parent's WIFSIGNALED check turns into a
      // test failure. _exit also keeps the child from running the parent's exit handlers.
      if (commitFirst && !store->commitTransaction()) ::_exit(3);
      ::kill(::getpid(), SIGKILL);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = sqliteIn(dir);
    EXPECT_EQ(store->getInt("coins", 0), commitFirst ? 150 : 100);
    for (int i = 0; i < 50; ++i) {
      EXPECT_EQ(store->contains("k" + std::to_string(i)), commitFirst) << i;
    }
  }
}

std::string readTrace(const TempDir& dir) {
  return testing::readFile(dir / "trace");
}

// The disk fills during play and empties again: every refused write is reported and not
// acknowledged, reads give what is stored, and writing resumes by itself.
TEST(SqliteTransaction, AFullDiskRefusesWholeTransactionsAndSavingResumesAfterIt) {
  TempDir dir;
  testing::FullDiskVfs disk;
  int fd = ::open((dir / "trace").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ASSERT_GE(fd, 0);
  installSettings(traceSettingsWrites(sqliteIn(dir), fd));
  SettingsStore& store = settings();
  store.setInt("coins", 140);
  EXPECT_EQ(store.writeProblem(), "");
  EXPECT_EQ(settingsProblemToTell(), "");

  disk.full(true);
  ::testing::internal::CaptureStderr();
  const bool stored = settingsBatch([&] {
    store.setInt("coins", 150);
    store.setBool("solved", true);
  });
  store.setInt("single", 1);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(stored);
  EXPECT_GT(disk.refused(), 0);
  EXPECT_EQ(store.getInt("coins", 0), 140) << "a value not stored is shown";
  EXPECT_FALSE(store.contains("solved"));
  EXPECT_FALSE(store.contains("single"));
  EXPECT_NE(store.writeProblem().find("full"), std::string::npos) << store.writeProblem();
  EXPECT_NE(settingsProblemToTell(), "");
  EXPECT_EQ(settingsProblemToTell(), "") << "the player is told once";
  // The batch and the single write were both refused, yet the log gets one line for the pair.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

  disk.full(false);
  // The same store saves again once there is room, without being reopened.
  EXPECT_TRUE(settingsBatch([&] { store.setInt("coins", 150); }));
  EXPECT_EQ(store.writeProblem(), "");
  EXPECT_EQ(settingsProblemToTell(), "");
  disk.full(true);
  store.setInt("coins", 160);
  EXPECT_EQ(settingsProblemToTell(), "") << "a disk that flaps is told once";
  disk.full(false);
  // The traced store writes to fd, so it is replaced before the descriptor is closed.
  installSettings(nullptr);
  ::close(fd);

  EXPECT_EQ(sqliteIn(dir)->getInt("coins", 0), 150);
  const std::string trace = readTrace(dir);
  // A begin line without its done line marks a write that was not acknowledged: the batch of two,
  // "single" and the final 160. The number after "batch" is how many writes it holds.
  const std::string expected =
      "settings-begin\tint\tcoins\t140\n"
      "settings-done\tint\tcoins\t140\n"
      "settings-begin\tbatch\t2\t\n"
      "settings-write\tint\tcoins\t150\n"
      "settings-write\tbool\tsolved\t1\n"
      "settings-begin\tint\tsingle\t1\n"
      "settings-begin\tbatch\t1\t\n"
      "settings-write\tint\tcoins\t150\n"
      "settings-done\tbatch\t1\t\n"
      "settings-begin\tint\tcoins\t160\n";
  EXPECT_EQ(trace, expected);
}

TEST(WriteTrace, ARolledBackTransactionLeavesNoLine) {
  TempDir dir;
  int fd = ::open((dir / "trace").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  auto store = traceSettingsWrites(makeMemorySettingsStore(), fd);
  {
    SettingsTransaction t(*store);
    store->setInt("coins", 5);
    t.rollback();
  }
  { SettingsTransaction empty(*store); }
  // The tab in the key is traced as a backslash and a t, so it cannot be taken for a field
  // separator. Neither the rolled-back transaction nor the empty one adds a line.
  store->remove("x\ty");
  ::close(fd);
  EXPECT_EQ(readTrace(dir), "settings-begin\tremove\tx\\ty\t\nsettings-done\tremove\tx\\ty\t\n");
}

}  // namespace
}  // namespace platform
