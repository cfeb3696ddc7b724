// SettingsKeys.h: every fixed settings-store key of the game with its type and default.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "platform/SettingsStore.h"

// Code reads and writes fixed keys only through these names, so a key's spelling and default
// live in one place: keys::CoinsAtStart.get(), keys::Sound.set(false). The names are part of
// saved games and of peers' expectations, misspellings included ("isIDsSetted"); never change
// one. Per-puzzle and per-variation keys are built by Puzzle and MovePair.
//
// Header only, depending on nothing but the store interface beside it, so every folder above
// the platform (the puzzle record too) may use it. Reads and writes go to platform::settings()
// at once, so a key may be used from any thread the store may be (see SettingsStore.h).
namespace tarnwick::keys {

struct BoolKey {
  const char* name;
  bool defaultValue;
  bool get() const { return platform::settings().getBool(name, defaultValue); }
  void set(bool value) const { platform::settings().setBool(name, value); }
};

// Keys with a range: a stored value outside it (a damaged or edited save, an older version's
// bug) reads as the default, which is stored in its place so that the next read is clean.
struct IntKey {
  const char* name;
  int defaultValue;
  int low = std::numeric_limits<int>::min();
  int high = std::numeric_limits<int>::max();
  int get() const {
    const int value = platform::settings().getInt(name, defaultValue);
    if (value >= low && value <= high) return value;
    set(defaultValue);
    return defaultValue;
  }
  void set(int value) const { platform::settings().setInt(name, value); }
  // One more, staying within the range.
  void increment() const {
    const int value = get();
    set(value < high ? value + 1 : high);
  }
};

struct FloatKey {
  const char* name;
  float defaultValue;
  float low = -std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::max();
  float get() const {
    const float value = platform::settings().getFloat(name, defaultValue);
    if (value >= low && value <= high) return value;  // false for NaN too
    set(defaultValue);
    return defaultValue;
  }
  void set(float value) const { platform::settings().setFloat(name, value); }
};

// `allowed`, when given, lists every valid value between bars: "|2D|3D|".
struct StringKey {
  const char* name;
  const char* defaultValue;
  const char* allowed = nullptr;
  std::string get() const {
    std::string value = platform::settings().getString(name, defaultValue);
    if (allowed == nullptr ||
        std::string_view(allowed).find("|" + value + "|") != std::string_view::npos) {
      return value;
    }
    set(defaultValue);
    return defaultValue;
  }
  void set(std::string_view value) const { platform::settings().setString(name, value); }
};

// The coin balance. Whatever was stored or sent, it reads and is stored between 0 and
// kMaxCoins, and adding to it saturates there, so no sum can overflow (a balance read as 0 or
// kMaxCoins is not rewritten: the clamped value is what it is worth).
inline constexpr int kMaxCoins = 999999;
struct CoinsKey {
  const char* name;
  int defaultValue;
  static int clamp(long long value) {
    return static_cast<int>(value < 0 ? 0 : value > kMaxCoins ? kMaxCoins : value);
  }
  int get() const { return clamp(platform::settings().getInt(name, defaultValue)); }
  void set(long long value) const { platform::settings().setInt(name, clamp(value)); }
  void add(int amount) const { set(static_cast<long long>(get()) + amount); }
};

// Coins and launches.
inline constexpr CoinsKey CoinsAtStart{"CoinsAtStart", 100};           // the coin balance
inline constexpr BoolKey FirstRunForCoins{"firstRunForCoins", false};  // the 100 coins were given
inline constexpr BoolKey FirstRun{"firstRun", true};  // days 1-5 still have to be opened
inline constexpr IntKey GameStartCount{"GameStartCount", 0, 0, 1000000000};

// Play mode, "Arcade" or "Puzzle". The game scene and a puzzle reset read a missing key as
// "Arcade"; the menus and settings read it as "Puzzle" (and store that). Same key, two readers.
inline constexpr StringKey ModeForPlay{"Mode", "Arcade"};
inline constexpr StringKey ModeForMenus{"Mode", "Puzzle"};
inline constexpr const char* kModeArcade = "Arcade";
inline constexpr const char* kModePuzzle = "Puzzle";

// Switches and preferences.
inline constexpr BoolKey ShowRulez{"ShowRulez", true};  // basic rules on the next game scene
inline constexpr BoolKey Sound{"Sound", false};         // the settings switch; on when new
inline constexpr BoolKey StatusBar{"StatusBar", true};
inline constexpr StringKey AorBskin{"AorBskin", "B",
                                    "|A|B|"};  // "A" or "B"; stored "A" at every launch
inline constexpr BoolKey OthelloIsEnabled{"othelloIsEnabled", false};  // never written by the game
inline constexpr IntKey Lang{"Lang", -1};  // language number, -1 for the device language
inline constexpr StringKey PiecesStyle{"PiecesStyle", "2D", "|2D|3D|"};
inline constexpr BoolKey ShowPossibleMoves{"ShowPossibleMoves", true};
// Every font size is multiplied by it; beyond this range text stops fitting or the renderer's
// glyph pictures grow past what a device holds.
inline constexpr FloatKey LargeFont{"LargeFont", 1.0f, 0.5f, 2.0f};

// Calendar.
inline constexpr StringKey FirstStartTime{"firstStartTime", ""};  // UTC "%Y-%m-%d %H:%M:%S"
inline constexpr IntKey DaysElapsedSaved{"daysElapsedSaved", 0, 0, 1000000};
inline constexpr IntKey HourLess{"hour_less", 0};
inline constexpr StringKey LastGamePlayed{"lastGamePlayed", ""};  // UTC "%Y-%m-%d"
inline constexpr IntKey LastGamePlayedDayDiff{"lastGamePlayedDayDiff", 0, 0, 1000000};

// Inventory server identity and connection.
inline constexpr StringKey UserID{"UserID", ""};
inline constexpr StringKey DeviceID{"DeviceID", ""};
inline constexpr StringKey DeviceType{"DeviceType", ""};
inline constexpr BoolKey IsIDsSetted{"isIDsSetted", false};
inline constexpr BoolKey FirstConnectionToServer{"FirstConnectionToServer", true};
inline constexpr BoolKey IsUserInDB{"isUserInDB", false};
inline constexpr BoolKey Delay{"Delay", false};

// Last puzzle per mode, rating prompt, account question.
inline constexpr IntKey LastPlayedPuzzle{"LastPlayedPuzzle", -1};
inline constexpr IntKey LastPlayedArcade{"LastPlayedArcade", -1};
inline constexpr BoolKey Rated{"Rated", false};
inline constexpr BoolKey OneTimeAskAboutAccount{"oneTimeAskAboutAccount", false};

// Achievements earned.
inline constexpr BoolKey AchieveFLS{"Achieve_FLS", false};
inline constexpr BoolKey AchieveFLFS{"Achieve_FLFS", false};
inline constexpr BoolKey Achieve5PS{"Achieve_5PS", false};
inline constexpr BoolKey Achieve10PS{"Achieve_10PS", false};
inline constexpr BoolKey Achieve50PS{"Achieve_50PS", false};
inline constexpr BoolKey Achieve100PS{"Achieve_100PS", false};
inline constexpr BoolKey Achieve200PS{"Achieve_200PS", false};
inline constexpr BoolKey Achieve100ST{"Achieve_100ST", false};
inline constexpr BoolKey AchieveDG7{"Achieve_DG7", false};
inline constexpr BoolKey AchieveDG30{"Achieve_DG30", false};

}  // namespace tarnwick::keys
