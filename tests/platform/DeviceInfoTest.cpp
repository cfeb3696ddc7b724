// DeviceInfoTest.cpp: the device language from locale variables, and the display facts.
#include "platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include "tests/platform/ScopedEnv.h"

namespace platform {
namespace {

using testing::ScopedEnv;

// Table-driven checks of how a locale string becomes a language number and which locale variable
// supplies that string. The last test covers the display values, which the setters store and the
// getters read back.
TEST(DeviceInfo, LanguageNumberFromLocale) {
  struct Case {
    const char* locale;
    int number;
  };
  // "DE_de" must give 4, so letter case does not matter, and "pt-PT" must give 10, so a hyphen
  // ends the language part as an underscore does.
  const Case cases[] = {
      {"en_US.UTF-8", 0},
      {"zh_CN.GB18030", 1},
      {"fr_CA", 2},
      {"it_IT@euro", 3},
      {"de", 4},
      {"es_ES.UTF-8", 5},
      {"ru_RU.KOI8-R", 6},
      {"ko_KR.UTF-8", 7},
      {"ja_JP.eucJP", 8},
      {"hu_HU", 9},
      {"pt_BR.UTF-8", 10},
      {"ar_EG", 11},
      {"pl_PL.UTF-8", 12},
      {"DE_de", 4},
      {"pt-PT", 10},
      // Languages the game has no number for, and the locales without a language, are English.
      {"nl_NL.UTF-8", 0},
      {"C", 0},
      {"POSIX", 0},
      {"C.UTF-8", 0},
      {"", 0},
      {"english", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(languageFromLocale(c.locale), c.number) << c.locale;
}

TEST(DeviceInfo, LocaleVariablesInPosixOrder) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    int number;
  };
  // LC_ALL beats the other two, so the first row gives 4 for German. LANG counts when nothing
  // before it is set, as with ko_KR giving 7, and three null entries give 0.
  const Case cases[] = {
      {"de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", 4},
      {"", "fr_FR.UTF-8", "it_IT.UTF-8", 2},
      {nullptr, nullptr, "ko_KR.UTF-8", 7},
      {nullptr, "", "pl_PL", 12},
      {nullptr, nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    ScopedEnv all("LC_ALL", c.lcAll);
    ScopedEnv messages("LC_MESSAGES", c.lcMessages);
    ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(deviceLanguage(), c.number) << (c.lang ? c.lang : "none");
  }
}

TEST(DeviceInfo, DisplayFactsKeepTheirLastValidValue) {
  setDotsPerInch(320.0f);
  setFrameSize({1280, 720});
  setDotsPerInch(0.0f);  // nonsense from a backend is ignored
  setFrameSize({0, 720});
  EXPECT_EQ(dotsPerInch(), 320.0f);
  // A width of 0 discards the whole size, including its valid height of 720.
  EXPECT_EQ(frameSize(), (FrameSize{1280, 720}));
  setDotsPerInch(160.0f);
  setFrameSize({720, 1280});
}

}  // namespace
}  // namespace platform
