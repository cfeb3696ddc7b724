// InventoryCodec.h: the inventory server's JSON request and answer bodies, written and read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// One request to the inventory server. Every value travels as a JSON string. `coins` and
// `extra` belong to "updateInventory" only; a "getInventory" body leaves them out whatever they
// hold, and a body for any other method has no "params" at all.
struct InventoryRequest {
  std::string methodName;
  std::string deviceID;
  std::string deviceType;
  std::string userID;
  std::string coins;  // the coin balance in decimal
  std::string extra;  // the unlocked-puzzles string
  // Set by decodeInventoryRequest: "params" is an object and, for "updateInventory", holds
  // "coins" as a string of decimal digits and "extra" as a string. An update that is not
  // complete must change nothing.
  bool complete = false;
};

inline constexpr const char* kInventoryAppID = "quorvanes";

// The body on one line: members in the order methodName, params (appID, deviceID, deviceType,
// then coins and extra), userID; ", " between members and ": " after each key; every character
// outside ASCII as a \u escape and every slash as "\/". Text that is not valid UTF-8 has each
// bad byte replaced by U+FFFD, so a request is always built.
std::string encodeInventoryRequest(const InventoryRequest& request);

// Reads a request body; null when it is not a JSON object with a string "methodName". Members
// that are missing or not strings read as empty. For the server side.
std::optional<InventoryRequest> decodeInventoryRequest(std::string_view body);

// What an answer body held. A member that is missing or not a string stays unset.
struct InventoryAnswer {
  bool isObject = false;              // false: not JSON, or JSON but not an object
  std::optional<std::string> status;  // "status" when it is a string ("ok", "error", ...)
  bool hasResult = false;             // "result" is an object
  std::optional<std::string> extra;
  std::optional<std::string> coins;
  std::optional<std::string> deviceID;
  std::optional<std::string> userID;
  std::optional<std::string> deviceType;
};

InventoryAnswer decodeInventoryAnswer(std::string_view body);

// An answer body in the request's layout: {"status": status, "result": {...}} with the set
// members of `result` in the order extra, coins, deviceID, userID, deviceType; "result" is left
// out when `withResult` is false. For the server side.
std::string encodeInventoryAnswer(std::string_view status, const InventoryAnswer& result,
                                  bool withResult);

// The unlocked-puzzles string ("1ab,2,": a day, then the letters of its flags) read into one
// entry per day (index = day, 0 unused): `named` when the day appears, and each flag whose
// letter follows it ("a" first star, "b" was solved, "c" fully solved). Days outside 1..200
// and the letters after them are skipped, as are letters before any day and digits at the very
// end. One pass, and at most kMaxUnlockedEntries day numbers are read: a string from a hostile
// server, however long, costs no more than a real one.
struct UnlockedDay {
  bool named = false;
  bool firstStar = false;
  bool wasSolved = false;
  bool fullySolved = false;
};
inline constexpr int kUnlockedDays = 200;
inline constexpr std::size_t kMaxUnlockedEntries = 200;
std::array<UnlockedDay, kUnlockedDays + 1> parseUnlockedPuzzles(std::string_view text);

}  // namespace tarnwick
