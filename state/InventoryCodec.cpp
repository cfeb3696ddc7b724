// InventoryCodec.cpp: jansson stays in this file; everything else sees plain strings.
#include "state/InventoryCodec.h"

#include <jansson.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tarnwick {
namespace {

// Translates between the inventory structs and their JSON bodies, and reads the unlocked-puzzles
// string into per-day flags. Encoders build a jansson tree through setString, which repairs bad
// UTF-8, and write it with dump. Decoders go through loadObject and stringMember, so malformed
// input ends as an empty result or an unset member. JsonPtr owns each root; nested objects are
// handed to their parent or only borrowed from it.
struct JsonDeleter {
  void operator()(json_t* value) const { json_decref(value); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

// Preserved order means the order of the set calls in the encoders is the order of the members in
// the body.
constexpr size_t kDumpFlags = JSON_ENSURE_ASCII | JSON_ESCAPE_SLASH | JSON_PRESERVE_ORDER;

// Length of the well-formed UTF-8 sequence at text[i], or 0 when the byte there starts none
// (overlong forms, surrogates and code points above U+10FFFF count as bad, as in jansson).
size_t utf8SequenceLength(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  size_t length;
  unsigned codePoint;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only code points past
  // U+10FFFF, so they fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000)) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  if (codePoint > 0x10FFFF) return 0;
  return length;
}

std::string validUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t length = utf8SequenceLength(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a good character right after a broken sequence survives: E2
      // 82 41 becomes two U+FFFD and "A".
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

// Embedded NUL bytes are kept (written as \u0000), hence the counted form.
void setString(json_t* object, const char* key, std::string_view value) {
  // json_stringn returns null for invalid UTF-8 and the member would then be missing, so the text
  // is repaired first.
  std::string clean = validUtf8(value);
  json_object_set_new(object, key, json_stringn(clean.data(), clean.size()));
}

std::string dump(json_t* value) {
  char* text = json_dumps(value, kDumpFlags);
  // A failed dump gives an empty string. Otherwise the text was allocated by jansson and is freed
  // here after copying.
  if (text == nullptr) return {};
  std::string out(text);
  std::free(text);
  return out;
}

JsonPtr loadObject(std::string_view body) {
  json_error_t error;
  JsonPtr root(json_loadb(body.data(), body.size(), 0, &error));
  if (!root || !json_is_object(root.get())) return nullptr;
  return root;
}

// A missing key gives a null value, which json_is_string rejects like a wrong type. The stored
// length keeps the whole string even if it holds a NUL.
std::optional<std::string> stringMember(json_t* object, const char* key) {
  json_t* value = json_object_get(object, key);
  if (!json_is_string(value)) return std::nullopt;
  return std::string(json_string_value(value), json_string_length(value));
}

}  // namespace

std::string encodeInventoryRequest(const InventoryRequest& request) {
  JsonPtr root(json_object());
  setString(root.get(), "methodName", request.methodName);
  bool get = request.methodName == "getInventory";
  bool update = request.methodName == "updateInventory";
  if (get || update) {
    json_t* params = json_object();
    setString(params, "appID", kInventoryAppID);
    setString(params, "deviceID", request.deviceID);
    setString(params, "deviceType", request.deviceType);
    if (update) {
      setString(params, "coins", request.coins);
      setString(params, "extra", request.extra);
    }
    // The root takes over the reference to `params`, so it must not be released separately.
    json_object_set_new(root.get(), "params", params);
  }
  setString(root.get(), "userID", request.userID);
  return dump(root.get());
}

std::optional<InventoryRequest> decodeInventoryRequest(std::string_view body) {
  JsonPtr root = loadObject(body);
  if (!root) return std::nullopt;
  auto methodName = stringMember(root.get(), "methodName");
  if (!methodName) return std::nullopt;
  InventoryRequest request;
  request.methodName = *methodName;
  request.userID = stringMember(root.get(), "userID").value_or("");
  json_t* params = json_object_get(root.get(), "params");
  if (json_is_object(params)) {
    request.deviceID = stringMember(params, "deviceID").value_or("");
    request.deviceType = stringMember(params, "deviceType").value_or("");
    std::optional<std::string> coins = stringMember(params, "coins");
    std::optional<std::string> extra = stringMember(params, "extra");
    request.coins = coins.value_or("");
    request.extra = extra.value_or("");
    // At most 18 digits, so the largest balance, 999999999999999999, fits a signed 64-bit integer.
    // "", "-5" and "1.0" fail.
    const bool digits = coins && !coins->empty() && coins->size() <= 18 &&
                        coins->find_first_not_of("0123456789") == std::string::npos;
    // Reached only when "params" is an object; without one `complete` stays false for every
    // method.
    request.complete = request.methodName != "updateInventory" || (digits && extra);
  }
  return request;
}

InventoryAnswer decodeInventoryAnswer(std::string_view body) {
  InventoryAnswer answer;
  JsonPtr root = loadObject(body);
  // The answer still has its defaults here, so isObject is false and no member is set.
  if (!root) return answer;
  answer.isObject = true;
  answer.status = stringMember(root.get(), "status");
  json_t* result = json_object_get(root.get(), "result");
  if (json_is_object(result)) {
    answer.hasResult = true;
    answer.extra = stringMember(result, "extra");
    answer.coins = stringMember(result, "coins");
    answer.deviceID = stringMember(result, "deviceID");
    answer.userID = stringMember(result, "userID");
    answer.deviceType = stringMember(result, "deviceType");
  }
  return answer;
}

std::string encodeInventoryAnswer(std::string_view status, const InventoryAnswer& result,
                                  bool withResult) {
  JsonPtr root(json_object());
  setString(root.get(), "status", status);
  if (withResult) {
    json_t* members = json_object();
    // Unset members are left out rather than written as empty strings, so decoding keeps the
    // difference.
    auto add = [&](const char* key, const std::optional<std::string>& value) {
      if (value) setString(members, key, *value);
    };
    add("extra", result.extra);
    add("coins", result.coins);
    add("deviceID", result.deviceID);
    add("userID", result.userID);
    add("deviceType", result.deviceType);
    json_object_set_new(root.get(), "result", members);
  }
  return dump(root.get());
}

std::array<UnlockedDay, kUnlockedDays + 1> parseUnlockedPuzzles(std::string_view text) {
  std::array<UnlockedDay, kUnlockedDays + 1> days{};
  UnlockedDay* current = nullptr;
  std::size_t entries = 0;
  int number = 0;  // saturates just past the last day, so a run of any length stays outside
  bool haveDigits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // Clamped at every digit, so the product never exceeds 2019 and cannot overflow: "250" goes
      // 2, 25, 201, which is outside the table.
      number = std::min(number * 10 + (c - '0'), kUnlockedDays + 1);
      haveDigits = true;
      continue;
    }
    // A day is complete only at the first character after its digits. In "1ab,2," the "a" closes
    // day 1 and then sets its flag; the last comma closes day 2.
    if (haveDigits) {
      if (++entries > kMaxUnlockedEntries) break;
      // Null for a day out of range, so its letters are skipped instead of landing on the day
      // before.
      current = number >= 1 && number <= kUnlockedDays ? &days[number] : nullptr;
      if (current) current->named = true;
      number = 0;
      haveDigits = false;
    }
    // A comma does not reset `current`: letters belong to the last day number read until another
    // one is closed.
    if (current == nullptr) continue;
    if (c == 'a') current->firstStar = true;
    if (c == 'b') current->wasSolved = true;
    if (c == 'c') current->fullySolved = true;
  }
  return days;
}

}  // namespace tarnwick
