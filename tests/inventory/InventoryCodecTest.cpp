// InventoryCodecTest.cpp: request bodies byte for byte, answers read member by member.
#include "state/InventoryCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

// Checks the inventory codec in both directions, without a server. A table pairs each request with
// its complete expected body, while the decoder tests feed hand-written or freshly encoded text
// and read the parsed members. Malformed input has to come back as an empty request, or as an
// answer whose isObject is false.
struct EncodeCase {
  const char* name;
  InventoryRequest request;
  std::string expected;
};

class EncodeRequest : public ::testing::TestWithParam<EncodeCase> {};

// Whole strings are compared, so member order, spacing after colons and commas, and the choice of
// escapes all count; a reordered but equivalent JSON object fails here.
TEST_P(EncodeRequest, MatchesTheWireFormatByteForByte) {
  EXPECT_EQ(encodeInventoryRequest(GetParam().request), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, EncodeRequest,
    ::testing::Values(
        EncodeCase{"FirstQuery",
                   {"getInventory", "", "GOOGLE", "ann@example.org", "", ""},
                   R"({"methodName": "getInventory", "params": {"appID": "quorvanes", )"
                   R"("deviceID": "", "deviceType": "GOOGLE"}, "userID": "ann@example.org"})"},
        EncodeCase{"QueryIgnoresUploadFields",
                   {"getInventory", "", "GOOGLE", "a@b.c", "250", "1,"},
                   R"({"methodName": "getInventory", "params": {"appID": "quorvanes", )"
                   R"("deviceID": "", "deviceType": "GOOGLE"}, "userID": "a@b.c"})"},
        EncodeCase{"Upload",
                   {"updateInventory", "", "GOOGLE", "a@b.c", "100", "1,2,3,4,5,"},
                   R"({"methodName": "updateInventory", "params": {"appID": "quorvanes", )"
                   R"("deviceID": "", "deviceType": "GOOGLE", "coins": "100", )"
                   R"("extra": "1,2,3,4,5,"}, "userID": "a@b.c"})"},
        EncodeCase{"OtherMethodHasNoParams",
                   {"deleteInventory", "d", "GOOGLE", "a@b.c", "1", "2"},
                   R"({"methodName": "deleteInventory", "userID": "a@b.c"})"},
        EncodeCase{"SlashesAndQuotesEscaped",
                   {"getInventory", "x/y", "A\"B\\C", "a/b@c.d", "", ""},
                   R"({"methodName": "getInventory", "params": {"appID": "quorvanes", )"
                   R"("deviceID": "x\/y", "deviceType": "A\"B\\C"}, "userID": "a\/b@c.d"})"},
        EncodeCase{
            "NonAsciiAsEscapes",
            {"getInventory", "", "GOOGLE", "j\xC3\xBCrg\xF0\x9F\x98\x80@x.de", "", ""},
            R"({"methodName": "getInventory", "params": {"appID": "quorvanes", )"
            R"("deviceID": "", "deviceType": "GOOGLE"}, "userID": "j\u00FCrg\uD83D\uDE00@x.de"})"},
        EncodeCase{"ControlCharactersAndNul",
                   {"getInventory", std::string("a\0b", 3), "\t\n", "u", "", ""},
                   R"({"methodName": "getInventory", "params": {"appID": "quorvanes", )"
                   R"("deviceID": "a\u0000b", "deviceType": "\t\n"}, "userID": "u"})"},
        EncodeCase{"InvalidUtf8Replaced",
                   {"getInventory", "", "GOOGLE",
                    "a\xFF"
                    "b\xC3",
                    "", ""},
                   R"({"methodName": "getInventory", "params": {"appID": "quorvanes", )"
                   R"("deviceID": "", "deviceType": "GOOGLE"}, "userID": "a\uFFFDb\uFFFD"})"}),
    [](const auto& param) { return std::string(param.param.name); });

