// ResCheckTest.cpp: the checker finds the names and keys code uses and reports what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tools/rescheck/ResCheck.h"

namespace fs = std::filesystem;
using namespace rescheck;

namespace {

// A scratch folder under the system temp folder, removed afterwards.
class ResCheckFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random number and the test's name make up the folder name, so tests running at the same
    // time do not write into or remove each other's files.
    root_ = fs::temp_directory_path() /
            ("rescheck-" + std::to_string(std::random_device{}()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_);
  }
  // Runs after a failed assertion too, so no scratch folder stays behind.
  void TearDown() override { fs::remove_all(root_); }

  void write(const fs::path& rel, const std::string& text) {
    // An output stream does not create folders, so the parents have to exist first.
    fs::create_directories((root_ / rel).parent_path());
    // Binary mode keeps line ends as given. The temporary stream closes at the end of the
    // statement, so the file is complete when write() returns.
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }

  fs::path root_;
};

// Leaves the dict and plist open; each test adds its own entries and the closing tags.
const char* const kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";

TEST(ResCheckLiterals, SkipsCommentsAndCharactersAndResolvesEscapes) {
  // The quote in '"' is the trap: taken as the start of a string, it would turn the meaning of
  // every later quote around. The results come in source order, with the escaped quote resolved
  // and the raw string's x( )x delimiters gone.
  const auto lits = stringLiterals(
      "// \"commented.png\"\n"
      "/* \"block.png\" */ auto q = '\"'; f(\"a\\\"b.png\"); g(R\"x(raw.png)x\");\n"
      "h(\"bg.png\");");
  EXPECT_EQ(lits, (std::vector<std::string>{"a\"b.png", "raw.png", "bg.png"}));
}

TEST(ResCheckBraces, MultipliesChoicesAndRanges) {
  // Two letters times the inclusive range 2..3 make four names, and the leftmost group changes
  // slowest. Text without braces comes back as a single name.
  EXPECT_EQ(expandBraces("{A,B}_wheel_{2..3}_1.png"),
            (std::vector<std::string>{"A_wheel_2_1.png", "A_wheel_3_1.png", "B_wheel_2_1.png",
                                      "B_wheel_3_1.png"}));
  EXPECT_EQ(expandBraces("plain.png"), std::vector<std::string>{"plain.png"});
}

TEST(ResCheckNames, ExpandsSuffixesTheGameCompletes) {
  struct Case {
    const char* literal;
    std::vector<std::string> names;
  };
  // A board suffix is completed with A and B, a piece suffix also with 2D and 3D. An empty list
  // means the literal yields no name to look for, as with a bare number suffix, a %d pattern or an
  // extension alone.
  const Case cases[] = {
      {"popup.png", {"popup.png"}},
      {"_chessboard.png", {"A_chessboard.png", "B_chessboard.png"}},
      {"_white_queen.png",
       {"2D_white_queen.png", "3D_white_queen.png", "A_white_queen.png", "B_white_queen.png"}},
      {"_1.png", {}},
      {"ccactivityindicator_%d.gif", {}},
      {"_strings.plist", {}},
      {"fonts/Trajan Pro Regular.ttf", {"fonts/Trajan Pro Regular.ttf"}},
      {"Mode", {}},
      {".png", {}},
  };
  for (const auto& c : cases) {
    // One literal at a time, so a failure points at the literal that caused it.
    const auto got = namesFromLiterals({c.literal});
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.names) << c.literal;
  }
}

TEST(ResCheckKeys, TakesOnlyTranslationKeys) {
  // A familiar beginning is not enough: STRING_lower is refused for its small letters. The
  // accepted keys come back sorted, not in the order given.
  const auto keys =
      keysFromLiterals({"STRING_OK_BTN_LABEL", "RULES_FIRST_MSG", "NOT_ENOUGH_COINS_MSG",
                        "Achieve_FLS", "STRING_lower", "LastPlayedArcade"});
  EXPECT_EQ(
      std::vector<std::string>(keys.begin(), keys.end()),
      (std::vector<std::string>{"NOT_ENOUGH_COINS_MSG", "RULES_FIRST_MSG", "STRING_OK_BTN_LABEL"}));
}

