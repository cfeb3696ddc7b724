// ValuePlistTest.cpp: Value conversions and property-list parsing, malformed input included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scene/PlistReader.h"
#include "scene/Value.h"

namespace {

using scene::PlistReader;
using scene::Value;

struct ConversionCase {
  Value value;
  bool asBool;
  int asInt;
  float asFloat;
  std::string asString;
};

// Text that is not a number reads as 0 in asInt and asFloat, yet it can still be true: "true"
// gives asBool true but asInt 0. Fractions are cut off, so 2.5 and "1.25" give 2 and 1. A
// container reads like a null value in every scalar form.
TEST(ValueTest, ConversionsBetweenScalarKinds) {
  const ConversionCase cases[] = {
      {Value(), false, 0, 0.0f, ""},           {Value(true), true, 1, 1.0f, "true"},
      {Value(false), false, 0, 0.0f, "false"}, {Value(42), true, 42, 42.0f, "42"},
      {Value(0), false, 0, 0.0f, "0"},         {Value(2.5), true, 2, 2.5f, "2.5"},
      {Value("17"), true, 17, 17.0f, "17"},    {Value("1.25"), true, 1, 1.25f, "1.25"},
      {Value("true"), true, 0, 0.0f, "true"},  {Value("NO"), false, 0, 0.0f, "NO"},
      {Value("0"), false, 0, 0.0f, "0"},       {Value(""), false, 0, 0.0f, ""},
      {Value("abc"), false, 0, 0.0f, "abc"},   {Value(scene::ValueMap{}), false, 0, 0.0f, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asString);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
    EXPECT_EQ(c.value.asString(), c.asString);
  }
}

TEST(ValueTest, CopiesAreDeepAndWrongKindGivesEmptyContainer) {
  scene::ValueMap inner{{"a", Value(1)}};
  Value original(scene::ValueMap{{"inner", Value(inner)}});
  Value copy = original;
  // Edits two levels down through accessors that return references into copy. If the copy shared
  // its inner map, the 1 in original would change as well.
  copy.asValueMap()["inner"].asValueMap()["a"] = Value(2);
  EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("a").asInt(), 1);
  EXPECT_EQ(copy.asValueMap().at("inner").asValueMap().at("a").asInt(), 2);

  // Being const, it is read through the const accessors, which answer a wrong kind with an empty
  // container instead of failing.
  const Value number(5);
  EXPECT_TRUE(number.asValueMap().empty());
  EXPECT_TRUE(number.asValueVector().empty());
}

// The text starts right after the opening parenthesis because an XML declaration has to be the
// very first thing in a document.
const char* const kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>STRING_SUCCESS</key><string>Gut gemacht &amp; weiter</string>
  <key>count</key><integer>-12</integer>
  <key>huge</key><integer>99999999999</integer>
  <key>ratio</key><real>0.75</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>empty</key><string></string>
  <key>frames</key>
  <dict>
    <key>a.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string></dict>
  </dict>
  <key>list</key><array><integer>1</integer><string>two</string><array/></array>
  <key>dangling</key>
</dict>
</plist>)";

TEST(PlistReaderTest, ReadsEveryKind) {
  scene::ValueMap map = PlistReader::parseMap(kPlist);
  EXPECT_EQ(map["STRING_SUCCESS"].asString(), "Gut gemacht & weiter");
  EXPECT_EQ(map["count"].getType(), Value::Type::Int);
  EXPECT_EQ(map["count"].asInt(), -12);
  // 99999999999 is above 2147483647, the largest 32-bit int, so the value comes back as floating
  // point instead of wrapping. It is compared as a double because a float cannot hold all eleven
  // digits.
  EXPECT_EQ(map["huge"].getType(), Value::Type::Float);
  EXPECT_DOUBLE_EQ(map["huge"].asDouble(), 99999999999.0);
  EXPECT_FLOAT_EQ(map["ratio"].asFloat(), 0.75f);
  EXPECT_TRUE(map["on"].asBool());
  // The type is checked too, since for a missing key operator[] would insert a null value that
  // also reads as false.
  EXPECT_EQ(map["off"].getType(), Value::Type::Bool);
  EXPECT_FALSE(map["off"].asBool());
  EXPECT_EQ(map["empty"].getType(), Value::Type::String);
  EXPECT_EQ(map["frames"].asValueMap().at("a.png").asValueMap().at("frame").asString(),
            "{{0,0},{32,32}}");
  const scene::ValueVector& list = map["list"].asValueVector();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].asInt(), 1);
  EXPECT_EQ(list[1].asString(), "two");
  EXPECT_EQ(list[2].getType(), Value::Type::Vector);
  // count is used because operator[] would create the entry it asks about. A key with no value
  // after it is left out of the map.
  EXPECT_EQ(map.count("dangling"), 0u);
}

