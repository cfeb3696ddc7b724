// LanguageManagerTest.cpp: language choice, the fallback chain and the About index, on
// translation files written to a temp resource folder.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/SettingsKeys.h"
#include "scene/FileUtils.h"
#include "state/LanguageManager.h"
#include "tests/puzzle/FreshStore.h"

namespace tarnwick {
namespace {

// Keys and texts are written as they are, without XML escaping, so a text holding < or & would
// break the file. Missing parent folders are created.
void writeStrings(const std::filesystem::path& file,
                  std::initializer_list<std::pair<const char*, const char*>> texts) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, text] : texts) {
    out << "  <key>" << key << "</key>\n  <string>" << text << "</string>\n";
  }
  out << "</dict>\n</plist>\n";
}

// The four files cover the cases of the fallback chain: English holds both keys, German and kr
// hold one, and pl is cut off in the middle of a tag. There is no French file on purpose. The
// device language is pinned to 0, which leads to English.
class Languages : public testing::FreshStore {
 protected:
  void SetUp() override {
    FreshStore::SetUp();
    auto root = folder / "res";
    writeStrings(root / "translations/en_strings.plist",
                 {{"STRING_SUCCESS", "Well done"}, {"STRING_ONLY_EN", "English only"}});
    writeStrings(root / "translations/de_strings.plist", {{"STRING_SUCCESS", "Gut gemacht"}});
    writeStrings(root / "translations/kr_strings.plist", {{"STRING_SUCCESS", "KR"}});
    std::ofstream(root / "translations/pl_strings.plist") << "<plist><dict><key>broken";
    scene::FileUtils::getInstance()->setDefaultResourceRootPath(root.string() + "/");
    scene::FileUtils::getInstance()->setSearchResolutionsOrder({});
    // The current language is static and survives from test to test, so it is cleared to give each
    // one the state before a first lookup.
    LanguageManager::currentLanguage.clear();
    LanguageManager::setDeviceLanguageForTesting(0);
  }
  void TearDown() override {
    // -1 takes the pin off, so that tests outside this fixture read the real locale again.
    LanguageManager::setDeviceLanguageForTesting(-1);
    FreshStore::TearDown();
  }
};

TEST_F(Languages, CurrentLanguageIsEmptyBeforeTheFirstLookup) {
  EXPECT_EQ(LanguageManager::getCurrentLang(), "");
}

TEST_F(Languages, SettingWinsOverTheDevice) {
  keys::Lang.set(4);
  EXPECT_EQ(LanguageManager::Translate("STRING_SUCCESS"), "Gut gemacht");
  EXPECT_EQ(LanguageManager::getCurrentLang(), "de");
  // -1 counts as no choice, so the device language decides again; it is pinned to 0, hence
  // English.
  keys::Lang.set(-1);
  EXPECT_EQ(LanguageManager::Translate("STRING_SUCCESS"), "Well done") << "read on every call";
  EXPECT_EQ(LanguageManager::getCurrentLang(), "en");
}

TEST_F(Languages, DeviceLanguageAppliesWhenTheSettingIsMissing) {
  struct Case {
    int device;
    const char* code;
  };
  const Case cases[] = {{7, "kr"}, {9, "en"}, {11, "en"}, {6, "rus"}, {12, "pl"}, {42, "en"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    LanguageManager::setDeviceLanguageForTesting(c.device);
    // The result is ignored; the call is needed because the lookup is what sets the current code.
    // Device 12 reports "pl" though its file is broken: the code names the language chosen, not
    // the one that supplied the text. Numbers without a language, such as 42, give "en".
    LanguageManager::Translate("STRING_SUCCESS");
    EXPECT_EQ(LanguageManager::getCurrentLang(), c.code);
  }
}

// A lookup tries the chosen language, then English, and at last returns "UnTranslated" with the
// chosen code appended, so the German miss reads "UnTranslatedde".
TEST_F(Languages, FallbackChain) {
  keys::Lang.set(4);
  EXPECT_EQ(LanguageManager::Translate("STRING_ONLY_EN"), "English only");
  EXPECT_EQ(LanguageManager::getCurrentLang(), "de") << "the chosen code stays after a fallback";
  EXPECT_EQ(LanguageManager::Translate("STRING_NOWHERE"), "UnTranslatedde");
  keys::Lang.set(12);  // an unreadable file is an empty dictionary
  EXPECT_EQ(LanguageManager::Translate("STRING_SUCCESS"), "Well done");
  keys::Lang.set(2);  // no file at all
  EXPECT_EQ(LanguageManager::Translate("STRING_NOWHERE"), "UnTranslatedfr");
}

TEST_F(Languages, AboutIndexFollowsTheDeviceOnly) {
  const int expected[] = {0, 9, 2, 4, 1, 3, 6, 12, 5, 0, 8, 0, 7, 0};
  // The setting is German throughout, yet the indexes follow the device number: device 4 gives 1
  // and device 12 gives 7. This shows that getLang ignores the setting.
  keys::Lang.set(4);
  for (int device = 0; device < 14; ++device) {
    LanguageManager::setDeviceLanguageForTesting(device);
    EXPECT_EQ(LanguageManager::getLang(), expected[device]) << device;
  }
}

TEST(DeviceLanguage, PolishLocaleGivesAboutIndexSeven) {
  // Through the platform's own locale reading, not the test pin.
  const char* saved = std::getenv("LC_ALL");
  // The value is copied before the change, because setenv may invalidate the pointer that getenv
  // returned. LC_ALL is used since it overrides the other locale variables.
  std::string restore = saved ? saved : "";
  setenv("LC_ALL", "pl_PL.UTF-8", 1);
  EXPECT_EQ(LanguageManager::deviceLanguage(), 12);
  EXPECT_EQ(LanguageManager::getLang(), 7);
  // An unset variable is not the same as an empty one, so it is removed again if it was not there
  // before.
  if (saved) {
    setenv("LC_ALL", restore.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace tarnwick