TEST_F(ResCheckFiles, ResolvesThroughStyleFoldersResolutionFolderRootAndFrames) {
  // The low set spreads its files over two style folders, the resolution folder and the shared
  // root. The high set gets only popup.png, so a lookup that strayed into the other resolution
  // would be noticed.
  write("768x1024/wood/A_chessboard.png", "x");
  write("768x1024/othello/bg.png", "x");
  write("768x1024/popup.png", "x");
  write("snd_set.wav", "x");
  write("1536x2048/popup.png", "x");
  // Only keys inside the "frames" dict are picture names; "frames" and "metadata" themselves must
  // not turn up in the result.
  write("768x1024/sheet.plist", std::string(kPlistHead) +
                                    "<key>frames</key><dict><key>logo.png</key><dict/></dict>"
                                    "<key>metadata</key><dict/></dict></plist>\n");
  const Resolution low{root_, "768x1024"}, high{root_, "1536x2048"};
  // Frame names are gathered once per resolution and handed to resolves(). That is how logo.png is
  // found although no such file exists on disk.
  const auto lowFrames = frameNames(low);
  EXPECT_EQ(lowFrames, std::set<std::string>{"logo.png"});
  for (const char* name : {"A_chessboard.png", "bg.png", "popup.png", "snd_set.wav", "logo.png"}) {
    EXPECT_TRUE(resolves(low, lowFrames, name)) << name;
  }
  EXPECT_FALSE(resolves(low, lowFrames, "missing.png"));
  const auto highFrames = frameNames(high);
  EXPECT_TRUE(resolves(high, highFrames, "popup.png"));
  EXPECT_FALSE(resolves(high, highFrames, "A_chessboard.png"));  // only the low set has it
  EXPECT_FALSE(resolves(high, highFrames, "logo.png"));
}

TEST_F(ResCheckFiles, ReadListDropsCommentsAndExpands) {
  // Covers a whole-line comment, an empty line, an indented entry with a trailing comment, and a
  // name whose inner spaces must survive. The order of the list is kept, so "full" stays before
  // "empty".
  write("list.txt",
        "# heading\n\n  star_{full,empty}.png  # trailing\nfonts/Trajan Pro Regular.ttf\n");
  EXPECT_EQ(readList(root_ / "list.txt"),
            (std::vector<std::string>{"star_full.png", "star_empty.png",
                                      "fonts/Trajan Pro Regular.ttf"}));
}

TEST_F(ResCheckFiles, TranslationProblemsAreEachReported) {
  const std::string good =
      std::string(kPlistHead) +
      "<key>STRING_A</key><string>A</string><key>STRING_B</key><string>B</string>"
      "</dict></plist>\n";
  write("t/en_strings.plist", good);
  // STRING_OLD is a key nobody asks for, and STRING_B is present but has no text. These are two
  // separate complaints, expected in the order of the file.
  write("t/de_strings.plist",
        std::string(kPlistHead) +
            "<key>STRING_A</key><string>A</string><key>STRING_OLD</key>"
            "<string>x</string><key>STRING_B</key><string></string></dict></plist>\n");
  // The string element is never closed, which makes the XML malformed.
  write("t/fr_strings.plist", std::string(kPlistHead) + "<key>STRING_A</key><string>A</dict>\n");
  const std::set<std::string> keys{"STRING_A", "STRING_B"};
  EXPECT_TRUE(checkTranslations(root_ / "t", {"en"}, keys).empty());
  const auto de = checkTranslations(root_ / "t", {"de"}, keys);
  EXPECT_EQ(de, (std::vector<std::string>{"de_strings.plist: STRING_OLD is used nowhere",
                                          "de_strings.plist: STRING_B is empty"}));
  const auto fr = checkTranslations(root_ / "t", {"fr"}, keys);
  // Stops before fr[0] if the list is empty. A single entry also means that a file that cannot be
  // parsed is not reported for its absent STRING_B as well.
  ASSERT_EQ(fr.size(), 1u);
  EXPECT_NE(fr[0].find("not well-formed"), std::string::npos);
  const auto it = checkTranslations(root_ / "t", {"it"}, keys);
  EXPECT_EQ(it, std::vector<std::string>{"it_strings.plist: missing"});
  // The same good file fails once the code uses one more key, so the result depends on the keys
  // passed in.
  const auto lacking = checkTranslations(root_ / "t", {"en"}, {"STRING_A", "STRING_B", "STRING_C"});
  EXPECT_EQ(lacking, std::vector<std::string>{"en_strings.plist: lacks STRING_C"});
}

}  // namespace
