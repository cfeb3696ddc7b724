// Utf16Test.cpp: the conversion the bridge uses for every string that crosses into Java.
#include "app/bridge/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick {
namespace {

// Compares the exact output of utf8ToUtf16 and utf16ToUtf8 with fixed expected strings.
// Well-formed rows are checked in both directions, while malformed UTF-8 and unpaired surrogates
// are checked one way, since a replacement character no longer tells what it replaced. A row's
// label is printed when its comparison fails.
struct Pair {
  const char* what;
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf16, WellFormedTextRoundTrips) {
  const std::vector<Pair> cases = {
      {"empty", "", u""},
      {"ascii", "de", u"de"},
      {"two bytes", "\xC3\xBC", u"\u00FC"},
      {"three bytes", "\xE5\x90\x8D", u"\u540D"},
      {"outside the BMP", "\xF0\x9D\x84\x9E", u"\U0001D11E"},
      {"the last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"a NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"mixed", "x\xC3\xBC\xF0\x9F\x8E\xB2y", u"x\u00FC\U0001F3B2y"},
  };
  for (const Pair& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.what;
    EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.what;
  }
}

TEST(Utf16, MalformedUtf8BecomesReplacementCharacters) {
  // A complete sequence with a forbidden value gives one U+FFFD, as E0 80 AF does, but C0 is
  // refused by itself, so C0 AF gives two. The split literal keeps the letter b, itself a hex
  // digit, out of the escape before it.
  const std::vector<Pair> cases = {
      {"stray continuation",
       "a\x80"
       "b",
       u"a\uFFFDb"},
      {"truncated at the end", "a\xE5\x90", u"a\uFFFD"},
      {"truncated before ascii", "\xE5\x90z", u"\uFFFDz"},
      {"overlong two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD"},
      {"encoded surrogate (modified UTF-8)", "\xED\xA0\x80", u"\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
      {"invalid lead", "\xFF", u"\uFFFD"},
  };
  for (const Pair& c : cases) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD834))), "\xEF\xBF\xBD");
  EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDD1E), u'a'}),
            "\xEF\xBF\xBD"
            "a");
  // A high surrogate without its partner must not swallow the unit after it, so the letter a
  // survives.
  EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD834), u'a'}),
            "\xEF\xBF\xBD"
            "a");
}

}  // namespace
}  // namespace tarnwick