TEST(PlistReaderTest, MalformedOrWrongKindGivesEmpty) {
  // The list mixes broken XML with well-formed documents of the wrong shape, such as an array
  // where a dictionary is wanted. They all end in the same empty map, so a caller cannot tell them
  // from an empty dictionary.
  const char* const bad[] = {
      "",
      "not xml at all",
      "<plist><dict><key>a</key><string>unterminated</dict></plist>",
      "<dict><key>a</key><string>no plist root</string></dict>",
      "<plist></plist>",
      "<plist><array><string>x</string></array></plist>",
      "\xff\xfe<\x00p\x00",
  };
  for (const char* xml : bad) {
    SCOPED_TRACE(xml);
    EXPECT_TRUE(PlistReader::parseMap(xml).empty());
  }
  EXPECT_EQ(PlistReader::parseVector("<plist><array><string>x</string></array></plist>").size(),
            1u);
  EXPECT_TRUE(PlistReader::parseVector("<plist><dict/></plist>").empty());
}

// Containers nested `levels` deep, alternating arrays and dictionaries, around one string.
std::string nestedPlist(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    if (i % 2 == 0) {
      open += "<array>";
      // Closing tags are put in front so that they come out in reverse order: two levels open an
      // array and then a dictionary, and close the dictionary before the array.
      close = "</array>" + close;
    } else {
      open += "<dict><key>k</key>";
      close = "</dict>" + close;
    }
  }
  return "<plist>" + open + "<string>leaf</string>" + close + "</plist>";
}

// The depth of the innermost container of a parsed value (0 for a scalar).
int depthOf(const Value& value) {
  if (value.getType() == Value::Type::Vector) {
    int deepest = 0;
    for (const Value& member : value.asValueVector()) deepest = std::max(deepest, depthOf(member));
    // A container adds its own level to its deepest member, so an empty one counts 1, and a string
    // in a dictionary in an array gives 0, 1 and 2 on the way out.
    return deepest + 1;
  }
  if (value.getType() == Value::Type::Map) {
    int deepest = 0;
    for (const auto& [key, member] : value.asValueMap())
      deepest = std::max(deepest, depthOf(member));
    return deepest + 1;
  }
  return 0;
}

TEST(PlistReaderTest, DeepNestingIsRejectedWithoutCrashing) {
  // Far beyond any limit: the XML parser's own and the reader's.
  std::string xml = "<plist>";
  for (int i = 0; i < 2000; ++i) xml += "<array>";
  for (int i = 0; i < 2000; ++i) xml += "</array>";
  xml += "</plist>";
  EXPECT_TRUE(PlistReader::parse(xml).isNull());

  // Past the reader's limit of 256 levels the whole parse fails, however far past it, rather
  // than the innermost levels being dropped from an otherwise accepted value.
  for (int levels : {257, 258, 300, 400}) {
    SCOPED_TRACE(levels);
    EXPECT_TRUE(PlistReader::parse(nestedPlist(levels)).isNull());
  }
  // Nesting the XML parser accepts (it stops at about a hundred elements) comes back whole,
  // down to its innermost container.
  Value deep = PlistReader::parse(nestedPlist(90));
  // 90 containers plus the plist element and the string make 92 nested elements, below the point
  // where the XML parser stops.
  ASSERT_FALSE(deep.isNull());
  EXPECT_EQ(depthOf(deep), 90);
}

}  // namespace
