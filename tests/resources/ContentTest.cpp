// ContentTest.cpp: the shipped texts fit the room the screens give them, and the fonts the
// code opens are real font files.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path sourceRoot() {
  const char* src = std::getenv("TARNWICK_SOURCE_DIR");
  return src ? fs::path(src) : fs::path(".");
}

fs::path resourceRoot() {
  const char* build = std::getenv("TARNWICK_BUILD_DIR");
  return fs::path(build ? build : ".") / "resources";
}

std::map<std::string, std::string> readTranslations(const fs::path& file) {
  std::map<std::string, std::string> out;
  tinyxml2::XMLDocument doc;
  if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) return out;
  const auto* dict = doc.FirstChildElement("plist")->FirstChildElement("dict");
  for (const auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
    const auto* v = k->NextSiblingElement("string");
    if (k->GetText() && v) out[k->GetText()] = v->GetText() ? v->GetText() : "";
  }
  return out;
}

// Characters as a player sees them: UTF-8 continuation bytes do not count.
std::size_t characters(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

const char* const kCodes[] = {"en", "zh", "fr", "it", "de", "es", "rus", "kr", "jp", "pt", "pl"};

}  // namespace

// The retry label is cut after 9 characters, the unlock label after 6 and language names
// after 12; a text that long would lose its end on screen.
TEST(ContentTranslations, LabelsFitWhereTheScreensCutThem) {
  const std::map<std::string, std::size_t> limits = {
      {"STRING_RETRY", 9},    {"STRING_UNLOCK_1", 6},    {"STRING_ENGLISH", 12},
      {"STRING_GERMAN", 12},  {"STRING_POLISH", 12},     {"STRING_FRENCH", 12},
      {"STRING_SPANISH", 12}, {"STRING_ITALIAN", 12},    {"STRING_JAPANESE", 12},
      {"STRING_CHINESE", 12}, {"STRING_PORTUGUESE", 12}, {"STRING_KOREAN", 12}};
  for (const char* code : kCodes) {
    const auto texts = readTranslations(sourceRoot() / "resources" / "translations" /
                                        (std::string(code) + "_strings.plist"));
    ASSERT_FALSE(texts.empty()) << code;
    for (const auto& [key, limit] : limits) {
      ASSERT_TRUE(texts.count(key)) << code << " " << key;
      EXPECT_LE(characters(texts.at(key)), limit) << code << " " << key << " = " << texts.at(key);
    }
    // The two rules texts explain the whole game; a stub would leave a new player lost. (Chinese
    // needs the fewest characters, hence the low bounds.)
    EXPECT_GT(characters(texts.at("RULES_FIRST_MSG")), 40u) << code;
    EXPECT_GT(characters(texts.at("RULES_FIRST_MSG_P2")), 120u) << code;
  }
}

TEST(ContentTranslations, EveryLanguageTranslatesRatherThanCopiesEnglish) {
  const auto en =
      readTranslations(sourceRoot() / "resources" / "translations" / "en_strings.plist");
  for (const char* code : kCodes) {
    if (std::string(code) == "en") continue;
    const auto texts = readTranslations(sourceRoot() / "resources" / "translations" /
                                        (std::string(code) + "_strings.plist"));
    int same = 0;
    for (const auto& [key, text] : texts)
      same += en.count(key) && en.at(key) == text && characters(text) > 12;
    EXPECT_LT(same, 3) << code << " has " << same << " long texts identical to English";
  }
}

TEST(ContentFonts, NamesTheCodeOpensAreFontFiles) {
  struct Font {
    const char* name;
    const char* magic;
  };
  const Font fonts[] = {{"fonts/TrajanProBold.ttf", "OTTO"},
                        {"fonts/Trajan Pro Regular.ttf", "OTTO"},
                        {"fonts/fallback.ttc", "ttcf"}};
  for (const auto& f : fonts) {
    std::ifstream in(resourceRoot() / f.name, std::ios::binary);
    ASSERT_TRUE(in) << f.name;
    char head[4] = {};
    in.read(head, 4);
    EXPECT_EQ(std::string(head, 4), f.magic) << f.name;
  }
}
