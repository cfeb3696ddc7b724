// SettingsKeysTest.cpp: stored values out of their range (a hostile or damaged save) read as
// the default and are stored back clean; coins stay between 0 and the maximum whatever is added.
#include "platform/SettingsKeys.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

namespace tarnwick::keys {
namespace {

// Puts raw values into the settings store under a key's name, reads them through the typed key
// object, and then looks at the store again to see what was left there. The key objects and the
// tests meet in the process-wide platform::settings(), so the fixture calls
// installSettings(nullptr) around each test to keep one test's store from reaching the next.
class Keys : public ::testing::Test {
 protected:
  void SetUp() override { platform::installSettings(nullptr); }
  void TearDown() override { platform::installSettings(nullptr); }
  platform::SettingsStore& store() { return platform::settings(); }
};

TEST_F(Keys, OutOfRangeValuesReadAsTheDefaultAndAreRewritten) {
  struct Case {
    const char* what;
    std::function<void(platform::SettingsStore&)> store;
    std::function<std::string()> read;    // the value as the game reads it
    std::function<std::string()> stored;  // what the file holds afterwards
    std::string expected;
  };
  auto font = [] { return std::to_string(LargeFont.get()); };
  // The fallback of -1 differs from every expected value, so an entry missing from the store
  // cannot pass for a repaired one.
  auto fontStored = [] { return std::to_string(platform::settings().getFloat("LargeFont", -1)); };
  auto starts = [] { return std::to_string(GameStartCount.get()); };
  auto startsStored = [] {
    return std::to_string(platform::settings().getInt("GameStartCount", -1));
  };
  auto style = [] { return PiecesStyle.get(); };
  auto styleStored = [] { return platform::settings().getString("PiecesStyle", "?"); };
  // Bad values are replaced by the default, not moved to the nearest limit: 30 becomes 1.000000,
  // while 1.5 is kept. NaN has its own row because it compares false with both limits, so a test
  // for "below low or above high" would let it through.
  const Case cases[] = {
      {"LargeFont 1000", [](auto& s) { s.setFloat("LargeFont", 1000.0f); }, font, fontStored,
       "1.000000"},
      {"LargeFont 30", [](auto& s) { s.setFloat("LargeFont", 30.0f); }, font, fontStored,
       "1.000000"},
      {"LargeFont NaN", [](auto& s) { s.setFloat("LargeFont", NAN); }, font, fontStored,
       "1.000000"},
      {"LargeFont -1", [](auto& s) { s.setFloat("LargeFont", -1.0f); }, font, fontStored,
       "1.000000"},
      {"LargeFont 1.5 stays", [](auto& s) { s.setFloat("LargeFont", 1.5f); }, font, fontStored,
       "1.500000"},
      {"GameStartCount INT_MAX", [](auto& s) { s.setInt("GameStartCount", INT_MAX); }, starts,
       startsStored, "0"},
      {"GameStartCount -5", [](auto& s) { s.setInt("GameStartCount", -5); }, starts, startsStored,
       "0"},
      {"GameStartCount 7 stays", [](auto& s) { s.setInt("GameStartCount", 7); }, starts,
       startsStored, "7"},
      {"PiecesStyle 4D", [](auto& s) { s.setString("PiecesStyle", "4D"); }, style, styleStored,
       "2D"},
      {"PiecesStyle empty", [](auto& s) { s.setString("PiecesStyle", ""); }, style, styleStored,
       "2D"},
      {"PiecesStyle 3D stays", [](auto& s) { s.setString("PiecesStyle", "3D"); }, style,
       styleStored, "3D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::installSettings(nullptr);
    c.store(store());
    // The order matters, since reading through the key is what puts the default back into the
    // store.
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(c.stored(), c.expected);
  }
}

TEST_F(Keys, TheStartCountStopsAtItsCeiling) {
  // Starting one below the ceiling, the first increment reaches it and the second must leave it
  // there, neither going past it nor falling back to the default.
  GameStartCount.set(GameStartCount.high - 1);
  GameStartCount.increment();
  GameStartCount.increment();
  EXPECT_EQ(GameStartCount.get(), GameStartCount.high);
}

TEST_F(Keys, CoinsStayBetweenZeroAndTheMaximum) {
  struct Case {
    long long stored;  // as written by a hostile save, clamped to int by the file
    int add;
    int expected;
  };
  // The stored value is brought into range before the addition: -50 counts as 0, so adding 10
  // gives 10, not -40 cut to 0. 140 plus INT_MAX does not fit in an int, so the sum must not be
  // formed in one.
  const Case cases[] = {
      {INT_MAX, 10, kMaxCoins},
      {kMaxCoins, 1, kMaxCoins},
      {-50, 0, 0},
      {-50, 10, 10},
      {INT_MIN, -10, 0},
      {140, -150, 0},
      {140, INT_MAX, kMaxCoins},
      {140, INT_MIN, 0},
      {140, 10, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.add));
    store().setInt("CoinsAtStart", static_cast<int>(c.stored));
    CoinsAtStart.add(c.add);
    EXPECT_EQ(CoinsAtStart.get(), c.expected);
    // Read past the key object, to show that the limited value was stored and not merely returned.
    EXPECT_EQ(store().getInt("CoinsAtStart", -1), c.expected);
  }
  // Too large for a 32-bit int, so the limit has to be applied before the value is narrowed.
  CoinsAtStart.set(99999999999LL);
  EXPECT_EQ(store().getInt("CoinsAtStart", -1), kMaxCoins);
  CoinsAtStart.set(-1);
  EXPECT_EQ(store().getInt("CoinsAtStart", -1), 0);
}

}  // namespace
}  // namespace tarnwick::keys
