// SqliteSettingsStoreTest.cpp: the SQLite store across restarts, kills, corrupt files and threads.
#include "platform/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "tests/platform/FullDiskVfs.h"
#include "tests/platform/TempDir.h"

namespace platform {
namespace {

using Outcome = OpenedSettings::Outcome;
using testing::readFile;
using testing::TempDir;

// Opens SQLite settings stores on files in a temporary folder and checks what they return after a
// reopen, a kill, damage or a failed write. Persistence tests close the first store, by ending a
// scope or a statement or by resetting the pointer, and open the same path again, so the values
// must come from the file. Tests of bad files capture stderr around the open and judge the
// outcome, the message count and what is left on disk. openOk records a wrong outcome without
// stopping the test and still hands over the store it got.
std::unique_ptr<SettingsStore> openOk(const std::filesystem::path& path) {
  OpenedSettings opened = openSqliteSettingsStore(path);
  EXPECT_EQ(opened.outcome, Outcome::opened) << opened.error;
  return std::move(opened.store);
}

// Counts newline characters, so a last line without one is not counted.
size_t countLines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(SqliteSettingsStore, EveryTypeSurvivesARestart) {
  TempDir dir;
  {
    auto store = openOk(dir / "settings.db");
    store->setBool("Sound", true);
    store->setInt("CoinsAtStart", -250);
    store->setFloat("LargeFont", 1.25f);
    store->setString("UserID", "player@example.org");
    store->setString("Empty", "");
    // The explicit length keeps the zero byte and what follows it; without it the string would end
    // after "a". The 0xff byte is not valid UTF-8, so the value must be kept as plain bytes.
    store->setString("Bytes", std::string("a\0b\xff", 4));
    store->setInt("CoinsAtStart", 90);  // the last write wins
  }
  auto store = openOk(dir / "settings.db");
  EXPECT_TRUE(store->getBool("Sound", false));
  EXPECT_EQ(store->getInt("CoinsAtStart", 100), 90);
  EXPECT_EQ(store->getFloat("LargeFont", 1.0f), 1.25f);
  EXPECT_EQ(store->getString("UserID", "x"), "player@example.org");
  // The default differs from the stored value, so an empty string that was lost would show up as
  // "x".
  EXPECT_EQ(store->getString("Empty", "x"), "");
  EXPECT_TRUE(store->contains("Empty"));
  EXPECT_EQ(store->getString("Bytes", ""), std::string("a\0b\xff", 4));
  EXPECT_EQ(store->getInt("Missing", 7), 7);
  EXPECT_FALSE(store->contains("Missing"));
}

TEST(SqliteSettingsStore, ExtremeNumbersRoundTrip) {
  TempDir dir;
  auto store = openOk(dir / "settings.db");
  for (int v : {std::numeric_limits<int>::min(), -1, 0, std::numeric_limits<int>::max()}) {
    store->setInt("n", v);
    EXPECT_EQ(store->getInt("n", 5), v);
  }
  // The list runs from zero to infinity and includes the smallest normal float; the default 5 is
  // not in it, so a lost value cannot pass.
  for (float v : {0.0f, -0.5f, 3.4e38f, 1.17549435e-38f, INFINITY}) {
    store->setFloat("f", v);
    EXPECT_EQ(store->getFloat("f", 5.0f), v);
  }
  // SQLite turns a NaN bound as a double into NULL, so this value is the easiest to lose. NaN is
  // unequal to itself, which is why the check uses isnan.
  store->setFloat("f", NAN);
  EXPECT_TRUE(std::isnan(store->getFloat("f", 5.0f)));
}

TEST(SqliteSettingsStore, ReadOfAnotherTypeGivesTheDefault) {
  TempDir dir;
  auto store = openOk(dir / "settings.db");
  // All four values amount to 1, so a store that converted between types would return 1 or true
  // below instead of the default.
  store->setInt("int", 1);
  store->setBool("bool", true);
  store->setFloat("float", 1.0f);
  store->setString("string", "1");

  struct Case {
    const char* key;
    bool asBool;  // whether the key holds a bool, and so on
    bool asInt;
    bool asFloat;
    bool asString;
  };
  const Case cases[] = {
      {"int", false, true, false, false},
      {"bool", true, false, false, false},
      {"float", false, false, true, false},
      {"string", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store->getBool(c.key, false), c.asBool);
    EXPECT_EQ(store->getInt(c.key, -9), c.asInt ? 1 : -9);
    EXPECT_EQ(store->getFloat(c.key, -9.0f), c.asFloat ? 1.0f : -9.0f);
    EXPECT_EQ(store->getString(c.key, "default"), c.asString ? "1" : "default");
  }
  // A write of another type replaces the old value and its type.
  store->setString("int", "now text");
  // The key now holds text, so the integer read falls back to -9 rather than to the earlier 1.
  EXPECT_EQ(store->getInt("int", -9), -9);
  EXPECT_EQ(store->getString("int", ""), "now text");
}

TEST(SqliteSettingsStore, KeysAreDataNotSql) {
  TempDir dir;
  auto store = openOk(dir / "settings.db");
  store->setInt("CoinsAtStart", 100);
  // Pasted into a statement, these keys would end a quoted value, match every row or be taken for
  // a bound parameter.
  const std::string hostile[] = {
      "x'); DROP TABLE settings; --",
      "' OR '1'='1",
      "key with \"quotes\" and ; semicolons",
      "?1",
  };
  for (const std::string& key : hostile) store->setString(key, key);
  for (const std::string& key : hostile) EXPECT_EQ(store->getString(key, ""), key);
  // Only this one key may go; the two checks after the next line would fail if its text acted as a
  // condition that matches all rows.
  store->remove("' OR '1'='1");
  EXPECT_FALSE(store->contains("' OR '1'='1"));
  EXPECT_TRUE(store->contains("?1"));
  EXPECT_EQ(store->getInt("CoinsAtStart", 0), 100);
}

TEST(SqliteSettingsStore, RemoveForgetsOnlyThatKey) {
  TempDir dir;
  {
    auto store = openOk(dir / "settings.db");
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->remove("a");
    // Removing an unknown key must do no harm: "b" is still expected after the reopen.
    store->remove("never-stored");
  }
  auto store = openOk(dir / "settings.db");
  EXPECT_FALSE(store->contains("a"));
  EXPECT_EQ(store->getInt("a", -1), -1);
  EXPECT_EQ(store->getInt("b", -1), 2);
}

// The child writes and then kills itself with SIGKILL the moment the setter returns: no
// destructor, no checkpoint, no exit handler runs. The parent must find every write.
TEST(SqliteSettingsStore, KilledProcessKeepsEveryAcknowledgedWrite) {
  TempDir dir;
  const auto path = dir / "settings.db";
  // The temporary store is closed at the end of this statement, before the fork, because an SQLite
  // connection must not be carried into a child process.
  openOk(path)->setInt("before", 1);  // the file exists, as after an earlier run

  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    OpenedSettings opened = openSqliteSettingsStore(path);
    // _exit skips the test framework's and the parent's exit handlers in the child. Code 3 tells
    // the parent that the open failed, code 4 that the kill did not end the process.
    if (opened.outcome != Outcome::opened) ::_exit(3);
    for (int i = 0; i < 20; ++i) opened.store->setInt("k" + std::to_string(i), i * 7);
    opened.store->setString("last", "acknowledged");
    ::kill(::getpid(), SIGKILL);
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Dying by a signal proves that the child got through all its writes; an ordinary exit means it
  // never reached the kill or outlived it.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto store = openOk(path);
  EXPECT_EQ(store->getInt("before", 0), 1);
  // The default -1 is not a multiple of 7, so a lost key cannot look right; k3, for example, must
  // give 21.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(store->getInt("k" + std::to_string(i), -1), i * 7);
  EXPECT_EQ(store->getString("last", ""), "acknowledged");
}

// Each case leaves something unusable at the store's path.
struct Damage {
  const char* name;
  // Receives the store's path and leaves the damaged file there, with no store still open on it.
  std::function<void(const std::filesystem::path&)> make;
};

// GoogleTest finds this function by the argument's type and prints the case name in its messages
// instead of the raw bytes of the object.
void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const Damage kDamages[] = {
    {"garbage", [](const auto& p) { writeBytes(p, std::string(5000, 'G') + "not a database"); }},
    {"header then garbage",
     [](const auto& p) {
       // The length 16 takes in the closing zero byte, which belongs to SQLite's file signature.
       // The file therefore starts like a database and fails only on what follows.
       std::string bytes("SQLite format 3\0", 16);
       bytes += std::string(8192, '\xA5');
       writeBytes(p, bytes);
     }},
    {"damaged pages",
     [](const auto& p) {
       {
         auto store = openOk(p);
         // 400 values of 64 bytes make 25600 bytes of text alone, so the file reaches beyond the
         // stretch overwritten below.
         for (int i = 0; i < 400; ++i)
           store->setString("key" + std::to_string(i), std::string(64, 'v'));
       }
       // A leftover write-ahead log could supply good copies of the pages about to be spoiled.
       // Removing a file that does not exist is no error.
       std::filesystem::remove(p.string() + "-wal");
       std::filesystem::remove(p.string() + "-shm");
       // Opening for both reading and writing keeps the existing content; an output-only stream
       // would empty the file.
       std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
       // Bytes 4096 to 20479 are overwritten, while the start of the file with its valid header
       // stays, so the damage lies behind an intact signature.
       f.seekp(4096);
       f << std::string(4 * 4096, '\x5A');
     }},
};

class SqliteSettingsStoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(SqliteSettingsStoreDamage, FileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  const auto path = dir / "settings.db";
  GetParam().make(path);
  const bool wasFile = std::filesystem::is_regular_file(path);
  // Read before the open, since opening moves the file away from this path.
  const std::string oldBytes = wasFile ? readFile(path) : "";

  ::testing::internal::CaptureStderr();
  OpenedSettings opened = openSqliteSettingsStore(path);
  const std::string errors = ::testing::internal::GetCapturedStderr();

  ASSERT_EQ(opened.outcome, Outcome::recovered) << opened.error;
  EXPECT_FALSE(opened.error.empty());
  EXPECT_EQ(countLines(errors), 1u) << errors;
  EXPECT_NE(errors.find("settings.db"), std::string::npos) << errors;

  // Moved, not deleted: same folder, dated name, same content.
  ASSERT_FALSE(opened.movedTo.empty());
  EXPECT_EQ(opened.movedTo.parent_path(), dir.path());
  const std::string name = opened.movedTo.filename().string();
  // rfind with start position 0 can match only at the very beginning, which makes this a prefix
  // test.
  EXPECT_EQ(name.rfind("settings.db.corrupt-", 0), 0u) << name;
  // Only the length is compared, 20 characters of prefix and 15 of date and time, because the
  // actual time is not known here.
  EXPECT_EQ(name.size(), std::string("settings.db.corrupt-YYYYMMDD-HHMMSS").size()) << name;
  EXPECT_TRUE(wasFile);
  EXPECT_EQ(readFile(opened.movedTo), oldBytes);

  opened.store->setInt("CoinsAtStart", 55);
  // Closes the fresh store, so that 55 has to be read from the new file.
  opened.store.reset();
  auto store = openOk(path);
  EXPECT_EQ(store->getInt("CoinsAtStart", 0), 55);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "damaged pages"
// becomes "damaged_pages".
std::string damageName(const ::testing::TestParamInfo<Damage>& param) {
  std::string name;
  for (char c : std::string(param.param.name))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteSettingsStoreDamage, ::testing::ValuesIn(kDamages),
                         damageName);

// Trouble that is not damage: the file stays where and as it is, its values are still shown
// where they can be read, nothing is set aside, and every write says that it was not saved.
TEST(SqliteSettingsStore, TroubleThatIsNotDamageKeepsTheFile) {
  struct Trouble {
    const char* name;
    bool valuesShown;  // whether the saved coins are still read
    // Sets up the trouble and returns the function that ends it.
    std::function<std::function<void()>(const std::filesystem::path&, testing::FullDiskVfs&)> make;
  };
  const Trouble troubles[] = {
      {"a folder in the way", false,
       [](const auto& p, auto&) {
         std::filesystem::remove(p);
         // The inner folder keeps the outer one from being empty, so a plain remove of the path
         // would fail.
         std::filesystem::create_directories(p / "inner");
         return std::function<void()>([] {});
       }},
      {"locked by another program", false,
       [](const auto& p, auto&) {
         sqlite3* other = nullptr;
         sqlite3_open(p.c_str(), &other);
         // In WAL mode an exclusive transaction alone still lets others read; the exclusive
         // locking mode shuts them out as well. The connection stays open, and with it the lock,
         // until the undo function closes it.
         sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr,
                      nullptr);
         return std::function<void()>([other] { sqlite3_close(other); });
       }},
      {"a full disk", true,
       [](const auto&, auto& disk) {
         disk.full(true);
         return std::function<void()>([&disk] { disk.full(false); });
       }},
  };
  for (const Trouble& trouble : troubles) {
    SCOPED_TRACE(trouble.name);
    TempDir dir;
    const auto path = dir / "settings.db";
    // Saved and closed before the trouble starts, so 140 is what the file holds in every case.
    openOk(path)->setInt("CoinsAtStart", 140);
    testing::FullDiskVfs disk;
    auto undo = trouble.make(path, disk);
    // Taken after the trouble is set up. It stays empty for the folder case, which also skips the
    // file checks at the end.
    const std::string before = std::filesystem::is_regular_file(path) ? readFile(path) : "";

    ::testing::internal::CaptureStderr();
    OpenedSettings opened = openSqliteSettingsStore(path);
    // The write sits inside the capture with the open, so the two together may print only one
    // line.
    opened.store->setInt("CoinsAtStart", 150);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // The lock or the full disk must be gone before the file is read and reopened below.
    undo();

    EXPECT_TRUE(opened.movedTo.empty()) << opened.movedTo;
    EXPECT_NE(opened.outcome, Outcome::recovered);
    EXPECT_NE(opened.store->writeProblem(), "");
    EXPECT_NE(errors.find("settings.db"), std::string::npos) << errors;
    EXPECT_EQ(countLines(errors), 1u) << errors;
    if (trouble.valuesShown) {
      // 140 rather than 150: a write that was not saved must not show up in later reads.
      EXPECT_EQ(opened.store->getInt("CoinsAtStart", 0), 140);
    }
    // Closing comes first, so that anything the store does to its files on closing is covered by
    // the checks below.
    opened.store.reset();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
          << entry.path();
    }
    if (!before.empty()) {
      EXPECT_EQ(readFile(path), before);
      EXPECT_EQ(openOk(path)->getInt("CoinsAtStart", 0), 140);
    }
  }
}

TEST(SqliteSettingsStore, SecondRecoveryInTheSameSecondGetsItsOwnName) {
  TempDir dir;
  const auto path = dir / "settings.db";
  std::vector<std::filesystem::path> moved;
  for (int i = 0; i < 2; ++i) {
    // The second pass overwrites the fresh database left by the first recovery, whose store was
    // closed at the end of that pass. The number tells the two moved files apart.
    writeBytes(path, "garbage number " + std::to_string(i) + std::string(4000, '!'));
    ::testing::internal::CaptureStderr();
    OpenedSettings opened = openSqliteSettingsStore(path);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(opened.outcome, Outcome::recovered);
    moved.push_back(opened.movedTo);
  }
  // Both passes usually fall within one second, where the date and time alone would give the same
  // name and one file could replace the other.
  EXPECT_NE(moved[0], moved[1]);
  // The first 16 characters end exactly at the number.
  EXPECT_EQ(readFile(moved[0]).substr(0, 16), "garbage number 0");
  EXPECT_EQ(readFile(moved[1]).substr(0, 16), "garbage number 1");
}

TEST(SqliteSettingsStore, UnusableFolderFallsBackToMemory) {
  TempDir dir;
  writeBytes(dir / "file", "a file where a folder should be");
  ::testing::internal::CaptureStderr();
  // The parent of this path is a regular file, so neither the folder nor the database can be
  // created.
  OpenedSettings opened = openSqliteSettingsStore(dir / "file" / "settings.db");
  const std::string errors = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(opened.outcome, Outcome::inMemory);
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(countLines(errors), 1u) << errors;
  EXPECT_EQ(readFile(dir / "file"), "a file where a folder should be");
  // Without a file the store must still keep values for as long as it lives.
  opened.store->setInt("x", 3);
  EXPECT_EQ(opened.store->getInt("x", 0), 3);
}

TEST(SqliteSettingsStore, TwoThreadsWritingLoseNothing) {
  TempDir dir;
  const auto path = dir / "settings.db";
  {
    auto store = openOk(path);
    constexpr int kPerThread = 150;
    // Both threads use the same store object. Each writes its own keys, which must all survive,
    // and the one shared key, on which they collide.
    auto writer = [&](const std::string& prefix) {
      for (int i = 0; i < kPerThread; ++i) {
        store->setInt(prefix + std::to_string(i), i);
        store->setString("shared", prefix);
        // The other thread never touches this key, so the value must be readable at once.
        EXPECT_EQ(store->getInt(prefix + std::to_string(i), -1), i);
      }
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    // Both threads must end before the scope closes the store they hold by reference.
    a.join();
    b.join();
  }
  auto store = openOk(path);
  for (const char* prefix : {"a", "b"}) {
    for (int i = 0; i < 150; ++i) {
      ASSERT_EQ(store->getInt(prefix + std::to_string(i), -1), i) << prefix << i;
    }
  }
  std::string shared = store->getString("shared", "");
  // Either thread may write last, so both values are right, but a mixed or empty one is not.
  EXPECT_TRUE(shared == "a" || shared == "b") << shared;
}

}  // namespace
}  // namespace platform