// The encoder writes the slash in the user as \/, so getting a/b@c back shows that the decoder
// undoes the escape.
TEST(DecodeRequest, RoundTripsAnUpload) {
  InventoryRequest sent{"updateInventory", "dev", "GOOGLE", "a/b@c", "250", "12ab,13,"};
  auto got = decodeInventoryRequest(encodeInventoryRequest(sent));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->methodName, "updateInventory");
  EXPECT_EQ(got->deviceID, "dev");
  EXPECT_EQ(got->deviceType, "GOOGLE");
  EXPECT_EQ(got->userID, "a/b@c");
  EXPECT_EQ(got->coins, "250");
  EXPECT_EQ(got->extra, "12ab,13,");
}

// An object without a methodName, or with a number there, is refused just like text that does not
// parse.
TEST(DecodeRequest, RejectsWhatIsNotARequest) {
  for (const char* body : {"", "[]", "\"x\"", "{\"methodName\": 5}", "{\"userID\": \"a\"}", "{"}) {
    EXPECT_FALSE(decodeInventoryRequest(body)) << body;
  }
}

TEST(DecodeAnswer, ReadsAFullResult) {
  auto answer = decodeInventoryAnswer(
      R"({"status": "ok", "result": {"extra": "12ab,13,", "coins": "250", "deviceID": "",)"
      R"( "userID": "a@b.c", "deviceType": "GOOGLE"}})");
  EXPECT_TRUE(answer.isObject);
  EXPECT_EQ(answer.status, "ok");
  EXPECT_TRUE(answer.hasResult);
  EXPECT_EQ(answer.extra, "12ab,13,");
  EXPECT_EQ(answer.coins, "250");
  // An empty string that was sent counts as present, unlike a member that was left out.
  EXPECT_EQ(answer.deviceID, "");
  EXPECT_EQ(answer.userID, "a@b.c");
  EXPECT_EQ(answer.deviceType, "GOOGLE");
}

TEST(DecodeAnswer, IgnoresMembersThatAreMissingOrNotStrings) {
  auto answer = decodeInventoryAnswer(
      R"({"status": "ok", "result": {"extra": 12, "coins": null, "userID": "\u00fc\/"}})");
  EXPECT_TRUE(answer.hasResult);
  EXPECT_FALSE(answer.extra);
  EXPECT_FALSE(answer.coins);
  EXPECT_FALSE(answer.deviceID);
  EXPECT_EQ(answer.userID, "\xC3\xBC/");
}

TEST(DecodeAnswer, TellsAnObjectFromAnythingElse) {
  struct Case {
    const char* body;
    bool isObject;
    std::optional<std::string> status;
    bool hasResult;
  };
  // The three outputs are independent: a numeric status is dropped while the empty result object
  // beside it still counts, and a result that is text leaves hasResult false next to a valid
  // status. An object cut off before its closing brace is no object, however readable its status.
  const Case cases[] = {
      {"", false, std::nullopt, false},
      {"<html>500</html>", false, std::nullopt, false},
      {"[1, 2]", false, std::nullopt, false},
      {"\"ok\"", false, std::nullopt, false},
      {"{\"status\": \"ok\"", false, std::nullopt, false},
      {"{}", true, std::nullopt, false},
      {"{\"status\": 1, \"result\": {}}", true, std::nullopt, true},
      {"{\"status\": \"error\"}", true, "error", false},
      {"{\"status\": \"ok\", \"result\": \"12,\"}", true, "ok", false},
  };
  for (const Case& c : cases) {
    auto answer = decodeInventoryAnswer(c.body);
    EXPECT_EQ(answer.isObject, c.isObject) << c.body;
    EXPECT_EQ(answer.status, c.status) << c.body;
    EXPECT_EQ(answer.hasResult, c.hasResult) << c.body;
  }
}

// Unset members, here deviceID and deviceType, are omitted rather than written as empty text. With
// false as the last argument the filled result is ignored.
TEST(EncodeAnswer, WritesTheSameLayoutAsRequests) {
  InventoryAnswer result;
  result.extra = "12ab,13,";
  result.coins = "250";
  result.userID = "a@b.c";
  EXPECT_EQ(
      encodeInventoryAnswer("ok", result, true),
      R"({"status": "ok", "result": {"extra": "12ab,13,", "coins": "250", "userID": "a@b.c"}})");
  EXPECT_EQ(encodeInventoryAnswer("error", result, false), R"({"status": "error"})");
}

}  // namespace
}  // namespace tarnwick
