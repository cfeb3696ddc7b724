// search_options_test.cpp: the options file, option values and their warnings, derivePath.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/options.h"

namespace merlon {
namespace {

struct OptionCase {
  const char* key;
  const char* value;
  bool accepted;
  const char* warning;  // substring of the warning, "" for none
};

// A value can be refused without any message: "64X" returns false and leaves the stream empty,
// unlike the other refused values.
TEST(OptionsTest, ValuesAndWarnings) {
  const OptionCase cases[] = {
      {"search.strength", "150", false,
       "warning: invalid value for option search.strength (expected integer 0..100)"},
      {"search.strength", "40", true, ""},
      {"search.can_resign", "yes", false,
       "warning: invalid value for option search.can_resign (expected 'true' or 'false')"},
      {"search.can_resign", "true", true, ""},
      {"search.resign_threshold", "abc", false,
       "warning: invalid value for option search.resign_threshold"},
      {"search.tablebase_type", "Nalimov", false, "Invalid tablebase type: Nalimov"},
      {"no.such.option", "1", false, "warning: unrecognized option name: no.such.option"},
      {"search.hash_table_size", "64X", false, ""},
      {"search.hash_table_size", "64M", true, ""},
  };
  for (const auto& c : cases) {
    // Fresh options and a fresh stream for each case keep one case's warning from satisfying or
    // failing the next.
    Options o;
    std::ostringstream err;
    EXPECT_EQ(o.set_option(c.key, c.value, err), c.accepted) << c.key << "=" << c.value;
    if (*c.warning)
      EXPECT_NE(err.str().find(c.warning), std::string::npos) << err.str();
    else
      EXPECT_EQ(err.str(), "") << c.key;
  }
  Options o;
  std::ostringstream err;
  // The refused 150 is not cut to the upper limit: in the options file test the same value comes
  // after 60 and 60 stays. The 100 here is what the new object already held.
  o.set_option("search.strength", "150", err);
  EXPECT_EQ(o.search.strength, 100);
  o.set_option("search.hash_table_size", "64M", err);
  EXPECT_EQ(o.search.hash_table_size, 67108864u);
  // The refused size must keep the 64 * 1024 * 1024 = 67108864 bytes set just before.
  o.set_option("search.hash_table_size", "64X", err);
  EXPECT_EQ(o.search.hash_table_size, 67108864u);
  o.set_option("learning.position_learning.threshold", "50", err);
  EXPECT_EQ(o.learning.position_learning_threshold, 32);
}

// Suffixes are powers of 1024, so "8k" is 8 * 1024 = 8192. A suffix without digits, a sign, or
// text after the suffix as in "3MB" is refused.
TEST(OptionsTest, MemorySizes) {
  const struct {
    const char* text;
    bool ok;
    size_t bytes;
  } cases[] = {{"1024", true, 1024},     {"8k", true, 8192}, {"2M", true, 2097152},
               {"1G", true, 1073741824}, {"", false, 0},     {"M", false, 0},
               {"-5M", false, 0},        {"3MB", false, 0}};
  for (const auto& c : cases) {
    // The 7 is a marker no accepted case produces; finding it afterwards shows that a refused text
    // did not write to the target.
    size_t v = 7;
    EXPECT_EQ(Options::setMemoryOption(v, c.text), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.bytes : 7u) << c.text;
  }
}

TEST(OptionsTest, OptionsFileSkipsCommentsAndReadsValuesUpToWhiteSpace) {
  const auto path = std::filesystem::temp_directory_path() / "merlon_options_test.rc";
  {
    // The inner block closes the stream, so the whole text is in the file before init reads it.
    std::ofstream out(path);
    out << "# a comment\n\n   search.strength=60   trailing words\n"
        << "book.selectivity=70\nsearch.ncpus=3\nbogus=1\n=novalue\nsearch.strength=150\n";
  }
  Options o;
  std::ostringstream err;
  // Bad lines only cause warnings and init still returns 0; -1 is kept for a file that cannot be
  // read.
  EXPECT_EQ(o.init(path.string(), err), 0);
  std::filesystem::remove(path);
  EXPECT_EQ(o.search.strength, 60);
  EXPECT_EQ(o.book.selectivity, 70);
  EXPECT_EQ(o.search.ncpus, 3);
  EXPECT_NE(err.str().find("unrecognized option name: bogus"), std::string::npos);
  EXPECT_NE(err.str().find("(expected integer 0..100)"), std::string::npos);
  EXPECT_EQ(o.init((std::filesystem::temp_directory_path() / "no_such_merlon.rc").string(), err),
            -1);
}

// Everything up to the last slash is kept and the rest replaced, so a path without a slash gives
// the bare file name.
TEST(OptionsTest, DerivePath) {
  EXPECT_EQ(derivePath("/a/b/prog", "book.bin"), "/a/b/book.bin");
  EXPECT_EQ(derivePath("prog", "book.bin"), "book.bin");
  EXPECT_EQ(derivePath("/a/b/", "merlon.rc"), "/a/b/merlon.rc");
}

}  // namespace
}  // namespace merlon
